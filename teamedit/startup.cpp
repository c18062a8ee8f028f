/*
 * Takes the editor from an empty process to its first page: video mode, palette, mouse, resource
 * libraries, fonts, menus, pictures, then the data maps. program_init fixes the order, since later
 * steps read from the library and settings that earlier ones put in place. A missing file or
 * picture ends the program through errorexit, but a missing cap sheet palette only brings a dialog
 * and the default colours. Pictures are decoded at once by LoadPicture, or checked by
 * PreparePicture and held in a list, matched by buffer address, until ShownPicture decodes them.
 */
#include "teamedit/startup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/dos.h"
#include "platform/pcx.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "teamedit/fieldmap.h"
#include "teamedit/menus.h"
#include "teamedit/roster.h"
#include "teamedit/state.h"
#include "teamedit/statmap.h"
#include "ui/host.h"
#include "ui/message.h"
#include "ui/mouse.h"
#include "ui/out_of_memory.h"
#include "ui/pulldown.h"
#include "ui/terminal_notes.h"
#include "ui/window_icon.h"

FILE* OpenFile(const char* name, const char* mode, int code) {
  char fname[80];
  std::snprintf(fname, sizeof fname, "%s", name);
  // A text mode such as "rt" is opened as plain "r", while "rb" passes through unchanged. The
  // message below still shows the mode the caller gave.
  FILE* f = dos::open(fname, mode[1] == 't' ? "r" : mode);
  if (!f) {
    note_open_failure(fname, errno);
    std::snprintf(ebuf, sizeof ebuf, "Can't open '%s:%s:%d'", fname, mode, code);
    errorexit(ebuf);
  }
  return f;
}

std::string CheckedPath(const char* name, const char* mode, int code) {
  // The open is only a test: the handle is closed at once and the caller gets the path.
  std::fclose(OpenFile(name, mode, code));
  return dos::resolve(name);
}

namespace {

// The system's reason goes to the terminal when the file could not be
// opened at all (the library's -1).
void open_library(const char* name, library::Library& lib, const char* fatal) {
  int rc = library::open(name, lib);
  if (rc == 0) return;
  if (rc == -1) note_open_failure(name, errno);
  errorexit(fatal);
}

}  // namespace

void LoadPicture(const char* name, int width, int height, vbuffer::Buffer& b, const char* no_buffer,
                 const char* no_picture) {
  if (vbuffer::create(b, BUFTYPE, width, height) != 0) errorexit(no_buffer);
  if (pcx::lib_into_buffer(gxlib, name, b) != 0) errorexit(no_picture);
}

namespace {

// A picture PreparePicture read and checked, not yet decoded.
struct Waiting {
  // The address identifies the entry, so the buffer must not move or go away while its picture
  // waits.
  vbuffer::Buffer* buffer;
  library::Bytes bytes;
  uint8_t display[screen::kPaletteBytes];
  // Only the pointer is kept, so the text must outlive the wait, as string literals do.
  const char* no_picture;
};

std::vector<Waiting>& waiting() {
  static std::vector<Waiting> pictures;
  return pictures;
}

}  // namespace

void PreparePicture(const char* name, int width, int height, vbuffer::Buffer& b,
                    const char* no_buffer, const char* no_picture) {
  if (vbuffer::create(b, BUFTYPE, width, height) != 0) errorexit(no_buffer);
  Waiting w{&b, {}, {}, no_picture};
  if (library::read(gxlib, name, w.bytes) != 0 || pcx::check(w.bytes.data(), w.bytes.size()) != 0)
    errorexit(no_picture);
  // A copy, because the display palette can change before the picture is decoded: formatscreen
  // prepares TEPIT.PCX before it sets new colours.
  screen::get_palette(w.display);
  // Preparing the same buffer again replaces its entry, so a buffer has at most one picture
  // waiting.
  std::erase_if(waiting(), [&b](const Waiting& p) { return p.buffer == &b; });
  waiting().push_back(std::move(w));
}

vbuffer::Buffer& ShownPicture(vbuffer::Buffer& b) {
  auto& pictures = waiting();
  auto it = std::find_if(pictures.begin(), pictures.end(),
                         [&b](const Waiting& p) { return p.buffer == &b; });
  if (it == pictures.end()) return b;
  // Moved out first, as the erase invalidates the iterator. With the entry gone, later calls
  // return b without decoding again.
  Waiting w = std::move(*it);
  pictures.erase(it);
  vbuffer::clear(b, 0);
  if (pcx::decode_into(w.bytes.data(), w.bytes.size(), w.display, b.px.data(), b.width, b.height) !=
      0)
    errorexit(w.no_picture);
  return b;
}

void load_fonts() {
  struct {
    const char* name;
    text::Font* font;
  } fonts[] = {{"mfont.sys", &mfont},
               {"afont.sys", &alertfont},
               {"EFONT.SYS", &efont},
               {"PIOFNT.SYS", &tfont}};
  // The bound must match the table above. The message counts from 1, so a failure of EFONT.SYS
  // reads "txLibFont (3)" and the status.
  for (int i = 0; i < 4; ++i) {
    int status = text::load(gxlib, fonts[i].name, *fonts[i].font);
    if (status != 0) {
      std::snprintf(ebuf, sizeof ebuf, "txLibFont (%d) %d", i + 1, status);
      errorexit(ebuf);
    }
  }
  text::set_font(&efont);
}

void formatscreen() {
  hidemouse();
  LoadPicture("TEBAT.PCX", 638, 454, bat_screen, "No vb (BP)", "Can't load TEBAT.PCX");
  if (useXMS)
    PreparePicture("TEPIT.PCX", 639, 454, pit_screen, "No vb (PP)", "Can't load TEPIT.PCX");
  // The target corners are inclusive: 0 to 637 and 26 to 479 give the 638 by 454 pixels of the
  // picture.
  vbuffer::to_screen(bat_screen, 0, 0, 0, 26, 637, 479);
  if (pcx::lib_palette(gxlib, "HATS.PCX", pal) == 0) {
    screen::set_palette(pal);
  } else {
    dialog("Can't retrieve palette.(HATS.PCX)");
    screen::set_palette(defpal);
  }
  SetUpMenuBar();
  vbuffer::Buffer icon;
  LoadPicture("ZYRICON.PCX", 25, 18, icon, "No virtual buffer (icon)", "Can't load ZYRICON.PCX");
  vbuffer::to_screen(icon, 0, 0, 2, 2, 26, 19);
  vbuffer::destroy(icon);
  showmouse();
}

void program_init() {
  exit_on_out_of_memory();
  // Has to come before the first picture, as each buffer is created with BUFTYPE.
  if (useXMS) BUFTYPE = vbuffer::kExtended;
  platform::set_mode(1);
  graphics = 1;
  // Saved before the palette is zeroed below; formatscreen falls back on it.
  screen::get_palette(defpal);
  if (resetmouse() == -1) {
    mousepresent = 1;
    showmouse();
  }
  std::memset(pal, 0, sizeof pal);
  // All colours are black from here until formatscreen sets a palette.
  screen::set_palette(pal);
  std::memset(&tfb, 0, sizeof tfb);
  // The icon, fonts and pictures below are read from gxlib, so it is opened ahead of them.
  open_library("RESOURCE.M01", gxlib, "No 'RESOURCE.M01'");
  open_library("RESOURCE.M04", photolib, "No 'RESOURCE.M04'");
  show_icon_on_window(gxlib);
  load_fonts();
  InitMenus("ZYRTE.DDM");
  formatscreen();
  LoadFieldMap();
  std::memset(batfield, 0, sizeof batfield);
  std::memset(pitfield, 0, sizeof pitfield);
  LoadCapMap();
  // Comes after formatscreen, so the palette copied with the cap sheet is not the black one.
  PreparePicture("HATS.PCX", 640, 480, hat_screen, "No vb (hatpage)", "Can't access HATS.PCX");
  LoadStatMap();
}
