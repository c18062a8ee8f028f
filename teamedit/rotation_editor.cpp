#include "teamedit/rotation_editor.h"

#include <cstdio>
#include <string>

#include "formats/field.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "teamedit/list_editor.h"
#include "teamedit/state.h"
#include "ui/mouse.h"
#include "ui/screenstore.h"

namespace {

constexpr RedBox kBox{160, 100, 480, 392, 339};
constexpr int kEntries = 15;
constexpr int kFields = 2 * kEntries;  // GS and AG of every entry

int Listed() {
  return actualpitchers;
}

// mended: an entry whose pitcher number lies outside 1..15 names nobody, so
// its row shows no name instead of reading outside the pitcher slots.
std::string PitcherName(int number) {
  if (number < 1 || number > kEntries) return "";
  return formats::field_string(tfb.pd[number - 1].name);
}

void DrawList() {
  hidemouse();
  text::set_face(0);
  text::set_color(15, 4);
  char line[64];
  for (int i = 0; i < actualpitchers; ++i) {
    std::snprintf(line, sizeof line, "%-20s %2d  %2d", PitcherName(tfb.rot[i][0]).c_str(),
                  tfb.rot[i][1], tfb.rot[i][2]);
    text::put_string(line, 200, 122 + 14 * i);
  }
  showmouse();
}

void Instructions() {
  BoxText("Hilite the pitcher you want to", 199, 346);
  BoxText("edit, and press RETURN.", 220, 360);
  BoxText("Press ESC to exit rotation editor.", 189, 374);
}

// Field f is GS (even) or AG (odd) of entry f / 2; Enter steps on through
// all 15 entries, wrapping from the last AG to the first GS.
int EditRotation(int row) {
  int f = 2 * row;
  ClearBand(kBox);
  hidemouse();
  BoxText("Press ESC to exit edit mode.", 200, 360);
  showmouse();
  int key;
  do {
    const int entry = f / 2, column = 1 + f % 2;
    int value = tfb.rot[entry][column];
    key = EditNumber(value, 2, column == 1 ? 368 : 400, 122 + 14 * entry);
    tfb.rot[entry][column] = static_cast<int16_t>(value);
    if (key == keys::kUp) f -= 2;
    if (key == keys::kDown) f += 1;
    if (++f >= kFields) f = 0;
  } while (key == keys::kEnter);
  ClearBand(kBox);
  hidemouse();
  Instructions();
  showmouse();
  return RowOfField(f, 2, actualpitchers);
}

}  // namespace

void mod_rot() {
  SaveScreen(kBox.x1, kBox.y1, kBox.x2, kBox.y2);
  hidemouse();
  text::set_font(&efont);
  DrawListBox(kBox);
  BoxText("Pitcher              GS  AG", 200, 105);
  Instructions();
  setmouserange(170, 119, 470, 339);
  showmouse();
  DrawList();
  RunListEditor({170, 470, 121, 14, "mod_rot", Listed, DrawList, EditRotation});
  RestoreScreen();
  setmouserange(0, 0, 639, 479);
  text::set_font(&efont);
}
