// zyrtool diff: two teams, or a team and an export, field by field.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "filetool/commands.h"
#include "filetool/record_fields.h"
#include "filetool/team_json.h"

namespace filetool {

namespace fs = std::filesystem;

namespace {

// A side of the comparison: a team key of the directory, or an export file
// read over the team it names.
bool side(const Context& c, const Teams& teams, const std::string& what, std::string& label,
          BB_TFB& tfb) {
  std::error_code ec;
  if (find_place(teams, what) == nullptr && fs::is_regular_file(what, ec)) {
    std::ifstream in(what, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string key, problem;
    std::vector<std::string> problems;
    Place place;
    BB_TFB current;
    const std::string file = fs::path(what).filename().string();
    if (!json_key(s.str(), file, key, problem)) {
      c.err << problem << "\n";
      return false;
    }
    if (!load_team(c, teams, key, place, current)) return false;
    if (!import_json(s.str(), file, current, tfb, key, problems)) {
      for (const std::string& p : problems) c.err << p << "\n";
      return false;
    }
    label = file;
    return true;
  }
  Place place;
  if (!load_team(c, teams, what, place, tfb)) return false;
  label = place.key;
  return true;
}

}  // namespace

int run_diff(const Context& c, const std::string& a, const std::string& b) {
  Teams teams;
  if (!open_teams(c, teams)) return 1;
  std::string label_a, label_b;
  BB_TFB ta, tb;
  if (!side(c, teams, a, label_a, ta) || !side(c, teams, b, label_b, tb)) return 1;
  const std::vector<Change> changes = compare(ta, tb);
  c.out << "--- " << label_a << "\n+++ " << label_b << "\n";
  for (const Change& ch : changes)
    c.out << ch.field->name << ": " << ch.before << " -> " << ch.after << "\n";
  c.out << changes.size() << (changes.size() == 1 ? " field differs\n" : " fields differ\n");
  return 0;
}

}  // namespace filetool
