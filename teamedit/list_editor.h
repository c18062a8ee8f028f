// What the rotation, relief and games-by-position editors share: a red box
// with a highlight bar over a list of players, 14 pixels a row, and number
// fields typed in place.
#pragma once

struct ListEditor {
  int hx1, hx2;       // highlight bar; a click counts strictly between them
  int top;            // y of the top of row 0's bar
  int maxrow;         // a click gives at most this row
  const char* scope;  // InternalScope name for F12
  int (*count)();     // listed rows
  void (*draw_list)();
  int (*edit)(int row);  // edit mode from row; returns the row to highlight
};

// The editor's loop until Esc: the highlight moves with Home, Up, Down, End
// (wrapping over the listed rows) and a click; Enter runs edit mode and
// redraws the list.
void RunListEditor(const ListEditor& e);

// One field of edit mode: the value as text `width` digits wide in red on
// white, entered under a digit mask until Enter, Esc, Up or Down, then shown
// again in white on red. With Enter a changed value is stored and the team
// marked changed. Returns the key: 13, 27, 72 or 80.
int EditNumber(int& value, int width, int x, int y);

// The row to highlight after edit mode ended with `key` on `row` (which may
// lie outside the list): Up past the first row goes to the last listed row,
// Down past the last listed row to the first; any other row stands.
int RowAfterEdit(int row, int key, int count);
// The row of field f, `per_row` fields a row, after edit mode: any of the 15
// rows, listed or not (f wraps only past the last entry); f below 0 (Up on
// the first row) the last listed row.
int RowOfField(int f, int per_row, int count);

// Yellow on red text, at (x, y) or centred on x = 320.
void BoxText(const char* s, int x, int y);
void BoxTextCentred(const char* s, int y);

// The red box: white outlines of the whole box, of the title and list area
// (down to list_bottom) and of the list and instruction band (from 18 pixels
// below the top), which leave a title band, the list and the instructions.
struct RedBox {
  int x1, y1, x2, y2;
  int list_bottom;
};
void DrawListBox(const RedBox& b);
// Fills the instruction band red.
void ClearBand(const RedBox& b);
