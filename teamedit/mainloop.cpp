/*
 * Gets a team to edit and then turns keys, clicks and menu choices into commands. FirstQuestion
 * runs first and returns once a team is loaded or new; MainLoop then draws the current player's
 * page, waits for input and acts on it, over and over. Clicks go to MenuDriver while the menu is
 * on and to handleMouseEvent otherwise, menu codes go through handleDDMEvent, and what keys and
 * menus have in common ends in DoCommand. They share showbatters, which picks the page, the
 * current row of each page, and the menu state in mud.
 */
#include "teamedit/mainloop.h"

#include "formats/menu_codes.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "teamedit/edit.h"
#include "teamedit/fieldmap.h"
#include "teamedit/info.h"
#include "teamedit/injury.h"
#include "teamedit/legend.h"
#include "teamedit/lineup_editor.h"
#include "teamedit/position_editor.h"
#include "teamedit/relief_editor.h"
#include "teamedit/report.h"
#include "teamedit/roster.h"
#include "teamedit/rotation_data.h"
#include "teamedit/rotation_editor.h"
#include "teamedit/save.h"
#include "teamedit/select.h"
#include "teamedit/state.h"
#include "ui/boxes.h"
#include "ui/dosshell.h"
#include "ui/host.h"
#include "ui/menudriver.h"
#include "ui/message.h"
#include "ui/mouse.h"
#include "ui/pulldown.h"
#include "ui/quit.h"

namespace {

// The menu driver from the keyboard; menu < 0 keeps the menu last chosen.
void KeyboardMenu(int menu) {
  if (menu >= 0) mud->opt2[mud->menudepth] = menu;
  if (mud->menuon == 0) mud->menuon = 1;
  // keycntl stays 1 through both the driver and the command it chose, and goes back to 0
  // afterwards.
  mud->keycntl = 1;
  int code = MenuDriver();
  if (code != -1) handleDDMEvent(code);
  mud->keycntl = 0;
}

// scan is the second value read after read_key has given 0; codes without a case do nothing.
void ExtendedKey(int scan) {
  switch (scan) {
    case keys::kF1:
      DoCommand(te_command::kNewTeam);
      break;
    case keys::kF2:
      aboutTeamEditor();
      break;
    case keys::kF3:
      DoCommand(te_command::kPrintReport);
      break;
    case keys::kF4:
      DoCommand(te_command::kSaveTeam);
      break;
    case keys::kF5:
      DoCommand(te_command::kLoadTeam);
      break;
    case keys::kF6:
      DoCommand(te_command::kLegend);
      break;
    case keys::kF7:
      mod_rot();
      break;
    case keys::kF8:
      mod_rel();
      break;
    case keys::kF9:
      mod_pos();
      break;
    case keys::kF10:
      DoCommand(te_command::kHelpScreen);
      break;
    case keys::kF11:
      RotationDataQuestion();
      break;
    case keys::kF12:
      InternalScope("main");
      break;
    case keys::kDel:
      // ShowAlert returns the button's place in the label list, so 0 is Delete. The player deleted
      // is the current one of the page shown.
      if (ShowAlert({"Delete Current Player?"}, "Delete Player", "Delete|Cancel") == 0)
        DeletePlayer(showbatters ? curbatter : curpitcher);
      break;
    case keys::alt('F'):
      KeyboardMenu(te_menu::kFile);
      break;
    case keys::alt('E'):
      KeyboardMenu(te_menu::kEdit);
      break;
    case keys::alt('H'):
      KeyboardMenu(te_menu::kHelp);
      break;
    case keys::alt('S'):
      KeyboardMenu(-1);
      break;
    default:
      break;
  }
}

// Menu 1's editors are refused for farm teams before they open.
void FarmRefusedEditor(void (*editor)()) {
  if (farmteam)
    dialog("Not available for farm teams.");
  else
    editor();
}

// The bar is "on" while the pointer is on it.
void follow_menu_bar() {
  int y = getmousey();
  if (y < 20 && mud->menuon == 0) mud->menuon = 1;
  if (y > 19 && mud->menuon == 1) mud->menuon = 0;
}

}  // namespace

void DoCommand(int n) {
  switch (n) {
    case te_command::kNewTeam:
      NewTeam();
      break;
    case te_command::kHelpScreen:
      HelpScreen();
      break;
    case te_command::kPrintReport:
      ReportQuestion();
      break;
    case te_command::kSaveTeam:
      SaveTeam();
      break;
    case te_command::kLoadTeam:
      LoadTeam(SelectTeamYear());
      break;
    case te_command::kLegend:
      // On the batter page showbatters is 1, so this calls ShowLegend(0), the same call the batter
      // legend item of the menu makes.
      ShowLegend(1 - showbatters);
      break;
    case te_command::kExit:
      WantToQuit();
      break;
    case te_command::kAbout:
      aboutTeamEditor();
      break;
    default:
      break;
  }
  buttonreleased(0);
  buttonreleased(1);
}

void handleDDMEvent(int code) {
  mud->menuon = 0;
  // The low byte is the menu and the next byte the item: 0x0201 is menu 1, item 2. When menudepth
  // is not 0, totalmenus is added, which keeps the numbers of that level apart from those of the
  // bar.
  int menu = (code & 0xFF) + (mud->menudepth ? mud->totalmenus : 0);
  int item = (code >> 8) & 0xFF;
  switch (menu_codes::code(menu, item)) {
    case te_menu::kNewTeam:
      DoCommand(te_command::kNewTeam);
      break;
    case te_menu::kLoadTeam:
      DoCommand(te_command::kLoadTeam);
      break;
    case te_menu::kSaveTeam:
      DoCommand(te_command::kSaveTeam);
      break;
    case te_menu::kPrintReport:
      DoCommand(te_command::kPrintReport);
      break;
    case te_menu::kDosShell:
      dosshell("");
      break;
    case te_menu::kExit:
      WantToQuit();
      break;
    case te_menu::kBatters:
      showbatters = 1;
      ShowBatter(0);
      break;
    case te_menu::kPitchers:
      showbatters = 0;
      ShowPitcher(0);
      break;
    case te_menu::kRotation:
      FarmRefusedEditor(mod_rot);
      break;
    case te_menu::kRelief:
      FarmRefusedEditor(mod_rel);
      break;
    case te_menu::kLineups:
      FarmRefusedEditor(EditLineup);
      break;
    case te_menu::kGamesByPosition:
      FarmRefusedEditor(mod_pos);
      break;
    case te_menu::kInjuryReport:
      InjuryReport();
      break;
    case te_menu::kBatterLegend:
      ShowLegend(0);
      break;
    case te_menu::kPitcherLegend:
      ShowLegend(1);
      break;
    case te_menu::kHelpScreen:
      HelpScreen();
      break;
    case te_menu::kAbout:
      aboutTeamEditor();
      break;
    default:
      break;
  }
  // The selections of both levels are cleared after any code, including one that matched no case.
  mud->opt1[0] = mud->opt1[1] = mud->opt2[0] = mud->opt2[1] = -1;
}

void handleMouseEvent() {
  int x = getmousex(), y = getmousey();
  int count = showbatters ? kBatterFields : kPitcherFields;
  for (int i = 0; i < count; ++i) {
    const FIELDRECT& r = fieldrect[i];
    // fieldrect holds the rectangles of the page shown, so count has to follow showbatters. The
    // borders do not count: a field from x 10 to 20 takes 11 to 19.
    if (r.x1 < x && x < r.x2 && r.y1 < y && y < r.y2) {
      EditPlayer(i);
      return;
    }
  }
}

void FirstQuestion() {
  for (;;) {
    int b = ShowAlert({"Do you want to load an existing", "team file or create a new one?"},
                      "Team Data", "Load|New");
    DoCommand(b == 1 ? te_command::kNewTeam : te_command::kLoadTeam);
    // DoCommand returns nothing, so success is read from the two flags. A cancelled or failed
    // choice leaves both unset and falls through to the checks below.
    if (teamloaded || newteam) return;
    // mended: a team file another program was writing is not fatal: its box
    // said so, and the question comes again.
    if (b != 1 && LoadFoundBusy()) continue;
    restartself = 1;
    errorexit("No team loaded.");
  }
}

void MainLoop() {
  int n = 0;
  for (;;) {
    // Counted again on every pass, because the command just run may have changed the roster, and
    // the totals are needed for wrapping further down.
    CountPlayers();
    if (showbatters)
      ShowBatter(n);
    else
      ShowPitcher(n);
    while (!input::key_waiting()) {
      input::idle();
      if (mousepresent) follow_menu_bar();
      if (buttondown()) {
        // mended: a click whose move came with it (one batch of window
        // events) is judged where it was made, not where the pointer was.
        if (mousepresent) follow_menu_bar();
        if (mud->menuon) {
          int code = MenuDriver();
          if (code != -1) handleDDMEvent(code);
          // The space ends the wait loop and matches no command below, so the page is counted and
          // drawn again after a menu.
          input::push_key(keys::kSpace);
        } else {
          handleMouseEvent();
        }
      }
    }
    int key = input::read_key();
    n = showbatters ? curbatter : curpitcher;
    int total = showbatters ? totalbatters : totalpitchers;
    if (key == 0) {
      int scan = input::read_key();
      if (scan == keys::kUp || scan == keys::kPgUp) {
        // With 12 players, Up from row 0 gives 11 and Down from row 11 gives 0. The continue skips
        // the last line of the loop, which would put the old row back.
        n = n - 1 < 0 ? total - 1 : n - 1;
        continue;
      }
      if (scan == keys::kDown || scan == keys::kPgDn) {
        n = n + 1 >= total ? 0 : n + 1;
        continue;
      }
      ExtendedKey(scan);
    } else if (key == keys::kTab) {
      showbatters = 1 - showbatters;
      n = 0;
      continue;
    } else if (key == keys::kEnter) {
      EditPlayer(0);
    } else if (key == keys::kEscape) {
      WantToQuit();
    }
    // A command may have changed the row (a load starts at row 0).
    n = showbatters ? curbatter : curpitcher;
  }
}
