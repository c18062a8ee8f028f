// Drawing helpers for the data tool's pictures, on top of the screen layer:
// everything is painted on the 640x480 framebuffer in the standard palette
// and cut out as a picture.
#pragma once
#include <string_view>

#include "platform/pcx.h"
#include "platform/text.h"
#include "tools/zyrdata/layout.h"

namespace zyrdata {

// Colours of the standard palette.
enum Colour {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15
};

// Clears the screen and puts the standard palette in force.
void begin_picture(int background);
// The screen rectangle as a picture in the standard palette.
pcx::Image capture(int x1, int y1, int x2, int y2);

void fill(int x1, int y1, int x2, int y2, int colour);
void fill(const Rect& r, int colour);
void halftone(int x1, int y1, int x2, int y2, int colour);  // transparent
void hline(int x1, int x2, int y, int colour);
void vline(int x, int y1, int y2, int colour);
void outline(const Rect& r, int colour);
void draw_line(int x1, int y1, int x2, int y2, int colour);
// A 3-D edge `depth` pixels wide just inside r: light on the top and left,
// dark on the bottom and right when raised, the other way when sunken.
void bevel(const Rect& r, bool raised, int depth = 1, int light = kWhite, int dark = kDarkGrey);
Rect grow(const Rect& r, int by);
// A filled ellipse centred on (cx, cy).
void ellipse(int cx, int cy, int rx, int ry, int colour);
void polygon(std::initializer_list<int> xy, int colour);

// Fonts of the library, by entry name ("EFONT.SYS", "PIOFNT.SYS", ...).
const text::Font& font(std::string_view name);
// Text without background, top-left at (x, y) or centred on cx.
void write(const text::Font& f, std::string_view s, int x, int y, int colour);
void write_centred(const text::Font& f, std::string_view s, int cx, int y, int colour);
// Centred text with a one-pixel drop shadow below right.
void write_shadowed(const text::Font& f, std::string_view s, int cx, int y, int colour, int shadow);
int text_width(const text::Font& f, std::string_view s);

}  // namespace zyrdata
