// The stats keeper's command line, menu loop and command dispatch.
#include "formats/menu_codes.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "statskeep/rldata.h"
#include "ui/command_line.h"
#include "ui/first_run.h"
#include "ui/game_directory.h"
#include "ui/menudriver.h"
#include "ui/mouse.h"
#include "ui/pulldown.h"
#include "ui/quit.h"

namespace {

// Presets the menu to open and raises keycntl, so that MenuDriver starts from the keyboard. The
// flag stays up while the chosen command runs and drops only afterwards.
void open_menu_from_keyboard(int menu) {
  mud->opt2[mud->menudepth] = menu;
  mud->keycntl = 1;
  int code = MenuDriver();
  if (code != -1) handleDDMEvent(code);
  mud->keycntl = 0;
}

// Rows 0 to 22 are the menu bar that formatscreen fills; a press at row 23 or lower goes to
// handleMouseEvent.
void poll_mouse() {
  if (!buttondown()) return;
  if (getmousey() <= 22) {
    int code = MenuDriver();
    // Nothing was chosen: wait for the release, or the next poll would find the same press and
    // open the menu again.
    if (code == -1) {
      while (buttondown()) input::idle();
    } else {
      handleDDMEvent(code);
    }
  } else {
    handleMouseEvent();
  }
}

}  // namespace

void handleMouseEvent() {
  // kept: a click below the menu bar reads the pointer and does nothing else.
  (void)getmousex();
  (void)getmousey();
}

int handleDDMEvent(int code) {
  // The code is split into menu and item and rebuilt, so it compares in the same form as the case
  // labels. The two rule rows act as the command they share a case with.
  switch (menu_codes::code(menu_codes::menu_of(code), menu_codes::item_of(code))) {
    case sk_menu::kAbout:
      aboutStatsKeeper();
      break;
    case sk_menu::kBackUp:
      BackUp(ltl);
      break;
    case sk_menu::kFileRule1:
    case sk_menu::kSelectLeague:
      choose_league();
      break;
    case sk_menu::kFileRule2:
    case sk_menu::kExit:
      WantToQuit();
      break;
    case sk_menu::kExtract:
      Extract();
      break;
    case sk_menu::kOverwrite:
      Overwrite();
      break;
    case sk_menu::kDescriptions:
      Descriptions_H();
      break;
    default:
      break;
  }
  // Both menu levels are reset after each command, including an unknown code.
  mud->opt1[0] = mud->opt1[1] = -1;
  mud->opt2[0] = mud->opt2[1] = -1;
  return 0;
}

int main(int argc, char** argv) {
  const GameWords words =
      read_command_line({"zyrsk", "League stats keeper of the baseball game"}, argc, argv);
  if (words.noxms) useXMS = 0;
  if (words.nogm) rungm = 0;
  trace_file_writes();
  // Recovery runs before league files are read, but its text is kept until program_init has set up
  // the display for a notice.
  const std::string undone = recover_game_directory();
  if (words.no_game_directory) {
    platform::init("ZYRSK - League Stats Keeper");
    if (!first_run("zyrsk", words.settings_file)) {
      platform::shutdown();
      return 1;
    }
  }
  program_init();
  if (!undone.empty()) notice(undone);
  // A league is loaded before the loop starts, so the commands find tnames and leagueresource
  // filled.
  choose_league();
  // The loop has no exit of its own; the program ends from inside a command such as WantToQuit.
  for (;;) {
    while (!input::key_waiting()) {
      input::idle();
      poll_mouse();
    }
    int key = input::read_key();
    if (key == keys::kEscape) {
      // A zero is the first half of an extended key, and the second read gives its code.
      WantToQuit();
    } else if (key == 0) {
      switch (input::read_key()) {
        case keys::alt('F'):
          open_menu_from_keyboard(sk_menu::kFile);
          break;
        case keys::alt('O'):
          open_menu_from_keyboard(sk_menu::kOptions);
          break;
        case keys::alt('H'):
          open_menu_from_keyboard(sk_menu::kHelp);
          break;
        case keys::kAltF9:
          memrpt();
          break;
        default:
          break;
      }
    }
  }
}
