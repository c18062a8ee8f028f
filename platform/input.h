// The keyboard as the BIOS gave it and the mouse as its driver gave it.
// Every poll pumps the backend (window events or the next script command).
#pragma once

namespace input {

// Keyboard queue: a read returns an ASCII code, or 0 and then the scan code of
// an extended key (platform/keys.h names them).
bool key_waiting();  // kbhit
int read_key();      // getch: blocks (idle) until a byte is available
// The program waits for the user: every blocking input loop calls this once
// a pass (a key check or a button poll that it repeats with nothing else to
// do, a drag followed until the button is up). Only here does a script
// command apply, and only here is a close request answered.
void idle();
void push_key(int code);  // ungetch: the next read returns it first (so
                          // two pushes come back last pushed first)
void flush_keys();
// BIOS shift flags: bit 2 Ctrl, bit 3 Alt (bits 0/1 right/left Shift).
constexpr int kShiftCtrl = 0x04;
constexpr int kShiftAlt = 0x08;
int shift_flags();

// Mouse driver (function numbers of the classic driver in brackets).
// The pointer is visible while the show/hide counter is 0: reset sets it to
// -1 (hidden), show raises it (never above 0), hide lowers it.
// (0) -1 when a driver is present, else 0. Both backends always have one.
// Reset hides the pointer, centres it (320, 240), sets the full-screen range
// and clears buttons and release counts.
int mouse_reset();
void mouse_show();  // (1)
void mouse_hide();  // (2)
bool mouse_visible();
void mouse_set_range(int x1, int y1, int x2, int y2);  // (7, 8) pointer kept inside
// (3) position and buttons: bit 0 left, 1 right, 2 middle.
int mouse_buttons();
int mouse_x();
int mouse_y();
// (6) releases of button b (0 left, 1 right) since the last call for b.
int mouse_released(int b);
// Beyond the classic driver (a window's mouse has them; a script does not):
// wheel notches since the last call, positive away from the user; whether
// the latest press of the left button was the second of a double-click.
int mouse_wheel();
bool mouse_double_click();

// Backend side: what the window or the script feeds in.
void feed_key(int code);       // one byte into the queue
void feed_extended(int scan);  // 0 then scan
void feed_shift_flags(int flags);
void feed_mouse_move(int x, int y);  // clamped to the range
void feed_mouse_button(int b, bool down);
void feed_mouse_wheel(int notches);
void feed_mouse_clicks(int clicks);  // of the left press just fed: 2 = a double-click
int mouse_range(int which);          // 0..3 = x1, y1, x2, y2
// Reads that do not poll (for the platform and backends themselves).
bool key_queued();
int mouse_peek_x();
int mouse_peek_y();

}  // namespace input
