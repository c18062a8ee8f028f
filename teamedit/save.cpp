#include "teamedit/save.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/field.h"
#include "formats/tables.h"
#include "formats/team_database.h"
#include "formats/textline.h"
#include "teamedit/boxes.h"
#include "teamedit/fieldmap.h"
#include "teamedit/menus.h"
#include "teamedit/rotation_data.h"
#include "teamedit/select.h"
#include "teamedit/startup.h"
#include "teamedit/state.h"
#include "teamedit/statmap.h"
#include "ui/casmutil.h"
#include "ui/host.h"
#include "ui/message.h"

namespace {

using formats::Error;

void WriteInPlace() {
  const char* name = formats::kMajorData;
  int code = 22;
  if (leagueteam) {
    std::snprintf(workbuf, kLineBytes, "LEAGUE_%c.BLR", 'A' + league);
    name = workbuf;
    code = 64;
  } else if (farmteam) {
    name = formats::kFarmData;
  }
  std::string path = CheckedPath(name, "r+b", code);
  ToFileOrder();
  Error e = formats::write_team(path, teamoffset, tfb);
  ToWorkingOrder();
  if (e == Error::seek_failed || e == Error::invalid_data) errorexit("Seek Failed Saving");
  // mended: a failed write names the file it could not write.
  if (e != Error::none) {
    std::snprintf(ebuf, sizeof ebuf, "Write Failed Saving (%s)", name);
    errorexit(ebuf);
  }
}

void AppendNewTeam() {
  std::string data = CheckedPath(formats::kMajorData, "r+b", 22);
  std::string map = CheckedPath(formats::kMajorIndex, "r+b", 40);
  // An index whose entries are not all there cannot take one more.
  BB_MAP_HEADER header;
  std::vector<BB_MAP_RECORD> entries;
  if (formats::read_index(map, header, entries) != Error::none) errorexit("Seek Failed Saving MAP");
  ToFileOrder();
  int32_t offset = 0;
  // mended: the index entry goes after the last entry, not at the end of the file (trailing bytes
  // stay), and before the header that counts it.
  Error e = formats::append_team(data, map, tfb, offset);
  ToWorkingOrder();
  if (e != Error::none) {
    if (e == Error::seek_failed || e == Error::invalid_data)
      errorexit("Seek Failed Saving New Team");
    // A failed append has put both files back as they were; the text names them.
    std::snprintf(ebuf, sizeof ebuf, "Write Failed Saving New Team (%s, %s)", formats::kMajorData,
                  formats::kMajorIndex);
    errorexit(ebuf);
  }
  teamoffset = offset;
}

// The year prompt until it holds a number 0..99; -1 when it was left.
int AskYear() {
  char room[16];
  std::memset(room, ' ', 15);
  room[15] = '\0';
  char line0[] = "Enter a two digit year for", line1[] = "this new team file (00 to 99).",
       line2[] = "You will not be allowed to", line3[] = "overwrite an existing team file!",
       line4[] = " ", end[] = "";
  char* lines[] = {line0, line1, line2, line3, line4, room, end};
  for (;;) {
    char year[6] = {};
    prompt(lines, "Enter Year", year, 5);
    // mended: Esc or an empty entry leaves the prompt (the original asked
    // again until a new year was given, and that replaced the team in memory).
    if (_escflag || year[0] == '\0') return -1;
    int value = textline::LeadingNumber(year);
    if (value >= 0 && value <= 99) return value;
  }
}

}  // namespace

void SaveTeam() {
  ShowMessage({"Saving edited team file ..."}, "Status", "");
  if (newteam) CreateRotationData();
  formats::SortRotation(tfb);
  // mended: a save that fails ends the program, and the way out then does
  // not offer the same save again (it would fail the same way).
  teamchanged = 0;
  if (newteam)
    AppendNewTeam();
  else
    WriteInPlace();
  newteam = 0;
  removemessage();
}

void NewTeam() {
  std::string abc = SelectFranchise();
  if (abc.empty()) return;
  for (;;) {
    int year = AskYear();
    if (year < 0) return;  // the team in memory stays as it was
    std::snprintf(teamfile, sizeof teamfile, "%s%02d", abc.c_str(), year);
    int32_t offset = 0;
    if (formats::find_key(CheckedPath(formats::kMajorIndex, "rb", 0), teamfile, offset) !=
        Error::none)
      break;
    ShowAlert({"Team file already exists."}, "ALERT", "Retry");
  }
  colorindex = formats::team_code_of_key(abc);
  std::snprintf(teamtitle, sizeof teamtitle, "%s '%s", formats::teamcity_of(colorindex),
                teamfile + 3);
  std::memset(&tfb, 0, sizeof tfb);
  // kept: a title of 16 characters or more runs on into tname.
  std::memcpy(&tfb, teamtitle, std::strlen(teamtitle) + 1);
  formats::set_field(tfb.fname, teamfile);
  teamcode = static_cast<uint8_t>(colorindex);
  for (auto& b : tfb.bd) {
    b.position = 12;
    b.team = static_cast<signed char>(teamcode);
  }
  for (auto& p : tfb.pd) p.team = static_cast<signed char>(teamcode);
  totalbatters = 24;
  totalpitchers = 15;
  actualbatters = actualpitchers = 0;
  std::memset(batfield, 0, sizeof batfield);
  std::memset(pitfield, 0, sizeof pitfield);
  curbatter = curpitcher = 0;
  teamchanged = 0;
  newteam = 1;
  teamloaded = 1;
  leagueteam = 0;
  farmteam = 0;
  SetInjuryItem(false);
}
