// The alert: a message box that waits for one of its buttons, and the
// button feedback it shares with the other boxes.
#pragma once

// lines: string pointers ended by a pointer to an empty string.
// buttons: labels separated by "|" ("Yes|No"). x, y: top-left corner, 0 centres.
// Returns the 0-based chosen button (never -1). Trace box-open / box-close.
int alert(int x, int y, const char* const* lines, const char* title, const char* buttons);
// Inside the toolkit: alert() with the kind the trace reports ("alert",
// "dialog").
int run_alert(const char* kind, int x, int y, const char* const* lines, const char* title,
              const char* buttons);

// Follows a held mouse button over the rectangle; 1 when released inside.
int blinkbutton(int x1, int y1, int x2, int y2);
int _blinkbutton(int n);  // blinkbutton on button n of the newest level
// Toggles a dashed rectangle one pixel outside the given one (XOR).
void dashbox(int x1, int y1, int x2, int y2);
