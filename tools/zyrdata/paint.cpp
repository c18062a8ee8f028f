/*
 * Paints on the one shared framebuffer of the screen layer and copies finished rectangles out of
 * it as pictures. A picture starts with begin_picture, which resets the drawing state, then goes
 * through the shape and text helpers, and ends with capture. The helpers set the colour, fill
 * style or font they need on each call, but they rely on begin_picture for the drawing operation
 * and the line style. Parsed fonts stay cached for the whole run.
 */
#include "tools/zyrdata/paint.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "tools/zyrdata/fonts.h"

namespace zyrdata {

// Operation and line style outlast a picture, so they are reset here; a leftover dash pattern or
// thickness would otherwise show in the lines of bevel.
void begin_picture(int background) {
  screen::set_palette(screen::standard_palette());
  screen::set_op(screen::Op::Replace);
  screen::set_line_style(0xFFFF, 1);
  screen::clear(background);
}

// Both corners are inclusive, hence the + 1: columns 0..637 give a width of 638. Rows are copied
// without clipping, so the rectangle must lie within the screen.
pcx::Image capture(int x1, int y1, int x2, int y2) {
  pcx::Image img;
  img.width = x2 - x1 + 1;
  img.height = y2 - y1 + 1;
  img.px.resize(static_cast<size_t>(img.width) * img.height);
  const uint8_t* fb = screen::pixels();
  for (int y = 0; y < img.height; ++y)
    std::memcpy(&img.px[static_cast<size_t>(y) * img.width], fb + (y1 + y) * screen::kWidth + x1,
                static_cast<size_t>(img.width));
  std::memcpy(img.palette, screen::standard_palette(), sizeof img.palette);
  return img;
}

void fill(int x1, int y1, int x2, int y2, int colour) {
  screen::set_fill_style(screen::kFillSolid, colour, false);
  screen::rect(x1, y1, x2, y2, screen::RectMode::Filled);
}

void fill(const Rect& r, int colour) {
  fill(r.x1, r.y1, r.x2, r.y2, colour);
}

void halftone(int x1, int y1, int x2, int y2, int colour) {
  screen::set_fill_style(screen::kFillHalftone, colour, true);
  screen::rect(x1, y1, x2, y2, screen::RectMode::Filled);
}

void hline(int x1, int x2, int y, int colour) {
  screen::set_color(colour);
  screen::line(x1, y, x2, y);
}

void vline(int x, int y1, int y2, int colour) {
  screen::set_color(colour);
  screen::line(x, y1, x, y2);
}

void draw_line(int x1, int y1, int x2, int y2, int colour) {
  screen::set_color(colour);
  screen::line(x1, y1, x2, y2);
}

void outline(const Rect& r, int colour) {
  screen::set_color(colour);
  screen::rect(r.x1, r.y1, r.x2, r.y2, screen::RectMode::Outline);
}

// The bottom line is drawn after the left one and takes the lower left corner; the right line
// starts one row lower, which leaves the upper right corner in the top colour.
void bevel(const Rect& r, bool raised, int depth, int light, int dark) {
  const int top = raised ? light : dark;
  const int bottom = raised ? dark : light;
  for (int i = 0; i < depth; ++i) {
    hline(r.x1 + i, r.x2 - i, r.y1 + i, top);
    vline(r.x1 + i, r.y1 + i, r.y2 - i, top);
    hline(r.x1 + i, r.x2 - i, r.y2 - i, bottom);
    vline(r.x2 - i, r.y1 + i + 1, r.y2 - i, bottom);
  }
}

Rect grow(const Rect& r, int by) {
  return {r.x1 - by, r.y1 - by, r.x2 + by, r.y2 + by};
}

void ellipse(int cx, int cy, int rx, int ry, int colour) {
  // Row by row, so that small ellipses come out round and symmetrical.
  for (int dy = -ry; dy <= ry; ++dy) {
    // The added 0.5 keeps t above zero at the poles and the divisor nonzero when ry is 0.
    const double t = 1.0 - (dy * dy) / (static_cast<double>(ry) * ry + 0.5);
    if (t < 0) continue;
    const int dx = static_cast<int>(std::lround(rx * std::sqrt(t)));
    fill(cx - dx, cy + dy, cx + dx, cy + dy, colour);
  }
}

void polygon(std::initializer_list<int> xy, int colour) {
  std::vector<int> pts(xy);
  screen::set_fill_style(screen::kFillSolid, colour, false);
  screen::poly(static_cast<int>(pts.size() / 2), pts.data(), true);
}

// Each font is parsed on first use. A name without a font file gets a default-constructed Font,
// cached like the others.
const text::Font& font(std::string_view name) {
  static std::map<std::string, std::unique_ptr<text::Font>, std::less<>> fonts;
  auto it = fonts.find(name);
  if (it != fonts.end()) return *it->second;
  auto f = std::make_unique<text::Font>();
  for (const FontFile& file : font_files()) {
    if (name == file.name)
      text::parse_bdf(reinterpret_cast<const uint8_t*>(file.bdf.data()), file.bdf.size(), *f);
  }
  return *fonts.emplace(std::string(name), std::move(f)).first->second;
}

void write(const text::Font& f, std::string_view s, int x, int y, int colour) {
  text::set_font(&f);
  text::set_face(text::kFaceTransparent);
  text::set_color(colour, 0);
  text::put_string(s, x, y);
}

int text_width(const text::Font& f, std::string_view s) {
  text::set_font(&f);
  text::set_face(0);
  return text::string_width(s);
}

// text_width changes the face, but it runs while the arguments are evaluated, before write sets
// the transparent one.
void write_centred(const text::Font& f, std::string_view s, int cx, int y, int colour) {
  write(f, s, cx - text_width(f, s) / 2, y, colour);
}

void write_shadowed(const text::Font& f, std::string_view s, int cx, int y, int colour,
                    int shadow) {
  // The shadow goes first so that the text covers it.
  write_centred(f, s, cx + 1, y + 1, shadow);
  write_centred(f, s, cx, y, colour);
}

}  // namespace zyrdata
