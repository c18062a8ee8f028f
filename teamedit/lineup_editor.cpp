/*
 * Runs the full-screen editor for one starting lineup. EditLineup copies the stored lineup into
 * `working`, SelectLineup loops over mouse and keyboard until the user accepts or cancels, and the
 * copy is stored in tfb only after a final confirmation. Mouse clicks and the Enter key meet in
 * LineupClick and Carry, so both act alike. The screen state lives in file-level variables that
 * SelectLineup resets on entry, and `working` must be loaded before it is called.
 */
#include "teamedit/lineup_editor.h"

#include <cstdio>
#include <string>
#include <vector>

#include "formats/field.h"
#include "formats/tables.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "teamedit/lineup_rules.h"
#include "teamedit/roster.h"
#include "teamedit/state.h"
#include "teamedit/statmap.h"
#include "ui/alert.h"
#include "ui/boxes.h"
#include "ui/host.h"
#include "ui/mouse.h"
#include "ui/quit.h"
#include "ui/screenstore.h"

namespace {

constexpr int kButtons = 13;
// The nine position buttons come first, so that index + 1 is the position code.
constexpr int kHelpButton = 9, kDeleteButton = 10, kAcceptButton = 11, kCancelButton = 12;
// Results of LineupClick share one int with eligible rows, which start at 0. Positions are 101 to
// 109, so the other three commands lie well above them.
constexpr int kCancel = 997, kDeleteLast = 998, kAccept = 999, kPosition = 100;
constexpr const char* kHeads = "B  GP  AB  HR RBI  BAVG  LAVG  RAVG  SAVG  FPCT  SB";

const char* const kButtonText[kButtons] = {
    "Catcher",     "1st Base",      "2nd Base",    "3rd Base",          "Short Stop",
    "Left Field",  "Center Field",  "Right Field", "Designated Hitter", "Lineup Help",
    "Delete Last", "Accept Lineup", "Cancel"};

lineup::Working working;  // the lineup being edited, shared by the four functions

// The selection screen.
int L = 8;  // lineup length
int F = 0;  // filled entries 0..F-1
// Holds batter slots, not rows: row r on the screen is tfb.bd[eligible[r]]. Redraw rebuilds it, so
// a row number is good only until then.
std::vector<int> eligible;
int S = 0;           // focus: 0 eligible list, 1 starting lineup, 2 buttons
int cursor[3] = {};  // eligible row, lineup entry, button
int selentry = -1;   // the lineup entry clicked, -1 when none
// Set by whatever changes the lists; the main loop then calls Redraw, which clears it.
bool redraw = false;
bool focus_shown = false;
buttondata buttons[kButtons];

int Length() {
  return lineup::Length(tfb, actualbatters);
}

void Cyan() {
  text::set_face(0);
  text::set_color(3, 0);
}

void DrawSlotButton(int x, int y) {
  screen::set_fill_style(screen::kFillSolid, 7, false);
  screen::rect(x, y, x + 25, y + 9, screen::RectMode::Filled);
  screen::set_color(15);
  screen::line(x, y, x, y + 9);
  screen::line(x, y, x + 25, y);
  screen::set_color(8);
  screen::line(x, y + 9, x + 25, y + 9);
  screen::line(x + 25, y, x + 25, y + 9);
}

// The position is passed in because the two lists take it from different places: the roster record
// for eligible players, the working copy for lineup entries.
void PlayerLine(const char* position, int slot, int x, int y) {
  auto avg = [slot](int index) { return formats::FormatAvg(BatterStat(slot, index)); };
  const BATTERDATA& b = tfb.bd[slot];
  char line[128];
  std::snprintf(line, sizeof line, "%2s %-18s   %c %3d %3d %3d %3d %s %s %s %s %s %3d", position,
                formats::field_string(b.name).c_str(), b.bats, BatterStat(slot, 0),
                BatterStat(slot, 11), BatterStat(slot, 16), BatterStat(slot, 17), avg(22).c_str(),
                avg(23).c_str(), avg(24).c_str(), avg(25).c_str(), avg(27).c_str(),
                BatterStat(slot, 20));
  Cyan();
  text::put_string(line, x, y);
}

// Rebuilds the eligible list from the first F entries, then repaints both lists. The list may have
// become shorter, so its cursor is pulled back onto the last row at the end.
void Redraw() {
  hidemouse();
  eligible = lineup::Eligible(tfb, working, F);
  const int E = static_cast<int>(eligible.size());
  for (int r = 0; r < E; ++r) {
    DrawSlotButton(20, 52 + 11 * r);
    PlayerLine(formats::posname_of(tfb.bd[eligible[r]].position), eligible[r], 50, 53 + 11 * r);
  }
  // Every row below the list is cleared, not only the next one, so a list
  // that shrinks by more than one row leaves nothing behind.
  screen::set_fill_style(screen::kFillSolid, 0, false);
  screen::rect(12, 52 + 11 * E, 518, 61 + 11 * lineup::kBatterSlots, screen::RectMode::Filled);
  for (int k = 0; k < L; ++k) {
    Cyan();
    text::put_string(std::to_string(k + 1), 18, 360 + 11 * k);
    if (working.player[k] < 0) {
      screen::set_fill_style(screen::kFillSolid, 0, false);
      screen::rect(30, 359 + 11 * k, 518, 369 + 11 * k, screen::RectMode::Filled);
    } else {
      DrawSlotButton(30, 359 + 11 * k);
      PlayerLine(working.posname[k], working.player[k], 60, 360 + 11 * k);
    }
  }
  // An eight-man lineup shows the pitcher as a fixed ninth row; 448 is 360 + 11 * 8, the line
  // after the last batter.
  if (L == 8) {
    Cyan();
    text::put_string("9", 18, 448);
    text::put_string("P  (To Be Named Later)", 60, 448);
  }
  showmouse();
  while (cursor[0] >= E && cursor[0] > 0) --cursor[0];
  redraw = false;
}

// Showing and hiding make the same dashbox call, and focus_shown records which state the screen is
// in. S and cursor[S] must therefore not change while the box is shown, or the second call would
// hit another place.
void ToggleFocus() {
  const int c = cursor[S];
  if (S == 0) dashbox(22, 55 + 11 * c, 43, 59 + 11 * c);
  if (S == 1) dashbox(32, 362 + 11 * c, 53, 367 + 11 * c);
  if (S == 2) {
    const buttondata& b = buttons[c];
    dashbox(b.x1 + 2, b.y1 + 3, b.x2 - 2, b.y2 - 5);
  }
  focus_shown = !focus_shown;
}
void FocusOn() {
  if (!focus_shown) ToggleFocus();
}
void FocusOff() {
  if (focus_shown) ToggleFocus();
}

void MustComplete() {
  ShowAlert({"You must complete the lineup", "selection before continuing."}, "", "OK");
}

// What Cancel, Delete Last, Accept Lineup and a position button do, from a
// click or from Enter on a button: 0 cancel, 1 accepted, -1 go on.
int Carry(int r) {
  // The three commands are tested before the position range, since 997 to 999 are also greater
  // than kPosition.
  if (r == kCancel) return 0;
  if (r == kAccept) {
    // F is tested first, so CheckLineup and its messages run only on a full lineup. A rejected
    // lineup gets the MustComplete message as well.
    if (F >= L && CheckLineup() == 1) return 1;
    MustComplete();
    selentry = -1;
  } else if (r == kDeleteLast) {
    if (F > 0) {
      // F is lowered first because the last filled entry is F - 1: with nine filled, entry 8 is
      // emptied.
      --F;
      working.player[F] = -1;
    } else {
      MustComplete();
      selentry = -1;
    }
  } else if (r > kPosition) {
    const int code = r - kPosition;
    // LineupClick returns a position only when selentry names a filled entry, so both indexes are
    // valid here. The roster record is changed because Judge counts from it, and posname because
    // Store writes from it.
    tfb.bd[working.player[selentry]].position = static_cast<signed char>(code);
    std::snprintf(working.posname[selentry], sizeof working.posname[selentry], "%s",
                  formats::posname_of(code));
    // mended: the new roster position stays in the record even when the
    // lineup is cancelled, so it counts as a change to be saved.
    if (teamchanged == 0) teamchanged = 1;
    selentry = -1;
  }
  redraw = true;
  return -1;
}

void Move(int delta) {
  const int size[3] = {static_cast<int>(eligible.size()), F, kButtons};
  const int n = size[S];
  if (n <= 0) return;
  // Adding n before the remainder makes the cursor wrap upwards too: from button 0 with delta -1,
  // (0 - 1 + 13) % 13 is 12. An empty list has returned above, which also avoids a division by
  // zero.
  cursor[S] = (cursor[S] + delta + n) % n;
}

// One key of the selection screen: 0 cancel, 1 accepted, -1 go on.
int Key(int key, bool accepted) {
  // The main loop pushes a Space after a mouse action, and `accepted` tells whether that action
  // finished the lineup. A Space typed by the user before that does nothing.
  if (key == keys::kSpace) return accepted ? 1 : -1;
  if (key == keys::kEscape) return 0;
  if (key == keys::kTab) {
    S = S == 2 ? 0 : S + 1;
    if (S != 1) cursor[0] = cursor[1] = cursor[2] = 0;
  } else if (key == keys::kEnter) {
    const int E = static_cast<int>(eligible.size());
    if (S == 0) {
      // mended: only a row of the list can be added, never one past it.
      if (F < L && cursor[0] >= 0 && cursor[0] < E) {
        const int slot = eligible[cursor[0]];
        working.player[F] = slot;
        std::snprintf(working.posname[F], sizeof working.posname[F], "%s",
                      formats::posname_of(tfb.bd[slot].position));
        ++F;
        redraw = true;
      }
    } else if (S == 1) {
      // Enter is turned into a click inside the entry's slot button: for entry 2 the point is (32,
      // 387), within 30 to 55 and 381 to 390. The selection is then made by the same code as for
      // the mouse.
      LineupClick(32, 365 + 11 * cursor[1], E);
    } else {
      const int r = LineupClick(buttons[cursor[2]].x1 + 1, buttons[cursor[2]].y1 + 1, E);
      // Help and a position without a selected entry have been dealt with inside LineupClick and
      // came back as -1.
      if (r > kPosition) return Carry(r);
    }
  } else if (key == 0) {
    // A key code of 0 announces an extended key, whose own code is the next one read.
    switch (input::read_key()) {
      case keys::kShiftTab:
        S = S == 0 ? 2 : S - 1;
        break;
      case keys::kUp:
        Move(-1);
        break;
      case keys::kDown:
        Move(1);
        break;
      case keys::kHome:
        cursor[0] = cursor[1] = cursor[2] = 0;
        break;
      case keys::kEnd: {
        const int last[3] = {static_cast<int>(eligible.size()) - 1, F - 1, kButtons - 1};
        // On an empty list the last index would be -1, so the cursor goes to 0.
        cursor[S] = last[S] < 0 ? 0 : last[S];
        break;
      }
      case keys::kAltF10:
        memrpt();
        break;
      default:
        break;
    }
  }
  return -1;
}

// Undoes the narrowed mouse range and the font that SelectLineup set; each of its exits must come
// through here.
void Leave() {
  setmouserange(0, 0, 639, 479);
  text::set_font(&efont);
}

void HelpAlert() {
  ShowAlert({"Lineup Selection Procedures", "____________________________________",
             "To select a player for your lineup,", "select the button to the left of the",
             "player's name from the list of 'Eligible", "Players'.  Make these selections in the",
             "desired batting order.  Your pitcher", "will bat last.  To assign a player to",
             "a new position, select the button to", "the left of the player's name from the",
             "'Starting Lineup' list.  Then select the", "button that cooresponds to the desired",
             "position for that player.  Keyboard", "users can move the hilited selection",
             "box from section to section using TAB", "and SHIFT-TAB."},
            "Lineup Help", "OK");
}

}  // namespace

int LineupClick(int x, int y, int E) {
  const int length = Length();
  for (int i = 0; i < kButtons; ++i) {
    const buttondata& b = buttons[i];
    if (!(b.x1 < x && x < b.x2 && b.y1 < y && y < b.y2)) continue;
    // A real mouse press moves the focus to the eligible list. Calls made for the Enter key
    // normally find no button down and leave the focus where it is.
    if (buttondown()) S = 0;
    if (!blinkbutton(b.x1, b.y1, b.x2, b.y2)) continue;
    if (i < kHelpButton) {
      // mended: an entry emptied by Delete Last is no longer a player to
      // give a position.
      if (selentry >= 0 && working.player[selentry] >= 0) return kPosition + i + 1;
      ShowAlert({"You must select a player", "to fill the position, then", "select the position."},
                "", "OK");
      return -1;
    }
    if (i == kHelpButton) {
      HelpAlert();
      return -1;
    }
    if (i == kDeleteButton) return kDeleteLast;
    if (i == kAcceptButton) return kAccept;
    if (i == kCancelButton) return kCancel;
  }
  for (int r = 0; r < E; ++r) {
    // Rows are 11 pixels apart with the edges excluded: y = 70 lies between 63 and 73 and so hits
    // row 1.
    if (!(20 < x && x < 45 && 52 + 11 * r < y && y < 62 + 11 * r)) continue;
    if (buttondown()) S = 0;
    if (blinkbutton(20, 52 + 11 * r, 45, 62 + 11 * r)) return r;
  }
  for (int k = 0; k < length && k < lineup::kEntries; ++k) {
    if (working.player[k] < 0) continue;
    if (!(30 < x && x < 55 && 359 + 11 * k < y && y < 368 + 11 * k)) continue;
    if (buttondown()) S = 0;
    if (!blinkbutton(30, 359 + 11 * k, 55, 368 + 11 * k)) continue;
    hidemouse();
    // All the filled slot buttons are painted afresh to wipe the cross of an earlier selection
    // before the new one is drawn.
    for (int j = 0; j < length && j < lineup::kEntries; ++j)
      if (working.player[j] >= 0) DrawSlotButton(30, 359 + 11 * j);
    selentry = k;
    screen::set_color(0);
    screen::line(32, 360 + 11 * k, 53, 367 + 11 * k);
    screen::line(32, 367 + 11 * k, 53, 360 + 11 * k);
    showmouse();
    return -1;
  }
  return -1;
}

int CheckLineup() {
  // The length is worked out again from the roster, since a position button may have changed who
  // is a designated hitter.
  const auto messages = lineup::Judge(tfb, working, Length());
  for (const auto& lines : messages) ShowAlert(lines, "", "OK");
  return messages.empty() ? 1 : 0;
}

int SelectLineup(int n) {
  L = Length();
  text::set_font(&mfont);
  S = 0;
  cursor[0] = cursor[1] = cursor[2] = 0;
  for (int i = 0; i < kButtons; ++i) {
    buttons[i].text = kButtonText[i];
    buttons[i].x1 = 519;
    buttons[i].x2 = 629;
    // The position buttons run from 52 to 212 in steps of 20; the extra 30 pixels put Lineup Help
    // at 262, apart from them.
    buttons[i].y1 = (i < kHelpButton ? 52 : 82) + 20 * i;
    buttons[i].y2 = buttons[i].y1 + 18;
  }
  // A stored lineup counts as completely filled. The test of its first entry further down sets F
  // to 0 when that holds no valid slot, and selection then starts from the beginning.
  F = L;
  selentry = -1;
  focus_shown = false;

  hidemouse();
  screen::set_fill_style(screen::kFillSolid, 0, false);
  screen::rect(10, 22, 639, 470, screen::RectMode::Filled);
  screen::set_color(15);
  screen::rect(10, 22, 639, 470, screen::RectMode::Outline);
  screen::rect(10, 345, 639, 470, screen::RectMode::Outline);
  text::set_face(0);
  text::set_color(14, 0);
  const std::string title = "Select Starting Lineup (" + formats::field_string(tfb.fname) + ")";
  aligntext(title, 320, 26, 1);
  text::put_string("Eligible Players", 50, 42);
  text::set_color(12, 0);
  text::put_string(kHeads, 194, 42);
  for (buttondata& b : buttons) drawButton(&b);
  text::set_font(&mfont);
  text::set_face(0);
  text::set_color(14, 0);
  text::put_string("Starting Lineup", 60, 348);
  text::set_color(12, 0);
  text::put_string(kHeads, 204, 350);
  setmouserange(10, 22, 639, 470);
  const int first = tfb.lineup[n][0][0];
  if (first < 0 || first >= lineup::kBatterSlots) F = 0;
  showmouse();
  redraw = true;

  bool accepted = false;
  for (;;) {
    if (redraw) Redraw();
    FocusOn();
    // The mouse is polled only while no key is waiting. The focus box is taken off before a click
    // is handled and put back when the click came to nothing more.
    while (!input::key_waiting()) {
      input::idle();
      if (!buttondown()) continue;
      FocusOff();
      const int r = LineupClick(getmousex(), getmousey(), static_cast<int>(eligible.size()));
      if (r == -1) {
        FocusOn();
        continue;
      }
      if (r >= 0 && r < static_cast<int>(eligible.size())) {
        // A clicked row becomes the cursor plus a pushed Enter, so adding a player is done in one
        // place, in Key.
        cursor[0] = r;
        input::push_key(keys::kEnter);
        break;
      }
      const int done = Carry(r);
      if (done == 0) {
        Leave();
        return 0;
      }
      accepted = done == 1;
      // Without this key the read_key below would wait for the user, and the redraw that Carry
      // asked for would be delayed.
      input::push_key(keys::kSpace);
      break;
    }
    FocusOff();
    const int done = Key(input::read_key(), accepted);
    if (done >= 0) {
      Leave();
      return done;
    }
  }
}

void EditLineup() {
  for (;;) {
    const int n = ShowAlert({"Select a lineup to edit."}, "Edit Lineup", "1|2|3|4|5|6|Cancel");
    // Buttons 0 to 5 are the lineups; 6 is Cancel, and a negative answer is treated the same way.
    if (n < 0 || n > 5) return;
    lineup::CopyUnsetLineup(tfb, n);
    working = lineup::Load(tfb, n);
    SaveScreen(10, 22, 639, 470);
    const int accepted = SelectLineup(n);
    int answer = 0;
    if (accepted) {
      char first[40];
      std::snprintf(first, sizeof first, "You have chosen your lineup #%d.", n + 1);
      answer = ShowAlert({first, "Do you want to ACCEPT this", "lineup, or would you like to",
                          "RE-ENTER your lineup?"},
                         "", "Accept|Re-Enter");
    }
    // Done before every way out of this pass, so each SaveScreen is matched, also when the loop
    // goes round for Re-Enter.
    RestoreScreen();
    if (!accepted) return;
    if (answer == 1) continue;  // Re-Enter: the working copy is discarded
    if (teamchanged == 0) teamchanged = 1;
    lineup::Store(tfb, n, working);
    return;
  }
}
