// zyrtool export: a team as JSON (one file or standard output) or as the two
// spreadsheet tables.
#include <filesystem>

#include "filetool/commands.h"
#include "filetool/output.h"
#include "filetool/team_csv.h"
#include "filetool/team_json.h"

namespace filetool {

namespace fs = std::filesystem;

// Writes one team as a single JSON text or as CSV tables of batters and pitchers. The options are
// checked before the directory is touched, and a combination that does not fit ends with status 2.
// The team is then loaded and converted in memory before write_output gets it, so a failed load,
// status 1, writes no output.
bool export_options_fit(const Context& c, const std::string& format, const std::string& output,
                        const std::string& table) {
  if (format == "json" && !table.empty()) {
    c.err << "zyrtool: --table is for --format csv (a JSON export is one document)\n";
    return false;
  }
  if (format == "csv" && output == "-" && table.empty()) {
    c.err << "zyrtool: a CSV export is two tables; standard output takes one: add --table "
             "batters or --table pitchers\n";
    return false;
  }
  return true;
}

int run_export(const Context& c, const std::string& key, const std::string& format,
               const std::string& output, const std::string& table) {
  if (!export_options_fit(c, format, output, table)) return 2;
  Teams teams;
  Place place;
  BB_TFB tfb;
  note_pending_journal(c);
  if (!open_teams(c, teams) || !load_team(c, teams, key, place, tfb)) return 1;
  if (format == "json") {
    const std::string text = export_json(tfb, place.key);
    // For JSON no output name means standard output; for CSV it means files named after the team
    // key.
    const std::string to = output.empty() ? "-" : output;
    if (!write_output(to, text, c.out, c.err)) return 1;
    if (to != "-" && !c.quiet) c.out << "wrote " << output << "\n";
    return 0;
  }
  // CSV: -o names a folder for the pair, or the pair's prefix.
  const CsvTables tables = export_csv(tfb, place.key);
  // For CSV, export_options_fit has refused "-" without a table, so one is named by now.
  if (output == "-")
    return write_output("-", table == "batters" ? tables.batters : tables.pitchers, c.out, c.err)
               ? 0
               : 1;
  std::error_code ec;
  std::string prefix = output.empty() ? place.key : output;
  // For team ATL94 an existing folder out gives out/ATL94-batters.csv, while a name x that is no
  // folder gives x-batters.csv. The error code makes a failed lookup count as no folder instead of
  // throwing.
  if (!output.empty() && fs::is_directory(output, ec))
    prefix = (fs::path(output) / place.key).string();
  std::vector<std::string> written;
  for (const char* which : {"batters", "pitchers"}) {
    if (!table.empty() && table != which) continue;
    const std::string file = prefix + "-" + which + ".csv";
    if (!write_output(file, which[0] == 'b' ? tables.batters : tables.pitchers, c.out, c.err))
      return 1;
    written.push_back(file);
  }
  if (!c.quiet) {
    c.out << "wrote " << written[0];
    if (written.size() > 1) c.out << " and " << written[1];
    c.out << "\n";
  }
  return 0;
}

}  // namespace filetool
