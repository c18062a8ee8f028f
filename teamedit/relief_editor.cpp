/*
 * Lets the user type four pitching numbers for each pitcher over a saved piece of the screen.
 * mod_rel draws the box and runs RunListEditor with this file's callbacks, then formats the
 * pitcher fields once and restores the screen and mouse range. EditRelief treats the table as one
 * run of 60 fields, so a single number f carries both row and column.
 */
#include "teamedit/relief_editor.h"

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

constexpr RedBox kBox{141, 100, 499, 402, 349};
constexpr int kSlots = 15;
constexpr int kColumns = 4;
constexpr int kFields = kSlots * kColumns;
// The order here is the column order on the screen and must match the heading, kFieldX and the
// PitcherStat calls in DrawList.
constexpr int kFileIndex[kColumns] = {3, 4, 12, 2};  // GP, GS, GF, SV
constexpr int kFieldX[kColumns] = {349, 381, 413, 445};

int Listed() {
  return actualpitchers;
}

void DrawList() {
  hidemouse();
  text::set_face(0);
  text::set_color(15, 4);
  char line[80];
  for (int i = 0; i < actualpitchers; ++i) {
    std::snprintf(line, sizeof line, "%-20s %2d  %2d  %2d  %2d",
                  formats::field_string(tfb.pd[i].name).c_str(), PitcherStat(i, 3),
                  PitcherStat(i, 4), PitcherStat(i, 12), PitcherStat(i, 2));
    text::put_string(line, 181, 122 + 14 * i);
  }
  showmouse();
}

void Instructions() {
  BoxTextCentred("Hilite the pitcher you want to", 356);
  BoxTextCentred("edit, and press RETURN.", 370);
  BoxTextCentred("Press ESC to exit relief editor.", 384);
}

// Field f is column f % 4 of pitcher slot f / 4; Enter steps on through all
// 15 slots, wrapping from the last SV to the first GP. The values are
// typed into a copy that goes back into the record when edit mode ends.
int EditRelief(int row) {
  int slot[kColumns];
  for (int c = 0; c < kColumns; ++c) slot[c] = StatSlot('p', kFileIndex[c]);
  int table[kSlots][kColumns];
  for (int i = 0; i < kSlots; ++i)
    for (int c = 0; c < kColumns; ++c) table[i][c] = slot[c] < 0 ? 0 : tfb.pd[i].pstat[slot[c]];

  int f = kColumns * row;
  ClearBand(kBox);
  hidemouse();
  BoxTextCentred("Press ESC to exit edit mode.", 370);
  showmouse();
  int key;
  do {
    // Field 13 is row 3, column 1, drawn at x 381 and y 122 + 42 = 164.
    const int r = f / kColumns, c = f % kColumns;
    key = EditNumber(table[r][c], 2, kFieldX[c], 122 + 14 * r);
    if (key == keys::kUp) f -= kColumns;
    // The step below is added after every key, so Down adds only 3 here: field 5 becomes 8 and
    // then 9, the same column one row down.
    if (key == keys::kDown) f += kColumns - 1;
    if (++f >= kFields) f = 0;
  } while (key == keys::kEnter);

  for (int i = 0; i < kSlots; ++i)
    for (int c = 0; c < kColumns; ++c)
      if (slot[c] >= 0) tfb.pd[i].pstat[slot[c]] = static_cast<int16_t>(table[i][c]);
  ClearBand(kBox);
  hidemouse();
  Instructions();
  showmouse();
  // RowOfField needs only f, since a move up off the first row can leave it negative and a move
  // past field 59 has already wrapped to 0.
  return RowOfField(f, kColumns, actualpitchers);
}

}  // namespace

void mod_rel() {
  hidemouse();
  SaveScreen(kBox.x1, kBox.y1, kBox.x2, kBox.y2);
  text::set_font(&efont);
  DrawListBox(kBox);
  BoxText("Pitcher              GP  GS  GF  SV", 181, 105);
  Instructions();
  setmouserange(151, 119, 419, 349);
  showmouse();
  DrawList();
  // The last click row, 14, is kSlots - 1, which keeps the starting field inside the table.
  RunListEditor({151, 489, 121, 14, "mod_rel", Listed, DrawList, EditRelief});
  FormatPitcherFields();
  RestoreScreen();
  setmouserange(0, 0, 639, 479);
  text::set_font(&efont);
}
