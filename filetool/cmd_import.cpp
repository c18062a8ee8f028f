// zyrtool import: a JSON export or a CSV pair, checked whole before anything
// is written, then written where the team lives as one transaction.
#include <filesystem>

#include "filetool/commands.h"
#include "filetool/record_fields.h"
#include "filetool/store.h"
#include "filetool/team_csv.h"
#include "filetool/team_json.h"
#include "formats/field.h"
#include "io/read_whole.h"

namespace filetool {

namespace fs = std::filesystem;

namespace {

bool ends_with_nocase(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && formats::equal_nocase(s.substr(s.size() - end.size()), end);
}

bool read_whole(const std::string& path, std::string& text) {
  return io::read_whole(path, kLargestExport, text).ok();
}

// What an import reads: a JSON file, or the CSV pair prefix-batters.csv and
// prefix-pitchers.csv.
struct Input {
  bool csv = false;
  std::string json_path, prefix;
};

Input input_of(const std::string& path) {
  Input in;
  for (const char* end : {"-batters.csv", "-pitchers.csv"}) {
    if (ends_with_nocase(path, end)) {
      in.csv = true;
      in.prefix = path.substr(0, path.size() - std::string(end).size());
      return in;
    }
  }
  std::error_code ec;
  if (!fs::exists(path, ec) && fs::exists(path + "-batters.csv", ec)) {
    in.csv = true;
    in.prefix = path;
    return in;
  }
  in.json_path = path;
  return in;
}

std::string label_of(const std::string& path) {
  return fs::path(path).filename().string();
}

}  // namespace

int run_import(const Context& c, const std::string& path, const std::string& as, bool dry_run) {
  if (as.empty() && is_directory_export(path)) return run_import_all(c, path, dry_run);
  Teams teams;
  if (!open_teams(c, teams)) return 1;
  const Input in = input_of(path);
  std::vector<std::string> problems;
  std::string key = as, json_text;
  CsvInput batters, pitchers;
  if (in.csv) {
    batters.label = label_of(in.prefix + "-batters.csv");
    pitchers.label = label_of(in.prefix + "-pitchers.csv");
    for (CsvInput* t : {&batters, &pitchers}) {
      const std::string file = (fs::path(in.prefix).parent_path() / t->label).string();
      if (!read_whole(file, t->text)) problems.push_back(file + ": cannot be read");
    }
    if (key.empty()) key = label_of(in.prefix);
  } else {
    if (!read_whole(in.json_path, json_text)) problems.push_back(in.json_path + ": cannot be read");
    std::string problem;
    if (problems.empty() && key.empty() && !json_key(json_text, label_of(path), key, problem))
      problems.push_back(problem);
  }
  for (const std::string& p : problems) c.err << p << "\n";
  if (!problems.empty()) return 1;

  Place place;
  BB_TFB current, next;
  if (!load_team(c, teams, key, place, current)) return 1;
  const bool ok = in.csv ? import_csv(batters, pitchers, current, next, problems)
                         : import_json(json_text, label_of(path), current, next, key, problems);
  if (!ok) {
    for (const std::string& p : problems) c.err << p << "\n";
    c.err << "zyrtool: " << problems.size() << (problems.size() == 1 ? " problem" : " problems")
          << "; nothing was written\n";
    return 1;
  }
  const std::vector<Change> changes = compare(current, next);
  for (const Change& ch : changes)
    c.out << place.key << " " << ch.field->name << ": " << ch.before << " -> " << ch.after << "\n";
  if (changes.empty()) {
    c.out << place.key << ": no changes\n";
    return 0;
  }
  if (dry_run) {
    c.out << changes.size() << (changes.size() == 1 ? " change" : " changes")
          << "; nothing written (--dry-run)\n";
    return 0;
  }
  std::string problem;
  int number = 0;
  std::string recovered;
  const bool stored =
      store_team(c.dir, place, current, next, "import " + path, number, problem, recovered);
  if (!recovered.empty()) c.err << "zyrtool: " << recovered << "\n";
  if (!stored) {
    c.err << "zyrtool: " << place.key << " was not written: " << problem << "\n";
    return 1;
  }
  c.out << changes.size() << (changes.size() == 1 ? " change" : " changes") << " written to "
        << file_name(place) << " (" << where(place) << ")";
  if (number > 0)
    c.out << "; change " << number << " of the history ('zyrtool undo " << number
          << "' takes it back)\n";
  else
    c.out << "; no history entry could be kept, so it cannot be undone\n";
  return 0;
}

}  // namespace filetool
