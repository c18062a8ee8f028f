// Inside the toolkit: opening and closing a box with the kind and answer the
// trace reports (alert, dialog and prompt build on message's box), its frame
// and the screen it is placed on (message.cpp).
#pragma once
#include <string>

// Opens a box as message() does; false when seven are already open (then
// nothing is drawn and the matching close_box does nothing).
bool open_box(const char* kind, int x, int y, const char* const* lines, const char* title,
              const char* buttons);
// Closes the newest box as removemessage() does; trace box-close answer=.
void close_box(const std::string& answer);

// The raised frame of a box whose rectangle, shadow included, is (x1, y1)-
// (x2, y2): its blue title bar down to row title_bottom and its sunken panel
// of panel_colour from row panel_top to panel_bottom. Leaves the fill style
// at the shadow's half-tone.
void draw_box_frame(int x1, int y1, int x2, int y2, int title_bottom, int panel_top,
                    int panel_bottom, int panel_colour);

// The screen rectangle boxes are centred in and clamped to, by host profile.
struct ScreenFrame {
  int width, height;       // centring
  int last_col, last_row;  // clamping
};
ScreenFrame screen_frame();
