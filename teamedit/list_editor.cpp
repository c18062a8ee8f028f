/*
 * Runs a highlight bar over a list whose row count, drawing and edit mode come from the caller
 * through ListEditor's function pointers, and supplies the boxes and number entry for such
 * editors. RunListEditor draws the bar, waits for a key or a click, takes the bar off and then
 * acts, so the callbacks run with no bar on the screen. An edit callback can loop over EditNumber
 * and turn the last key into a row with RowAfterEdit or RowOfField.
 */
#include "teamedit/list_editor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/input.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "teamedit/info.h"
#include "teamedit/state.h"
#include "ui/fieldentry.h"
#include "ui/host.h"
#include "ui/mouse.h"

namespace {

constexpr int kRowHeight = 14;

void Highlight(const ListEditor& e, int n) {
  reversebox(e.hx1, e.top + kRowHeight * n, e.hx2, e.top + kRowHeight + kRowHeight * n);
}

// Waits for a key or a click on a row; the clicked row, or -1 for a key.
int WaitForKeyOrRow(const ListEditor& e) {
  while (!input::key_waiting()) {
    input::idle();
    if (!buttondown()) continue;
    // The position is taken at the press, before the wait for the release, so dragging away does
    // not change the row.
    const int x = getmousex(), y = getmousey();
    while (buttondown()) input::idle();
    int row = -1;
    if (e.hx1 < x && x < e.hx2) {
      // With top 121 a click at y 150 gives 29 / 14 = row 2. Clicks above or below the rows are
      // pulled to row 0 or maxrow, which may lie past the last listed row.
      row = (y - e.top) / kRowHeight;
      if (row > e.maxrow) row = e.maxrow;
      if (row < 0) row = 0;
    }
    buttonreleased(0);
    buttonreleased(1);
    if (row >= 0) return row;
  }
  return -1;
}

}  // namespace

void RunListEditor(const ListEditor& e) {
  int n = 0;
  for (;;) {
    Highlight(e, n);
    const int clicked = WaitForKeyOrRow(e);
    // Reversing the same box again takes the bar off, so n must not change between the two calls.
    Highlight(e, n);
    if (clicked >= 0) {
      n = clicked;  // a click only moves the highlight
      continue;
    }
    const int key = input::read_key();
    const int count = e.count();
    if (key == keys::kEnter) {
      n = e.edit(n);
      e.draw_list();
    } else if (key == keys::kEscape) {
      return;
    } else if (key == 0) {
      switch (input::read_key()) {
        case keys::kHome:
          n = 0;
          break;
        case keys::kUp:
          n = n == 0 ? count - 1 : n - 1;
          break;
        case keys::kDown:
          n = n >= count - 1 ? 0 : n + 1;
          break;
        case keys::kEnd:
          n = count - 1;
          break;
        case keys::kF12:
          InternalScope(e.scope);
          break;
        default:
          break;
      }
      if (n < 0) n = 0;  // an empty list keeps row 0
    }
  }
}

int EditNumber(int& value, int width, int x, int y) {
  char textbuf[16];
  std::snprintf(textbuf, sizeof textbuf, "%*d", width, value);
  // The mask follows the printed text, not width, so a value with more digits than width still has
  // a mask character for each digit.
  const std::string mask(std::strlen(textbuf), '9');
  // Hidden once for all the calls: the pointer is shown once afterwards.
  hidemouse();
  text::set_face(0);
  text::set_color(4, 15);
  int key;
  do {
    key = fieldentry(textbuf, mask.c_str(), x, y, '|', '_');
  } while (key != keys::kEnter && key != keys::kEscape && key != keys::kUp && key != keys::kDown);
  text::set_color(15, 4);
  text::put_string(std::string(mask.size(), ' '), x, y);
  text::put_string(textbuf, x, y);
  showmouse();
  if (key == keys::kEnter) {
    const int typed = std::atoi(textbuf);
    if (typed != value) {
      value = typed;
      if (teamchanged == 0) teamchanged = 1;
    }
  }
  return key;
}

// With 12 rows, Up from row 0 arrives as -1 and gives 11; Down from row 11 arrives as 12 and gives
// 0.
int RowAfterEdit(int row, int key, int count) {
  if (count <= 0) return 0;
  if (key == keys::kUp && row < 0) return count - 1;
  if (key == keys::kDown && row >= count) return 0;
  return row;
}

int RowOfField(int f, int per_row, int count) {
  if (f < 0) return count > 0 ? count - 1 : 0;
  return f / per_row;
}

void BoxText(const char* s, int x, int y) {
  text::set_face(0);
  text::set_color(14, 4);
  text::put_string(s, x, y);
}

void BoxTextCentred(const char* s, int y) {
  BoxText(s, 320 - text::string_width(s) / 2, y);
}

void DrawListBox(const RedBox& b) {
  screen::set_fill_style(screen::kFillSolid, 4, false);
  screen::rect(b.x1, b.y1, b.x2, b.y2, screen::RectMode::Filled);
  screen::set_color(15);
  screen::rect(b.x1, b.y1, b.x2, b.y2, screen::RectMode::Outline);
  screen::rect(b.x1 + 2, b.y1 + 2, b.x2 - 2, b.list_bottom, screen::RectMode::Outline);
  screen::rect(b.x1 + 2, b.y1 + 18, b.x2 - 2, b.y2 - 2, screen::RectMode::Outline);
}

void ClearBand(const RedBox& b) {
  hidemouse();
  screen::set_fill_style(screen::kFillSolid, 4, false);
  // Starting one pixel below list_bottom and 3 pixels inside the box keeps the white outlines.
  screen::rect(b.x1 + 3, b.list_bottom + 1, b.x2 - 3, b.y2 - 3, screen::RectMode::Filled);
  showmouse();
}
