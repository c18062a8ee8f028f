// Start-up: the display, the mouse, the image library, the fonts, the menus
// and the screen with its menu bar and icon.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "io/file_io.h"
#include "platform/library.h"
#include "platform/pcx.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "platform/vbuffer.h"
#include "statskeep/rldata.h"
#include "ui/message.h"
#include "ui/mouse.h"
#include "ui/out_of_memory.h"
#include "ui/pulldown.h"
#include "ui/quit.h"
#include "ui/terminal_notes.h"
#include "ui/window_icon.h"

namespace {

void load_font(const char* name, text::Font& font, const char* failure) {
  int e = text::load(gxlib, name, font);
  if (e != 0) {
    char text[64];
    std::snprintf(text, sizeof text, failure, e);
    errorexit(text);
  }
}

}  // namespace

void load_fonts() {
  load_font("PIOFNT.SYS", tfont, "txLibFont (PIOFNT) %d");
  load_font("AFONT.SYS", alertfont, "txLibFont (AFONT.SYS) %d");
  load_font("EFONT.SYS", efont, "txLibFont (EFONT.SYS) %d");
  text::set_font(&efont);
}

void formatscreen() {
  hidemouse();
  vbuffer::Buffer back;
  if (vbuffer::create(back, BUFTYPE, 640, 480) != 0) errorexit("No vb (LSK_SCREEN)");
  if (pcx::lib_into_buffer(gxlib, "LSK2.PCX", back) != 0) errorexit("Can't load LSK2.PCX");
  vbuffer::to_screen(back, 0, 0, 0, 0, 639, 479);

  if (pcx::lib_palette(gxlib, "HATS.PCX", pal) == 0) {
    screen::set_palette(pal);
  } else {
    // mended: the display palette goes back first, so that the notice is not
    // drawn on a screen that is still black.
    screen::set_palette(defpal);
    dialog("Can't retrieve palette.(HATS.PCX)");
  }

  mud->MENUBG = 3;
  mud->BARBG = 7;
  mud->KEYCOLOR = 12;
  mud->BARKEYCOLOR = 1;
  screen::set_fill_style(screen::kFillSolid, 7, false);
  screen::rect(0, 0, 639, 22, screen::RectMode::Filled);
  DrawBar();

  vbuffer::Buffer icon;
  if (vbuffer::create(icon, BUFTYPE, 25, 18) != 0) errorexit("No virtual buffer (icon)");
  if (pcx::lib_into_buffer(gxlib, "ZYRICON.PCX", icon) != 0) errorexit("Can't load ZYRICON.PCX");
  vbuffer::to_screen(icon, 0, 0, 2, 2, 26, 19);
  vbuffer::destroy(icon);
  vbuffer::destroy(back);
  showmouse();
}

void program_init() {
  exit_on_out_of_memory();
  BUFTYPE = useXMS ? vbuffer::kExtended : vbuffer::kConventional;

  platform::init("ZYRSK - League Stats Keeper");
  exit_question_on_close();
  platform::set_mode(1);
  graphics = 1;
  screen::clear(0);

  if (resetmouse() == -1) {
    mousepresent = 1;
    showmouse();
  }

  screen::get_palette(defpal);
  std::memset(pal, 0, sizeof pal);
  screen::set_palette(pal);

  // The system's reason goes to the terminal when the file could not be
  // opened at all (the library's -1).
  if (int rc = library::open("RESOURCE.M01", gxlib); rc != 0) {
    if (rc == -1) note_open_failure("RESOURCE.M01", errno);
    errorexit("Can't access image library 1.");
  }
  show_icon_on_window(gxlib);
  load_fonts();
  InitMenus("ZYRSK.DDM");
  formatscreen();
}
