// Start and stop the machine: picks the backend (script when ZYR_SCRIPT is
// set, otherwise a window) and owns the graphics/text mode.
#pragma once

#include <string>

namespace platform {

// How the window starts; set by the program before init.
struct Options {
  const char* program = "zyr";  // the name messages on the terminal start with
  int scale = 0;                // window size as a multiple of 640x480; 0 fits the desktop
  bool fullscreen = false;
  bool sound = true;  // false keeps the speaker silent
};
void configure(const Options& options);
const Options& options();

// One line on stderr, "program: " before it.
[[gnu::format(printf, 1, 2)]] void say(const char* format, ...);

void init(const char* window_title);
// The window's icon (the desktop's title bar and task list): width * height
// colour indices through palette, 16 colours of 6-bit values.
void set_window_icon(int width, int height, const unsigned char* indices,
                     const unsigned char palette[48]);
void shutdown();
// 1 graphics (window shown), 0 text (window hidden).
void set_mode(int mode);
int mode();
// Takes pending events into the key queue and mouse state and presents the
// frame if it changed. Called by every poll; cheap when nothing is pending.
void pump();
// The program waits for the user: input::idle, once a pass of every blocking
// input loop. Pumps, then (no key waiting) answers a close request through
// the close handler or lets the backend give the next input.
void idle();
// A close request of the window (the window manager's close button, a
// script's `close`). Ignored while the close handler runs.
void request_close();
// What a close request does; run from idle(), never inside itself.
void set_close_handler(void (*handler)());
// The program's last word before it is ended from outside at a wait for the
// user (an end signal, or its window destroyed by another program): it may
// write a file of its own, but must neither draw nor wait for input. Run at
// most once, before the window closes.
void set_forced_end_handler(void (*handler)());
void run_forced_end_handler();

// The user's home: $HOME when it is an absolute path, else the home of the
// password database ("" when neither says).
std::string home_directory();

}  // namespace platform
