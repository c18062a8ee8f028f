// zyrtool history and undo: the kept changes, and writing one's old bytes back.
#include <cstdio>
#include <ctime>

#include "filetool/commands.h"
#include "filetool/history_view.h"
#include "filetool/record_fields.h"
#include "filetool/store.h"
#include "formats/field.h"
#include "io/history.h"

namespace filetool {

namespace {

std::string local_time(int64_t t) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char s[32];
  std::strftime(s, sizeof s, "%Y-%m-%d %H:%M:%S", &tm);
  return s;
}

}  // namespace

int run_history(const Context& c, const std::string& key) {
  std::vector<io::HistoryEntry> entries;
  const io::Status s = io::list_history(c.dir, entries);
  if (!s.ok()) {
    c.err << "zyrtool: the history cannot be read: " << reason_of(s) << "\n";
    return 1;
  }
  int shown = 0;
  for (const io::HistoryEntry& e : entries) {
    const io::Change& ch = e.record.change;
    if (!key.empty() && !formats::equal_nocase(ch.key, key)) continue;
    char line[64];
    std::snprintf(line, sizeof line, "%5d  %s  ", e.number, local_time(e.record.time).c_str());
    c.out << line << ch.program << "  " << ch.command << "  " << ch.key << "\n";
    ++shown;
  }
  if (shown == 0)
    c.out << (key.empty() ? std::string("no changes kept") : "no changes kept for " + key) << "\n";
  return 0;
}

int run_undo(const Context& c, int number) {
  std::vector<io::HistoryEntry> entries;
  io::Status s = io::list_history(c.dir, entries);
  if (s.ok() && entries.empty()) {
    c.err << "zyrtool: nothing to undo (no changes kept)\n";
    return 1;
  }
  if (s.ok() && number == 0) number = entries.back().number;
  io::HistoryEntry entry;
  if (s.ok()) s = io::read_history_entry(c.dir, number, entry);
  if (!s.ok()) {
    c.err << "zyrtool: change " << number << " cannot be read: " << reason_of(s) << "\n";
    return 1;
  }
  const Teams teams = list_teams(c.dir);
  const std::vector<TouchedTeam> before = teams_touched(teams, entry.record);
  int restored = 0;
  s = io::restore_change(c.dir, number, "zyrtool", restored);
  if (!s.ok()) {
    c.err << "zyrtool: change " << number << " was not undone: " << reason_of(s) << "\n";
    return 1;
  }
  for (const TouchedTeam& t : before) {
    BB_TFB now;
    if (read_place(t.place, now) != io::Error::none) continue;
    for (const Change& ch : compare(t.record, now))
      c.out << t.place.key << " " << ch.field->name << ": " << ch.before << " -> " << ch.after
            << "\n";
  }
  c.out << "change " << number << " (" << entry.record.change.program << " "
        << entry.record.change.command << " " << entry.record.change.key << ") undone";
  if (restored > 0)
    c.out << "; the undo is change " << restored << " ('zyrtool undo " << restored
          << "' takes it back)";
  c.out << "\n";
  return 0;
}

}  // namespace filetool
