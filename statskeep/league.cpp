// Choosing a league and loading its team list.
#include <sys/stat.h>

#include <cstdio>

#include "formats/field.h"
#include "formats/league_file.h"
#include "io/lock.h"
#include "platform/dos.h"
#include "statskeep/rldata.h"
#include "ui/boxes.h"
#include "ui/message.h"
#include "ui/mouse.h"

int select_league() {
  return ShowAlert({"Choose a league file."}, "League Selection",
                   "League A|League B|League C|League D|Cancel");
}

void choose_league() {
  int league = select_league();
  if (league == 4) errorexit("No League Specified!");
  ltl = league;
  LoadLeagueFile(ltl);
}

void read_valid_league_front(FILE* fp) {
  // mended: a front cut short or counting more than 28 teams is as invalid
  // as a wrong title; nothing is read past the records.
  io::Error e = formats::read_league_front(fp, lrhdr, leaguedata);
  if (e != io::Error::none || !formats::league_header_valid(lrhdr))
    fatalf("Invalid league resource file (%s)", leagueresource);
}

io::File read_valid_league() {
  if (!dos::exists(leagueresource)) fatalf("There is no '%s'", leagueresource);
  // mended: a league that is only read is opened for reading, so a read-only
  // one loads; the fatal text stays the one of the read-write open (a folder
  // at the name cannot be opened either).
  io::File f(dos::open(leagueresource, "rb"));
  struct stat st;
  if (!f || fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode))
    cant_open(leagueresource, "r+b", 6);
  if (!lock_for_reading(f.get(), leagueresource)) return io::File();
  read_valid_league_front(f.get());
  return f;
}

bool lock_for_reading(FILE* fp, const char* name) {
  return io::Lock::take_fd(fileno(fp), name, io::Lock::Kind::shared).ok();
}

bool sections_overlap(const char* nothing_done) {
  formats::LeagueSections sections;
  if (formats::league_sections(lrhdr, leaguedata, sections) == io::Error::none) return false;
  notice(std::string("'") + leagueresource + "' does not hold its sections back to back.\n" +
         nothing_done);
  return true;
}

void LoadLeagueFile(int league) {
  hidemouse();
  char line[32];
  std::snprintf(line, sizeof line, "Loading League_%c.BLR", 'A' + league);
  ShowMessage({line}, "** Please Wait **", "");

  std::snprintf(leagueresource, sizeof leagueresource, "LEAGUE_%c.BLR", 'A' + league);
  // only the front is wanted: the file closes at once
  if (!read_valid_league()) fatalf("%s", busy_text(leagueresource).c_str());

  const std::vector<std::string> keys = formats::team_keys(leaguedata);
  for (size_t i = 0; i < keys.size(); ++i) formats::set_field(tnames[i], keys[i]);
  formats::set_field(tnames[keys.size()], "");
  formats::set_field(tnames[keys.size() + 1], "");

  // kept: the notice stays up two seconds however fast the file was read.
  dos::delay(2000);
  removemessage();
  showmouse();
}
