#include "teamedit/save.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/field.h"
#include "formats/tables.h"
#include "formats/team_database.h"
#include "formats/textline.h"
#include "io/journal.h"
#include "io/status.h"
#include "platform/dos.h"
#include "teamedit/fieldmap.h"
#include "teamedit/menus.h"
#include "teamedit/rotation_data.h"
#include "teamedit/select.h"
#include "teamedit/startup.h"
#include "teamedit/state.h"
#include "teamedit/statmap.h"
#include "ui/boxes.h"
#include "ui/host.h"
#include "ui/message.h"
#include "ui/textentry.h"

namespace {

using io::Error;
using io::Status;

io::Change SaveChange(const char* command) {
  return io::Change{"zyrte", command, formats::field_string(tfb.fname)};
}

// The box for a save that was not made; the team and its changes stay.
void CannotSave(const Status& s) {
  std::string text;
  if (s.error == Error::locked)
    text = s.file + " is being changed by another program. Nothing was written.";
  else if (s.error == Error::changed)
    text = s.file + " no longer holds " + formats::field_string(loaded_record.fname) +
           " where it was loaded from. Nothing was saved.";
  else if (s.err == 0 && (s.error == Error::short_read || s.error == Error::invalid_data))
    text = s.file + " is not sound (" + io::error_text(s.error) + "). Nothing was saved.";
  else
    text = s.file + " cannot be written: " + s.reason() + ". Nothing was saved.";
  ShowAlert({text}, "ALERT", "OK");
}

// Asks before a team is written over its record when another program
// changed that record since the load; true to write.
bool SaveOverChangedTeam(const std::string& file) {
  return ShowAlert({"The team in " + file + " was changed", "by another program since it was",
                    "loaded. Save over those changes?"},
                   "Team Changed", "Save|Don't Save") == 0;
}

// The in-place save of a major, farm or league team as one transaction.
// none: saved; a status that was told to the user otherwise (an empty file
// name when the user chose not to write over a changed record).
Status WriteInPlace() {
  const char* name = formats::kMajorData;
  if (leagueteam) {
    std::snprintf(workbuf, kLineBytes, "LEAGUE_%c.BLR", 'A' + league);
    name = workbuf;
  } else if (farmteam) {
    name = formats::kFarmData;
  }
  const std::string file = dos::resolve(name);
  for (;;) {
    io::Transaction t(".", SaveChange("save"));
    int data = 0;
    Status s = t.open(file, data);
    if (!s.ok()) return s;
    ToFileOrder();
    const BB_TFB record = tfb;
    ToWorkingOrder();
    BB_TFB there;
    s = formats::write_team(t, data, teamoffset, loaded_record, record, &there);
    // kept: a league slot whose bytes changed since the load is asked about,
    // whichever team it holds now (the stats keeper may have put another
    // season of the club there).
    // mended: so is a major or farm team whose record another program (a
    // second editor, an import) changed since the load, which the old save
    // silently undid; one that holds another team now is refused.
    if (s.error == Error::changed &&
        (leagueteam ||
         formats::field_string(there.fname) == formats::field_string(loaded_record.fname))) {
      t.abort();
      if (!SaveOverChangedTeam(file)) return io::failure(Error::changed, "");
      loaded_record = there;
      continue;
    }
    if (s.ok()) s = t.commit();
    if (s.ok()) loaded_record = record;
    return s;
  }
}

// A new team's record, index entry and header as one transaction.
Status AppendNewTeam() {
  io::Transaction t(".", SaveChange("append"));
  int data = 0, map = 0;
  Status s = t.open(dos::resolve(formats::kMajorData), data);
  if (s.ok()) s = t.open(dos::resolve(formats::kMajorIndex), map);
  if (!s.ok()) return s;
  ToFileOrder();
  const BB_TFB record = tfb;
  ToWorkingOrder();
  int32_t offset = 0;
  // mended: the index entry goes after the last entry, not at the end of the file (trailing bytes
  // stay), and before the header that counts it.
  s = formats::append_team(t, data, map, record, offset);
  if (s.ok()) s = t.commit();
  if (!s.ok()) return s;
  teamoffset = offset;
  loaded_record = record;
  loaded_key = teamfile;  // the new team's key
  return s;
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
    // mended: Esc leaves the prompt (the original asked again until a new
    // year was given, and that replaced the team in memory). An empty entry
    // asks again, as it always did.
    if (_escflag) return -1;
    if (year[0] == '\0') continue;
    int value = textline::LeadingNumber(year);
    if (value >= 0 && value <= 99) return value;
  }
}

}  // namespace

void SaveTeam() {
  ShowMessage({"Saving edited team file ..."}, "Status", "");
  if (newteam) CreateRotationData();
  formats::SortRotation(tfb);
  // mended: a save that cannot be made is not fatal: the box says which file
  // and why, and the team, its changes and the changed flag stay, so the
  // user can mend the file and save again or leave through the question.
  Status s = newteam ? AppendNewTeam() : WriteInPlace();
  removemessage();
  if (!s.ok()) {
    if (!s.file.empty()) CannotSave(s);
    return;
  }
  teamchanged = 0;
  newteam = 0;
}

namespace {
bool leave_unsaved = false;  // "Don't Save" was the answer
}  // namespace

// mended: a save chosen on the way out that fails does not end the program;
// the exit question goes back to the page with the edits and teamchanged
// kept, to be saved once the file can be written.
bool save_before_leaving() {
  if (!teamchanged || leave_unsaved) return true;
  if (ShowAlert({"You have made changes to the", "currently loaded team file.",
                 "Would you like to save these", "changes before exiting?"},
                "Leaving ...", "Save|Don't Save") != 0) {
    leave_unsaved = true;
    return true;
  }
  SaveTeam();
  return teamchanged == 0;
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
  SetUpNewTeam();
}

void SetUpNewTeam() {
  const std::string abc(teamfile, 3);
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
  loaded_key.clear();
  teamloaded = 1;
  leagueteam = 0;
  farmteam = 0;
  SetInjuryItem(false);
}
