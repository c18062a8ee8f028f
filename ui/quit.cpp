// The memory report and the quit confirmation.
#include "ui/quit.h"

#include <cstdio>

#include "platform/input.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/vbuffer.h"
#include "ui/alert.h"
#include "ui/host.h"
#include "ui/message.h"
#include "ui/mouse.h"

int memrpt() {
  char conventional[41], extended[41];
  std::snprintf(conventional, sizeof conventional, "Conventional: %7ld",
                vbuffer::free_bytes(vbuffer::kConventional));
  std::snprintf(extended, sizeof extended, "Extended    : %7ld",
                vbuffer::free_bytes(vbuffer::kExtended));
  if (host_profile.memrpt_report) {
    const char* lines[] = {
        BUFTYPE == vbuffer::kExtended ? "Storage Memory: Extended" : "Storage Memory: Conventional",
        conventional, extended, ""};
    PROPORTIONAL = 1;
    alert(0, 0, lines, "Virtual Buffer Memory Report", "OK");
    return 0;
  }
  char line[41];
  if (BUFTYPE == vbuffer::kConventional)
    std::snprintf(line, sizeof line, "Conventional : %7ld",
                  vbuffer::free_bytes(vbuffer::kConventional));
  else
    std::snprintf(line, sizeof line, "Extended : %7ld", vbuffer::free_bytes(vbuffer::kExtended));
  const char* lines[] = {line, ""};
  alert(0, 0, lines, "Available Memory", "OK");
  return 0;
}

namespace {

// Set while the exit question is up, and for good once the program leaves.
bool asking_to_quit = false;
bool (*leaving_check)() = nullptr;

// A close request interrupts whatever the program was doing at its wait:
// the question's box draws in its own state, and the interrupted drawing
// carries on in the state it had.
void ask_on_close() {
  if (asking_to_quit) return;
  const screen::DrawState drawing = screen::draw_state();
  const text::State lettering = text::state();
  const int proportional = PROPORTIONAL;
  const long timer = _msg_TIMER;
  PROPORTIONAL = 0;
  _msg_TIMER = 0;
  int shown = 0;  // the pointer is shown for the question and hidden again
  for (; mousepresent && !input::mouse_visible() && shown < 64; ++shown) showmouse();
  WantToQuit();
  for (; shown > 0; --shown) hidemouse();
  PROPORTIONAL = proportional;
  _msg_TIMER = timer;
  text::set_state(lettering);
  screen::set_draw_state(drawing);
}

}  // namespace

int WantToQuit() {
  const char* lines[] = {"Are you sure you want", "to exit this program?", ""};
  asking_to_quit = true;
  if (alert(0, 0, lines, "Exit Program", "Yes|No") == 0 && (!leaving_check || leaving_check()))
    terminate();
  asking_to_quit = false;
  return 1;
}

void check_before_leaving(bool (*may_leave)()) {
  leaving_check = may_leave;
}

void exit_question_on_close() {
  platform::set_close_handler(ask_on_close);
}
