// zyrtool check: every file of the directory, each problem on a line, and a
// summary.
#include <map>
#include <nlohmann/json.hpp>

#include "filetool/check.h"
#include "filetool/code_page.h"
#include "filetool/commands.h"

namespace filetool {

// Gathers the findings of the data check and the resource check in one list and reports it as JSON
// or as text. A first pass tells notes from problems and counts both, and the two reports share
// those totals. Notes never fail the run: the status is 1 for at least one problem or for teams
// that cannot be opened, otherwise 0.
int run_check(const Context& c, bool json) {
  Teams teams;
  if (!open_teams(c, teams)) return 1;
  std::vector<Finding> found;
  check_data(c.dir, teams, found);
  check_resources(c.dir, teams, found);
  std::map<std::string, int> files;
  int problems = 0, notes = 0;
  for (const Finding& f : found) {
    if (f.note) {
      ++notes;
      continue;
    }
    ++problems;
    // Keyed by file, so two problems in one file and one in another read "3 problems in 2 files".
    ++files[f.file];
  }
  if (json) {
    nlohmann::ordered_json j;
    // Set before the loop, so a run without findings still prints empty arrays.
    j["problems"] = nlohmann::ordered_json::array();
    j["notes"] = nlohmann::ordered_json::array();
    for (const Finding& f : found) {
      nlohmann::ordered_json o;
      o["code"] = f.code;
      o["file"] = f.file;
      if (!f.key.empty()) o["key"] = to_utf8(f.key);
      if (!f.field.empty()) o["field"] = f.field;
      o["problem"] = to_utf8(f.problem);
      j[f.note ? "notes" : "problems"].push_back(o);
    }
    j["teams"] = teams.places.size();
    j["sound"] = problems == 0;
    c.out << j.dump(2) << "\n";
    return problems == 0 ? 0 : 1;
  }
  for (const Finding& f : found)
    if (!f.note) c.out << f.file << ": " << to_utf8(f.problem) << "\n";
  if (notes > 0)
    c.out << "note: " << notes << " players have a photo number with no photo (the pages show "
          << "\"No Photo\"; check --json lists them)\n";
  if (problems == 0)
    c.out << "sound: " << teams.places.size() << " teams, no problems\n";
  else
    c.out << problems << (problems == 1 ? " problem" : " problems") << " in " << files.size()
          << (files.size() == 1 ? " file" : " files") << "\n";
  return problems == 0 ? 0 : 1;
}

}  // namespace filetool
