// The team editor's side of the toolkit contract: its profile, the orderly
// exit and the two drawing routines.
#include "ui/host.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/dos.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "teamedit/save.h"
#include "teamedit/state.h"
#include "ui/message.h"
#include "ui/mouse.h"
#include "ui/terminal_notes.h"

const HostProfile host_profile = kTeamEditorProfile;

// Does not return: every path runs down to std::exit. Outside graphics mode the off-screen buffers
// are left alone, and pit_screen is destroyed only when useXMS is set.
void terminate() {
  if (graphics) {
    vbuffer::destroy(hat_screen);
    vbuffer::destroy(bat_screen);
    if (useXMS) vbuffer::destroy(pit_screen);
  }
  save_before_leaving();  // after a fatal error the program ends whatever it gives
  BUFTYPE = 0;
  if (mousepresent) resetmouse();
  library::close(gxlib);
  library::close(photolib);
  platform::set_mode(0);
  if (restartself) {
    dos::exec("ZYRTE.EXE", {});
    platform::set_mode(1);
    restartself = 0;
  }
  if (rungm) {
    // No result is tested here: coming back from this exec is itself taken as the failure. errno
    // is read at once, before a later call can change it.
    dos::exec("ZYRGM.EXE", {"RELOAD"});
    note_gm_failure(errno);
    exit_status = 1;
    platform::set_mode(1);
    screen::clear(0);  // the return to graphics mode leaves a cleared screen
    dialog("Can't execute ZYRGM.EXE.");
    platform::set_mode(0);
  }
  platform::shutdown();
  std::exit(exit_status);
}

// Inverts the rectangle by an exclusive-or fill, so a second call with the same corners restores
// it. The drawing mode goes back to Replace, or later drawing would be inverted too.
void reversebox(int x1, int y1, int x2, int y2) {
  hidemouse();
  screen::set_op(screen::Op::Xor);
  screen::set_fill_style(screen::kFillSolid, 15, false);
  screen::rect(x1, y1, x2, y2, screen::RectMode::Filled);
  showmouse();
  screen::set_op(screen::Op::Replace);
}

// Corners may come in either order; they are swapped because the bevel offsets need x1 and y1 to
// be the smaller ones. The caller's text face is put back at the end, the colours are not.
void drawButton(buttondata* bd) {
  int x1 = bd->x1, y1 = bd->y1, x2 = bd->x2, y2 = bd->y2;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  int face = text::face();
  hidemouse();
  screen::set_fill_style(screen::kFillSolid, 7, false);
  screen::rect(x1, y1, x2, y2, screen::RectMode::Filled);
  screen::set_color(8);
  screen::line(x1, y2, x2, y2);
  screen::line(x1 + 1, y2 - 1, x2, y2 - 1);
  screen::line(x2, y1, x2, y2);
  screen::line(x2 - 1, y1 + 1, x2 - 1, y2);
  screen::line(x2 - 2, y1 + 2, x2 - 2, y2);
  screen::set_color(15);
  const int outer[] = {x1, y2 - 2, x1, y1, x2 - 2, y1};
  const int inner[] = {x1 + 1, y2 - 3, x1 + 1, y1 + 1, x2 - 4, y1 + 1};
  screen::poly(3, outer, false);
  screen::poly(3, inner, false);
  screen::set_color(7);
  screen::line(x1, y1, x1 + 3, y1 + 3);
  screen::line(x1, y2, x1 + 3, y2 - 3);
  screen::line(x2, y2, x2 - 4, y2 - 3);
  text::set_face(text::kFaceBold);
  text::set_color(0, 7);
  const char* label = bd->text ? bd->text : "";
  // Centres the label by its pixel width: from 519 to 629 with a width of 60 it starts at 519 + 55
  // - 30 + 1 = 545.
  text::put_string(label, x1 + (x2 - x1) / 2 - text::string_width(label) / 2 + 1, y1 + 6);
  text::set_face(face);
  showmouse();
}
