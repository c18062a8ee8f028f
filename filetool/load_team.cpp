/*
 * Gives commands their way into a game directory: open_teams lists it, then load_team finds one
 * key in that list and reads its record. Both return false after telling the reason on err, while
 * note_pending_journal just warns and lets the command go on.
 */
#include <sys/stat.h>

#include <filesystem>

#include "filetool/commands.h"
#include "filetool/store.h"
#include "io/journal.h"
#include "io/lock.h"

namespace filetool {

void note_pending_journal(const Context& c) {
  struct stat st;
  // lstat does not follow links, so a link of that name counts even if its target is gone.
  if (::lstat((c.dir + "/" + io::kJournalName).c_str(), &st) != 0) return;
  c.err << "zyrtool: note: " << io::kJournalName
        << " holds an unfinished change (interrupted, or being written now); what is read "
           "may be half changed until it is undone (at the next start of either program, "
           "or by the next import)\n";
}

bool open_teams(const Context& c, Teams& teams) {
  teams = list_teams(c.dir);
  // One data file found is enough; teams.problems is left for the caller to look at.
  if (teams.any_data_file) return true;
  std::error_code ec;
  if (!std::filesystem::is_directory(c.dir, ec))
    c.err << "zyrtool: " << c.dir << " is not a directory\n";
  else
    c.err << "zyrtool: " << c.dir
          << " is not a game directory (it holds no team database and no league file)\n";
  return false;
}

bool load_team(const Context& c, const Teams& teams, const std::string& key, Place& place,
               BB_TFB& tfb) {
  const Place* p = find_place(teams, key);
  if (!p) {
    c.err << "zyrtool: no team '" << key << "' in " << c.dir << " ('zyrtool list' shows them)\n";
    return false;
  }
  // A shared lock, so that no change another program is making is read half done.
  io::Lock lock;
  const io::Status held = io::Lock::take(p->path, io::Lock::Kind::shared, lock);
  if (!held.ok()) {
    c.err << "zyrtool: " << reason_of(held) << "\n";
    return false;
  }
  const io::Error e = read_place(*p, tfb);
  if (e != io::Error::none) {
    c.err << "zyrtool: " << p->key << " cannot be read from " << file_name(*p) << " at "
          << p->offset << ": " << io::error_text(e) << "\n";
    return false;
  }
  // Set on success alone, and as a copy, so it does not depend on teams staying alive.
  place = *p;
  return true;
}

}  // namespace filetool
