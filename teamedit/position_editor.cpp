/*
 * Lets the user type each batter's games at nine positions over a saved piece of the screen.
 * mod_pos draws the box, hands Listed, DrawList and EditGames to RunListEditor, and puts the
 * screen and mouse range back when that returns. EditGames works on its own table and writes it to
 * tfb before it returns, so the DrawList that follows shows the new numbers.
 */
#include "teamedit/position_editor.h"

#include <cstdio>

#include "formats/field.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "teamedit/list_editor.h"
#include "teamedit/roster.h"
#include "teamedit/state.h"
#include "teamedit/statmap.h"
#include "ui/mouse.h"
#include "ui/screenstore.h"

namespace {

constexpr RedBox kBox{66, 40, 574, 472, 419};
constexpr int kRows = 24;
constexpr int kColumns = 9;     // C, 1B, 2B, 3B, SS, LF, CF, RF, DH
constexpr int kFirstIndex = 2;  // file indices 2..10

int Listed() {
  return actualbatters;
}

void DrawList() {
  hidemouse();
  text::set_face(0);
  text::set_color(15, 4);
  for (int i = 0; i < actualbatters; ++i) {
    int g[kColumns];
    for (int c = 0; c < kColumns; ++c) g[c] = BatterStat(i, kFirstIndex + c);
    char line[96];
    std::snprintf(line, sizeof line, "%-20s %3d %3d %3d %3d %3d %3d %3d %3d %3d",
                  formats::field_string(tfb.bd[i].name).c_str(), g[0], g[1], g[2], g[3], g[4], g[5],
                  g[6], g[7], g[8]);
    text::put_string(line, 106, 62 + 14 * i);
  }
  showmouse();
}

void Instructions() {
  BoxTextCentred("Hilite the batter you want to", 424);
  BoxTextCentred("edit, and press RETURN.", 438);
  BoxTextCentred("Press ESC to exit Games Played editor.", 454);
}

// Enter steps across the nine positions of a batter and on to the next
// listed batter, wrapping from the last listed batter to the first. The
// values are typed into a copy that goes back when edit mode ends.
int EditGames(int start) {
  int slot[kColumns];
  // StatSlot turns a file index into a place in pstat. A negative result means there is no such
  // place: the column then starts at 0 and is not written back.
  for (int c = 0; c < kColumns; ++c) slot[c] = StatSlot('b', kFirstIndex + c);
  int table[kRows][kColumns];
  for (int i = 0; i < kRows; ++i)
    for (int c = 0; c < kColumns; ++c) table[i][c] = slot[c] < 0 ? 0 : tfb.bd[i].pstat[slot[c]];

  int row = start, column = 0;
  ClearBand(kBox);
  hidemouse();
  BoxTextCentred("Press ESC to exit edit mode.", 440);
  showmouse();
  int key;
  do {
    // The fields must fall on the text of DrawList: 20 name characters and a blank, 8 pixels each
    // from x 106, put column 0 at 274, and each column takes 4 characters. Row 2, column 3 is at
    // (370, 90).
    key = EditNumber(table[row][column], 3, 274 + 32 * column, 62 + 14 * row);
    if (key == keys::kUp) --row;
    if (key == keys::kDown) ++row;
    if (++column >= kColumns) {
      column = 0;
      if (++row >= actualbatters) row = 0;
    }
  } while (key == keys::kEnter);

  for (int i = 0; i < kRows; ++i)
    for (int c = 0; c < kColumns; ++c)
      if (slot[c] >= 0) tfb.bd[i].pstat[slot[c]] = static_cast<int16_t>(table[i][c]);
  FormatBatterFields();
  ClearBand(kBox);
  hidemouse();
  Instructions();
  showmouse();
  return RowAfterEdit(row, key, actualbatters);
}

}  // namespace

void mod_pos() {
  hidemouse();
  SaveScreen(kBox.x1, kBox.y1, kBox.x2, kBox.y2);
  DrawListBox(kBox);
  BoxText("Batter                 C  1B  2B  3B  SS  LF  CF  RF  DH", 106, 45);
  Instructions();
  setmouserange(76, 59, 564, 409);
  showmouse();
  DrawList();
  // The last click row, 23, is kRows - 1, since the row is used as an index into EditGames' table.
  // The bar's top, 61, is one pixel above the text.
  RunListEditor({76, 564, 61, 23, "mod_pos", Listed, DrawList, EditGames});
  FormatBatterFields();
  RestoreScreen();
  setmouserange(0, 0, 639, 479);
}
