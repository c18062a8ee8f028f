// The host globals and the fatal path, the same for both programs.
#include "ui/host.h"

#include "platform/screen.h"
#include "platform/trace.h"
#include "ui/boxes.h"
#include "ui/terminal_notes.h"

namespace {
char line_buffer[kLineBytes];
char work_buffer[kLineBytes];
}  // namespace

int mousepresent = 0;
int noisy = 0;
// The corners are inclusive: 639 and 479 are the last column and row of a 640 by 480 screen.
int mw[4] = {0, 0, 639, 479};
int BUFTYPE = 0;
text::Font alertfont;
library::Library gxlib;
char* buf = line_buffer;
char* workbuf = work_buffer;
int disptype = 7;
int scrwidth = 639;
int scrheight = 479;
int graphics = 0;
uint8_t defpal[48] = {};
int exit_status = 0;

void errorexit(const char* text) {
  // The trace and the note come before any drawing, so the reason is recorded even if the alert
  // cannot be shown.
  trace::event("fatal", {{"text", text}});
  note_fatal(text);
  exit_status = 1;
  if (graphics) {
    screen::set_palette(defpal);
    ShowAlert({text}, "FATAL ERROR", "General Manager");
  }
  terminate();
}
