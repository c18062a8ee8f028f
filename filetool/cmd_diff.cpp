// zyrtool diff: two teams, a team and an export, or a team and its state
// before a kept change, field by field.
#include <filesystem>

#include "filetool/commands.h"
#include "filetool/history_view.h"
#include "filetool/record_fields.h"
#include "filetool/store.h"
#include "filetool/team_input.h"
#include "io/history.h"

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

// A side of the comparison: a team key of the directory, an export file (or
// "-", standard input) read over the team it names, or @N, a team before
// change N of the history.
bool side(const Context& c, const Teams& teams, const std::string& what, std::string& label,
          BB_TFB& tfb) {
  if (what.size() > 1 && what[0] == '@') return before_change(c, teams, what, label, tfb);
  std::error_code ec;
  if (what == "-" || (find_place(teams, what) == nullptr && fs::exists(what, ec))) {
    std::vector<std::string> problems;
    TeamInput in;
    if (!read_team_input(c, teams, what, "", in, problems)) {
      for (const std::string& p : problems) c.err << p << "\n";
      return false;
    }
    tfb = in.next;
    label = in.label;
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
  if (a == "-" && b == "-") {
    c.err << "zyrtool: only one side can be standard input\n";
    return 2;
  }
  std::string label_a, label_b;
  BB_TFB ta, tb;
  if (!side(c, teams, a, label_a, ta) || !side(c, teams, b, label_b, tb)) return 2;
  const std::vector<Change> changes = compare(ta, tb);
  if (!c.quiet) {
    c.out << "--- " << label_a << "\n+++ " << label_b << "\n";
    for (const Change& ch : changes)
      c.out << ch.field->name << ": " << ch.before << " -> " << ch.after << "\n";
    c.out << changes.size() << (changes.size() == 1 ? " field differs\n" : " fields differ\n");
  }
  // As diff(1): 0 the same, 1 different, 2 trouble.
  return changes.empty() ? 0 : 1;
}

}  // namespace filetool
