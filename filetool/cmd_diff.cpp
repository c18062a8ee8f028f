// zyrtool diff: two teams, a team and an export, or a team and its state
// before a kept change, field by field.
#include <filesystem>

#include "filetool/commands.h"
#include "filetool/history_view.h"
#include "filetool/record_fields.h"
#include "filetool/store.h"
#include "filetool/team_json.h"
#include "io/history.h"
#include "io/read_whole.h"

namespace filetool {

namespace fs = std::filesystem;

namespace {

// @N: the team change N of the history touched, as it was before it.
bool before_change(const Context& c, const Teams& teams, const std::string& what,
                   std::string& label, BB_TFB& tfb) {
  int number = 0;
  try {
    number = std::stoi(what.substr(1));
  } catch (const std::exception&) {
  }
  io::HistoryEntry entry;
  const io::Status s = io::read_history_entry(c.dir, number, entry);
  if (!s.ok()) {
    c.err << "zyrtool: change " << what.substr(1) << " cannot be read: " << reason_of(s) << "\n";
    return false;
  }
  const std::vector<TouchedTeam> touched = teams_touched(teams, entry.record);
  if (touched.empty()) {
    c.err << "zyrtool: change " << number << " touched no team record of the directory\n";
    return false;
  }
  tfb = touched[0].record;
  lay_old_bytes(touched[0].place, entry.record, tfb);
  label = touched[0].place.key + " before change " + std::to_string(number);
  return true;
}

// A side of the comparison: a team key of the directory, an export file read
// over the team it names, or @N, a team before change N of the history.
bool side(const Context& c, const Teams& teams, const std::string& what, std::string& label,
          BB_TFB& tfb) {
  if (what.size() > 1 && what[0] == '@') return before_change(c, teams, what, label, tfb);
  std::error_code ec;
  if (find_place(teams, what) == nullptr && fs::is_regular_file(what, ec)) {
    std::string text;
    if (!io::read_whole(what, kLargestExport, text).ok()) {
      c.err << what << ": cannot be read\n";
      return false;
    }
    std::string key, problem;
    std::vector<std::string> problems;
    Place place;
    BB_TFB current;
    const std::string file = fs::path(what).filename().string();
    if (!json_key(text, file, key, problem)) {
      c.err << problem << "\n";
      return false;
    }
    if (!load_team(c, teams, key, place, current)) return false;
    if (!import_json(text, file, current, tfb, key, problems)) {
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
