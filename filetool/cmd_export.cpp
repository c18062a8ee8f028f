// zyrtool export: a team as JSON (one file or standard output) or as the two
// spreadsheet tables.
#include <filesystem>

#include "filetool/commands.h"
#include "filetool/team_csv.h"
#include "filetool/team_json.h"
#include "io/replace.h"

namespace filetool {

namespace fs = std::filesystem;

namespace {

// The whole text under path, replacing any earlier file only when complete.
bool write_file(const Context& c, const std::string& path, const std::string& text) {
  io::ReplaceFile f(path);
  io::Status s = f.status();
  if (f && std::fwrite(text.data(), 1, text.size(), f.get()) != text.size())
    s = io::system_failure(io::Error::write_failed, path);
  else if (f)
    s = f.commit();
  if (!s.ok()) c.err << "zyrtool: cannot write " << path << ": " << s.reason() << "\n";
  return s.ok();
}

}  // namespace

int run_export(const Context& c, const std::string& key, const std::string& format,
               const std::string& output) {
  Teams teams;
  Place place;
  BB_TFB tfb;
  note_pending_journal(c);
  if (!open_teams(c, teams) || !load_team(c, teams, key, place, tfb)) return 1;
  if (format == "json") {
    const std::string text = export_json(tfb, place.key);
    if (output.empty() || output == "-") {
      c.out << text;
      return c.out ? 0 : 1;
    }
    if (!write_file(c, output, text)) return 1;
    c.out << "wrote " << output << "\n";
    return 0;
  }
  // CSV: -o names a folder for the pair, or the pair's prefix.
  std::error_code ec;
  std::string prefix = output.empty() ? place.key : output;
  if (!output.empty() && fs::is_directory(output, ec))
    prefix = (fs::path(output) / place.key).string();
  const CsvTables tables = export_csv(tfb);
  if (!write_file(c, prefix + "-batters.csv", tables.batters) ||
      !write_file(c, prefix + "-pitchers.csv", tables.pitchers))
    return 1;
  c.out << "wrote " << prefix << "-batters.csv and " << prefix << "-pitchers.csv\n";
  return 0;
}

}  // namespace filetool
