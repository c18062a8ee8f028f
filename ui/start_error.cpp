#include "ui/start_error.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/platform.h"
#include "ui/boxes.h"
#include "ui/host.h"
#include "ui/mouse.h"

namespace {

bool set(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

}  // namespace

void end_before_window(const char* window_title, const std::vector<std::string>& lines,
                       int status) {
  // Not under the script backend (a test reads stderr), not without a
  // display (the window could not open either).
  if (!::isatty(STDERR_FILENO) && !set("ZYR_SCRIPT") &&
      (set("DISPLAY") || set("WAYLAND_DISPLAY"))) {
    platform::init(window_title);
    platform::set_mode(1);
    if (resetmouse() == -1) {
      mousepresent = 1;
      showmouse();
    }
    ShowAlert(lines, "ERROR", "OK");
    platform::shutdown();
  }
  std::exit(status);
}
