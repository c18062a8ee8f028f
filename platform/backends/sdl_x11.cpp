// A window destroyed by another X client ends the program cleanly rather
// than by the default handler's "X Error" and status 1.
#include "platform/backends/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform::sdl {
namespace {

// Our X window, once known, and whether it was destroyed from outside (by
// another client: the error handler has no user data, hence file scope).
::Window own_window = 0;
bool own_window_gone = false;
XErrorHandler previous_x_error_handler = nullptr;

// An error about our own window once it is gone (the requests in flight or
// made before the program ends) is expected and silent; any other error
// goes to the handler before ours.
int on_x_error(::Display* display, XErrorEvent* error) {
  if (own_window != 0 && error->resourceid == own_window &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    own_window_gone = true;
    return 0;
  }
  return previous_x_error_handler ? previous_x_error_handler(display, error) : 0;
}

// Of the raw X events only the destruction of our window is kept: it wakes
// the event wait, and the next drain ends the program.
int watch_x_events(void*, SDL_Event* e) {
  if (e->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* msg = e->syswm.msg;
  if (msg && msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == DestroyNotify &&
      msg->msg.x11.event.xdestroywindow.window == own_window) {
    own_window_gone = true;
    return 1;
  }
  return 0;
}

}  // namespace

// SDL passes errors on to the handler it found and puts that one back
// before it closes its connections, where the errors of the last requests
// come: ours goes first.
void install_x_error_handler() {
  previous_x_error_handler = XSetErrorHandler(on_x_error);
}

void restore_x_error_handler() {
  XSetErrorHandler(previous_x_error_handler);
  own_window = 0;
}

void watch_for_destruction(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  own_window = info.info.x11.window;
  own_window_gone = false;
  SDL_SetEventFilter(watch_x_events, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool window_gone() {
  return own_window_gone;
}

// A window manager names its check window on the root window. Other
// systems always have a compositor.
bool window_manager_present(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  ::Display* x = info.info.x11.display;
  const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool present = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data) == Success &&
                       count == 1;
  if (data) XFree(data);
  return present;
}

}  // namespace platform::sdl
