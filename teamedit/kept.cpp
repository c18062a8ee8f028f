/*
 * Carries unsaved team edits from one run of the editor to the next. KeepUnsavedEdits writes the
 * edited record together with the record as it was loaded; OfferKeptEdits finds that file, asks,
 * and rebuilds the same unsaved state. An offset of -1 marks a team that was never saved, and it
 * takes a separate path on the way back.
 */
#include "teamedit/kept.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "formats/kept_edits.h"
#include "formats/tables.h"
#include "formats/team_database.h"
#include "platform/dos.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "teamedit/save.h"
#include "teamedit/select.h"
#include "teamedit/startup.h"
#include "teamedit/state.h"
#include "teamedit/statmap.h"
#include "ui/boxes.h"
#include "ui/message.h"

namespace {

// A league number of 2 gives "LEAGUE_C.BLR". The league test comes first, so farmteam does not
// matter for a league team.
std::string DataFileOfTeam() {
  if (leagueteam) return std::string("LEAGUE_") + static_cast<char>('A' + league) + ".BLR";
  return farmteam ? formats::kFarmData : formats::kMajorData;
}

std::string TimeText(int64_t when) {
  const std::time_t t = static_cast<std::time_t>(when);
  std::tm local{};
  char text[32] = "";
  // If the time cannot be converted, the text stays empty.
  if (localtime_r(&t, &local)) std::strftime(text, sizeof text, "%d %b %H:%M", &local);
  return text;
}

}  // namespace

void KeepUnsavedEdits() {
  if (!teamloaded || !teamchanged) return;
  formats::KeptEdits k;
  k.key = newteam ? std::string(teamfile) : loaded_key;
  if (!formats::kept_key_ok(k.key)) return;
  k.file = newteam ? "" : DataFileOfTeam();
  k.offset = newteam ? -1 : teamoffset;
  k.when = static_cast<int64_t>(dos::wall_seconds());
  k.loaded = loaded_record;
  // tfb is reordered in place, copied, and reordered back, so the kept record is in file order
  // while the editor's own stays usable. This is why loading it again needs ToWorkingOrder.
  ToFileOrder();
  k.edited = tfb;
  ToWorkingOrder();
  std::string name;
  const io::Status s = formats::write_kept(".", k, name);
  if (s.ok()) {
    trace::event("unsaved-kept", {{"key", k.key}, {"name", name}});
    platform::say("the unsaved changes to %s were kept in %s", k.key.c_str(), name.c_str());
  } else {
    platform::say("the unsaved changes to %s could not be kept: %s: %s", k.key.c_str(),
                  s.file.c_str(), s.reason().c_str());
  }
}

bool OfferKeptEdits() {
  const std::vector<formats::KeptFile> kept = formats::list_kept(".");
  // Only the first entry is looked at; when it has a problem, nothing is offered.
  if (kept.empty() || !kept.front().problem.empty()) return false;
  const formats::KeptEdits& k = kept.front().edits;
  if (ShowAlert(
          {"Unsaved changes to " + k.key + " from " + TimeText(k.when), "were kept.", "Load them?"},
          "Unsaved Changes", "Yes|No") != 0)
    return false;
  if (k.offset < 0) {
    // A new team, not yet saved: it comes back as a new team, unless its
    // season has been made meanwhile.
    int32_t offset = 0;
    if (formats::find_key(CheckedPath(formats::kMajorIndex, "rb", 0), k.key, offset) ==
        io::Error::none) {
      dialog(("'" + k.key + "' is in " + formats::kMajorIndex + " now. The changes stay in " +
              kept.front().name + ".")
                 .c_str());
      return false;
    }
    std::snprintf(teamfile, sizeof teamfile, "%s", k.key.c_str());
    SetUpNewTeam();
    // The kept record goes in after SetUpNewTeam, so it replaces whatever that call put into tfb.
    tfb = k.edited;
    ToWorkingOrder();
    teamchanged = 1;
    // Removed last, once the edits are in tfb and marked as unsaved.
    formats::remove_kept(".", k.key);
    return true;
  }
  const formats::KeyKind kind = formats::key_kind(k.key);
  // League teams skip this index lookup; for them the outcome of LoadTeam decides.
  if (kind != formats::KeyKind::league) {
    const char* index = kind == formats::KeyKind::farm ? formats::kFarmIndex : formats::kMajorIndex;
    int32_t offset = 0;
    if (formats::find_key(CheckedPath(index, "rb", 0), k.key, offset) != io::Error::none) {
      dialog(("'" + k.key + "' is no longer in " + index + ". The changes stay in " +
              kept.front().name + ".")
                 .c_str());
      return false;
    }
  }
  LoadTeam(k.key);
  if (!teamloaded) return false;  // the load said why; the file stays
  // The team as it was when the edits were kept: the same unsaved changes
  // over the same loaded record, so that a save still asks when another
  // program changed the team since.
  tfb = k.edited;
  ToWorkingOrder();
  loaded_record = k.loaded;
  teamchanged = 1;
  formats::remove_kept(".", k.key);
  return true;
}
