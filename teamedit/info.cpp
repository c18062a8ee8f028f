/*
 * Composes three message boxes and hands each to ShowAlert. Two have fixed text; the third is
 * filled with the current player counts and free memory at the moment of the call.
 */
#include "teamedit/info.h"

#include <cstdio>

#include "platform/vbuffer.h"
#include "teamedit/state.h"
#include "ui/boxes.h"
#include "ui/message.h"

namespace {
constexpr const char* kRule = "_______________________";
}

void aboutTeamEditor() {
  ShowAlert({"Kestrel Team Editor", kRule, "The Kestrel Baseball", "Team File-Player Data",
             "Edit Utility", kRule, "Version 1994.1", kRule, "Rosters, lineups and",
             "rotations for every club", kRule, "Released on 6.2.94", kRule, "Keys: F10 for help",
             "Esc to leave", "Tab turns the page", "Arrows pick a player"},
            "About ...", "OK");
}

void HelpScreen() {
  // A global switch, raised for this box and lowered again afterwards so that the setting does not
  // carry over to the next one.
  _LeftJustify = 1;
  ShowAlert({"F1 - Create New Team", "F2 - About Kestrel ...", "F3 - Print Team Report",
             "F4 - Save Team", "F5 - Load Team File", "F6 - Abbreviation Legend",
             "F7 - Edit Rotation Order", "F8 - Edit Relief Order", "F9 - Edit Position Played",
             "F10 - This Help Screen", "F11 - Create Rotation Data", "ESC - Exit Program"},
            "HELP", "OK");
  _LeftJustify = 0;
}

void InternalScope(const char* where) {
  // snprintf cuts whatever does not fit, so a long `where` shortens the title, to 63 characters at
  // most, and cannot overrun it.
  char l1[50], l2[50], l3[50], title[64];
  std::snprintf(l1, sizeof l1, "totalpitchers=%d  actualpitchers=%d", totalpitchers,
                actualpitchers);
  std::snprintf(l2, sizeof l2, "totalbatters=%d  actualbatters=%d", totalbatters, actualbatters);
  std::snprintf(l3, sizeof l3, "CMEM=%ld   XMS=%ld", vbuffer::free_bytes(vbuffer::kConventional),
                vbuffer::free_bytes(vbuffer::kExtended));
  std::snprintf(title, sizeof title, "Internal Scope (%s)", where);
  ShowAlert({l1, l2, l3}, title, "Continue");
}
