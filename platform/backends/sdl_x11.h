// The window's X11 side (internal to the window backend): a window
// destroyed by another client, the errors about it, and whether a window
// manager runs. On other video systems each is a no-op (or a yes).
#pragma once
#include <SDL.h>

namespace platform::sdl {

// Before SDL opens the display: our X error handler in front of the one
// found. Undone by restore_x_error_handler, after SDL_Quit.
void install_x_error_handler();
void restore_x_error_handler();

// Watches for the destruction of window (by another X client); from then
// on window_gone() is true once it happened.
void watch_for_destruction(SDL_Window* window);
bool window_gone();

// Whether a window manager runs on the window's X display.
bool window_manager_present(SDL_Window* window);

}  // namespace platform::sdl
