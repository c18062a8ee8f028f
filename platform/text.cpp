// Text in the current font, colours and face, drawn straight into the
// framebuffer (text ignores the graphics operation, as the kit's text did).
#include "platform/text.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/screen.h"

namespace text {
namespace {

// Strings are drawn byte by byte: put_string looks up each glyph, moves a pen by advance() and
// hands the cell to put_whole when it lies entirely on the screen, or to fill_cell and ink when it
// needs clipping. Font, colours and face are shared by drawing and measuring, so a measured width
// holds only while the same font and face stay set. The font is kept by pointer and must outlive
// its use here.
const Font* g_font = nullptr;
int g_fg = 15;
int g_bg = 0;
int g_face = 0;

// A glyph 8 wide with a bold_extra of 1 advances 9 in bold; a zero-width glyph stays at 0, which
// put_string skips.
int advance(const Glyph& g) {
  return g.width > 0 ? g.width + (g_face & kFaceBold ? g_font->bold_extra : 0) : 0;
}

void fill_cell(int x, int y, int w, int h) {
  // With x = -3 and w = 8, columns 0 to 4 are filled.
  const int x1 = std::max(x, 0), x2 = std::min(x + w - 1, screen::kWidth - 1);
  if (x1 > x2) return;
  uint8_t* fb = screen::pixels();
  for (int r = std::max(y, 0); r <= std::min(y + h - 1, screen::kHeight - 1); ++r)
    std::fill(fb + r * screen::kWidth + x1, fb + r * screen::kWidth + x2 + 1,
              static_cast<uint8_t>(g_bg));
}

// The glyph's ink at (x, y), and again one pixel to the right when bold,
// never past the character's advance.
void ink(const Glyph& g, int x, int y, int h) {
  uint8_t* fb = screen::pixels();
  const int copies = g_face & kFaceBold ? 2 : 1, w = advance(g);
  // The loops below would read past the end of a shorter bitmap.
  if (g.on.size() < static_cast<size_t>(g.width) * h) return;
  for (int r = 0; r < h; ++r) {
    const int sy = y + r;
    if (sy < 0 || sy >= screen::kHeight) continue;
    const uint8_t* src = g.on.data() + static_cast<size_t>(r) * g.width;
    for (int c = 0; c < g.width; ++c) {
      if (!src[c]) continue;
      for (int k = 0; k < copies && c + k < w; ++k) {
        const int sx = x + c + k;
        if (sx >= 0 && sx < screen::kWidth)
          fb[sy * screen::kWidth + sx] = static_cast<uint8_t>(g_fg);
      }
    }
  }
}

// A glyph wholly on the screen: the cell's rows filled and the ink set a
// row mask at a time.
void put_whole(const Glyph& g, int x, int y, int w, int h) {
  uint8_t* row = screen::pixels() + static_cast<size_t>(y) * screen::kWidth + x;
  const bool bold = g_face & kFaceBold, fill = !(g_face & kFaceTransparent);
  const uint8_t fg = static_cast<uint8_t>(g_fg), bg = static_cast<uint8_t>(g_bg);
  for (int r = 0; r < h; ++r, row += screen::kWidth) {
    if (fill) std::memset(row, bg, static_cast<size_t>(w));
    uint64_t m = g.rows[r];
    // Bit 0 is the leftmost pixel, so the shift adds the bold copy to the right: 0b0101 becomes
    // 0b1111.
    if (bold) m |= m << 1;
    // m & (m - 1) clears the lowest set bit, giving one pass per ink pixel.
    for (; m; m &= m - 1) row[std::countr_zero(m)] = fg;
  }
}

}  // namespace

int load(const library::Library& lib, const std::string& name, Font& out) {
  std::vector<uint8_t> bytes;
  // A failed read returns before out is touched.
  if (library::read(lib, name, bytes) != 0) return -1;
  return parse_bdf(bytes.data(), bytes.size(), out);
}

void set_font(const Font* f) {
  g_font = f;
}
const Font* font() {
  return g_font;
}

void set_color(int fg, int bg) {
  g_fg = fg & 15;
  g_bg = bg & 15;
}

void set_face(int f) {
  g_face = f;
}
State state() {
  return {g_font, g_fg, g_bg, g_face};
}
void set_state(const State& s) {
  g_font = s.font;
  g_fg = s.fg;
  g_bg = s.bg;
  g_face = s.face;
}
int face() {
  return g_face;
}

void put_string(std::string_view s, int x, int y) {
  if (g_font == nullptr || !g_font->loaded()) return;
  const int h = g_font->height;
  if (y >= screen::kHeight || 1LL * y + h <= 0) return;
  long long pen = x;
  for (unsigned char c : s) {
    const Glyph& g = g_font->glyphs[c];
    const int w = advance(g);
    if (w == 0) continue;
    // The pen never moves left, so nothing after this can be visible.
    if (pen >= screen::kWidth) break;
    if (pen + w > 0) {
      const int px = static_cast<int>(pen);
      // put_whole neither clips nor checks the mask count, so both are settled here.
      if (g.rows.size() == static_cast<size_t>(h) && px >= 0 && px + w <= screen::kWidth &&
          y >= 0 && y + h <= screen::kHeight) {
        put_whole(g, px, y, w, h);
      } else {
        if (!(g_face & kFaceTransparent)) fill_cell(px, y, w, h);
        ink(g, px, y, h);
      }
    }
    pen += w;
  }
  screen::touch();
}

int string_width(std::string_view s) {
  int w = 0;
  for (unsigned char c : s) w += char_width(c);
  return w;
}

int char_width(unsigned char c) {
  if (g_font == nullptr) return 0;
  return advance(g_font->glyphs[c]);
}

int char_height() {
  return g_font == nullptr ? 0 : g_font->height;
}

}  // namespace text
