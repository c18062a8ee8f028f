// Inside the toolkit: opening and closing a box with the kind and answer the
// trace reports (alert, dialog and prompt build on message's box).
#pragma once
#include <string>

// Opens a box as message() does; false when seven are already open (then
// nothing is drawn and the matching close_box does nothing).
bool open_box(const char* kind, int x, int y, const char* const* lines, const char* title,
              const char* buttons);
// Closes the newest box as removemessage() does; trace box-close answer=.
void close_box(const std::string& answer);

// alert() with the kind the trace reports ("alert", "dialog").
int run_alert(const char* kind, int x, int y, const char* const* lines, const char* title,
              const char* buttons);

// The screen rectangle boxes are centred in and clamped to, by host profile.
struct ScreenFrame {
  int width, height;      // centring
  int last_col, last_row;  // clamping
};
ScreenFrame screen_frame();

// Ctrl+Alt+F12 in an alert: the box's texts to the printer.
void message_dump(int x, int y, const char* const* lines, const char* title, const char* buttons);
