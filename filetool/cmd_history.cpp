// zyrtool history and undo: the kept changes, and undoing one as a revert
// does: only what it changed, and only while nothing since wrote over it.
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

// Lists the kept changes and undoes one of them; both commands start from io::list_history, which
// also hands over the numbers of damaged entries. An undo picks its change, asks io::plan_undo
// what stands in the way, explains or refuses conflicts, and only then lets io::undo_change write.
// The touched teams are read before that write, so the changed fields can be listed from real
// values afterwards. The helpers turn change records and byte ranges into text.
std::string local_time(int64_t t) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char s[32];
  std::strftime(s, sizeof s, "%Y-%m-%d %H:%M:%S", &tm);
  return s;
}

// "zyrtool import ATL94", or "zyrtool undo of change 3".
std::string what(const io::Change& ch) {
  std::string s = ch.program + " ";
  if (ch.command == "undo" && ch.undoes > 0)
    s += "undo of change " + std::to_string(ch.undoes);
  else
    s += ch.command;
  if (!ch.key.empty()) s += " " + ch.key;
  return s;
}

// Damaged entries are only reported here; the callers go on with the entries that could be read.
void tell_damaged(const Context& c, const std::vector<int>& damaged) {
  for (int n : damaged)
    c.err << "zyrtool: change " << n << " cannot be read (" << io::kHistoryDir << "/"
          << io::history_file_name(n) << " is damaged or not a plain file); it is left out\n";
}

// The result points into the caller's vector and holds only while that is unchanged. Null means
// the number is not among the entries that were read.
const io::HistoryEntry* entry_of(const std::vector<io::HistoryEntry>& entries, int number) {
  for (const io::HistoryEntry& e : entries)
    if (e.number == number) return &e;
  return nullptr;
}

// The fields a later change wrote over, as "ATL94 batters[0].name", at most
// a few named; or the bytes when no team's field holds them.
std::string names_of(const Teams& teams, const io::ByteRange& range) {
  const std::vector<std::string> names = field_names(teams, range);
  std::string s;
  // With nine names, six are written out and the rest become "and 3 more fields".
  const std::size_t shown = std::min<std::size_t>(names.size(), 6);
  for (std::size_t i = 0; i < shown; ++i) s += (i ? ", " : "") + names[i];
  if (names.size() > shown) s += " and " + std::to_string(names.size() - shown) + " more fields";
  return s;
}

// The fields each touched team would have after the undo, compared with now.
void list_values(const Context& c, const std::vector<TouchedTeam>& now,
                 const io::JournalRecord& change) {
  for (const TouchedTeam& t : now) {
    BB_TFB then = t.record;
    lay_old_bytes(t.place, change, then);
    for (const Change& ch : compare(t.record, then))
      c.out << t.place.key << " " << ch.field->name << ": " << ch.before << " -> " << ch.after
            << "\n";
  }
}

}  // namespace

// An empty key lists every entry. Damaged entries make the status 1 even though the readable ones
// were printed.
int run_history(const Context& c, const std::string& key) {
  std::vector<io::HistoryEntry> entries;
  std::vector<int> damaged;
  const io::Status s = io::list_history(c.dir, entries, &damaged);
  if (!s.ok()) {
    c.err << "zyrtool: the history cannot be read: " << reason_of(s) << "\n";
    return 1;
  }
  int shown = 0;
  for (const io::HistoryEntry& e : entries) {
    const io::Change& ch = e.record.change;
    if (!key.empty() && !formats::equal_nocase(ch.key, key)) continue;
    // Holds just the number and the time, which are short; program, command and key have no bound
    // here and go straight to the stream.
    char line[64];
    std::snprintf(line, sizeof line, "%5d  %s  ", e.number, local_time(e.record.time).c_str());
    c.out << line << ch.program << "  "
          << (ch.command == "undo" && ch.undoes > 0 ? "undo of change " + std::to_string(ch.undoes)
                                                    : ch.command)
          << "  " << ch.key;
    if (const int by = io::undone_by(entries, e.number); by > 0)
      c.out << "  (undone by change " << by << ")";
    c.out << "\n";
    ++shown;
  }
  tell_damaged(c, damaged);
  if (shown == 0)
    c.out << (key.empty() ? std::string("no changes kept") : "no changes kept for " + key) << "\n";
  return damaged.empty() ? 0 : 1;
}

// A plain undo: conflicts are refused and the change is really written.
int run_undo(const Context& c, int number) {
  return run_undo(c, number, false, false);
}

// Number 0 asks for the newest change that can still be undone. With force, conflicts are listed
// and then overwritten; with dry_run nothing is written, and the status tells whether conflicts
// would refuse the undo.
int run_undo(const Context& c, int number, bool force, bool dry_run) {
  std::vector<io::HistoryEntry> entries;
  std::vector<int> damaged;
  io::Status s = io::list_history(c.dir, entries, &damaged);
  if (!s.ok()) {
    c.err << "zyrtool: the history cannot be read: " << reason_of(s) << "\n";
    return 1;
  }
  if (number == 0) {
    tell_damaged(c, damaged);
    if (entries.empty()) {
      c.err << "zyrtool: nothing to undo (no changes kept)\n";
      return 1;
    }
    // With changes 1 to 3 and change 4 the undo of 3, the next pick is 2, so repeated undos step
    // back through the history.
    number = io::newest_to_undo(entries);
    if (number == 0) {
      c.err << "zyrtool: nothing to undo (every kept change is an undo or has been undone)\n";
      return 1;
    }
  }
  io::UndoPlan plan;
  s = io::plan_undo(c.dir, number, plan);
  if (!s.ok()) {
    c.err << "zyrtool: change " << number << " cannot be undone: "
          << (s.error == io::Error::not_found ? "there is no such change in the history"
                                              : reason_of(s))
          << "\n";
    return 1;
  }
  const std::string named =
      "change " + std::to_string(number) + " (" + what(plan.entry.record.change) + ")";
  // Tested before the conflicts and not lifted by force: the way to reverse an undo is to undo the
  // undo's own change.
  if (plan.undone_by > 0) {
    c.err << "zyrtool: " << named << " was already undone by change " << plan.undone_by
          << "; nothing written (undo " << plan.undone_by << " to redo it)\n";
    return 1;
  }
  const Teams teams = list_teams(c.dir);
  if (!plan.conflicts.empty()) {
    // With force or a dry run the conflict list is ordinary output; a real refusal goes to the
    // error stream.
    std::ostream& o = force || dry_run ? c.out : c.err;
    o << (force ? "" : "zyrtool: ") << named
      << (force     ? " is forced back over what was written since:\n"
          : dry_run ? " would be refused: what it wrote has been changed since:\n"
                    : " was not undone: what it wrote has been changed since:\n");
    for (const io::UndoConflict& k : plan.conflicts) {
      o << "  " << names_of(teams, k.range);
      if (k.length) o << " (the file's length)";
      if (k.later_change > 0) {
        const io::HistoryEntry* later = entry_of(entries, k.later_change);
        o << ": changed by change " << k.later_change;
        // The later change may be missing from the entries that were read; then its number stands
        // alone.
        if (later) o << " (" << what(later->record.change) << ")";
      } else {
        o << ": changed by another program or a change no longer kept";
      }
      o << "\n";
    }
    if (!force) {
      o << (dry_run ? "" : "zyrtool: ") << "'zyrtool undo " << number
        << " --force' writes the old bytes back over them; undo the later changes first to "
           "keep them\n";
      // A dry run goes on past the conflicts, so the values the undo would bring back are still
      // listed.
      if (!dry_run) return 1;
    }
  }
  // Has to come before undo_change: these records are the old side of the listing after the write.
  // In a dry run they are the base on which list_values lays the old bytes.
  const std::vector<TouchedTeam> before = teams_touched(teams, plan.entry.record);
  if (dry_run) {
    list_values(c, before, plan.entry.record);
    c.out << named << " would be undone; nothing written (--dry-run)\n";
    // The status is 1 when conflicts would stop the undo and force was not given.
    return plan.conflicts.empty() || force ? 0 : 1;
  }
  int restored = 0;
  s = io::undo_change(c.dir, number, "zyrtool", force, plan, restored);
  if (!s.ok()) {
    c.err << "zyrtool: " << named << " was not undone: " << reason_of(s) << "\n";
    return 1;
  }
  for (const TouchedTeam& t : before) {
    BB_TFB now;
    // The undo is already written here, so a team that cannot be read back is left out of the
    // listing and the status stays 0.
    if (read_place(t.place, now) != io::Error::none) continue;
    for (const Change& ch : compare(t.record, now))
      c.out << t.place.key << " " << ch.field->name << ": " << ch.before << " -> " << ch.after
            << "\n";
  }
  c.out << named << " undone";
  // Zero means the undo has no history entry of its own, so there is no number to offer for taking
  // it back.
  if (restored > 0)
    c.out << "; the undo is change " << restored << " ('zyrtool undo " << restored
          << "' takes it back)";
  else
    c.out << "; no history entry could be kept for the undo";
  c.out << "\n";
  return 0;
}

}  // namespace filetool
