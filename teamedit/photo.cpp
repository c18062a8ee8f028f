#include "teamedit/photo.h"

#include <cstdio>
#include <string>

#include "platform/dos.h"
#include "platform/gif.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/vbuffer.h"
#include "teamedit/roster.h"
#include "teamedit/state.h"
#include "ui/host.h"
#include "ui/message.h"
#include "ui/mouse.h"

namespace {

constexpr int kPhotoWidth = 56;
constexpr int kPhotoHeight = 62;

// Steps common to both sources: the picture moved in by (4, 9) and framed.
void PutPhoto(vbuffer::Buffer& pic, int x, int y) {
  x += 4;
  y += 9;
  vbuffer::to_screen(pic, 0, 0, x + 11, y + 9, x + 66, y + 70);
  vbuffer::destroy(pic);
  screen::set_line_style(0xFFFF, 1);
  screen::set_color(0);
  screen::rect(x + 11, y + 9, x + 66, y + 71, screen::RectMode::Outline);
}

// A picture read by `load` into a fresh buffer, then put in place; there
// must be room for it first.
template <typename Load>
void LoadPhoto(const char* name, int x, int y, Load load) {
  if (vbuffer::free_bytes(BUFTYPE) < long{kPhotoWidth} * kPhotoHeight) errorexit("No vb for pic");
  vbuffer::Buffer pic;
  if (load(pic) != 0) {
    std::snprintf(ebuf, sizeof ebuf, "Can't access %s", name);
    errorexit(ebuf);
  }
  PutPhoto(pic, x, y);
}

}  // namespace

void ShowPhoto(int number, int x, int y) {
  char name[16];
  std::snprintf(name, sizeof name, "PP%06d.GIF", number);
  hidemouse();
  if (library::find(photolib, name) == 0) {
    LoadPhoto(name, x, y, [&](vbuffer::Buffer& pic) {
      return gif::lib_to_buffer(photolib, name, BUFTYPE, pic);
    });
  } else if (std::string path = std::string("PHOTOS\\") + name; dos::exists(path)) {
    LoadPhoto(name, x, y, [&](vbuffer::Buffer& pic) {
      return gif::file_to_buffer(dos::resolve(path), BUFTYPE, pic);
    });
  } else {
    screen::set_fill_style(screen::kFillSolid, 8, false);
    screen::rect(x, y, x + 87, y + 96, screen::RectMode::Filled);
    text::set_font(&efont);
    text::set_color(15, 0);
    text::set_face(text::kFaceTransparent);
    aligntext("No Photo", x + 43, y + 26, 1);
    aligntext("On File", x + 43, y + 56, 1);
    text::set_face(0);
  }
  showmouse();
}
