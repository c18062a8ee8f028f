// Bitmap fonts (BDF) and text drawing on the screen.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/library.h"

namespace text {

constexpr int kFaceBold = 0x01;         // drawn twice, one pixel apart; one pixel wider
                                        // unless the font says its bold stays in the cell
constexpr int kFaceTransparent = 0x20;  // background not drawn

struct Glyph {
  int width = 0;            // advance in pixels
  std::vector<uint8_t> on;  // width * height cells, 1 = ink, in the font's cell
  // The same ink a row at a time, bit c = cell c; empty when the glyph is
  // wider than kMaskCells.
  std::vector<uint64_t> rows;
};
constexpr int kMaskCells = 63;  // one bit to spare for the bold copy

struct Font {
  int height = 0;      // cell height
  int bold_extra = 1;  // pixels bold adds to a character (BDF property BOLD_EXTRA_WIDTH, 0 or 1)
  Glyph glyphs[256];   // by code; missing codes have width 0
  bool loaded() const { return height > 0; }
};

// 0 on success; -2 when the bytes are not a sound BDF (load: -1 when the
// entry is missing). On failure `out` is left as it was. Codes 0..255 are
// kept, each glyph placed on the baseline of a cell of ascent + descent rows.
int parse_bdf(const uint8_t* data, size_t size, Font& out);
int load(const library::Library& lib, const std::string& name, Font& out);
// A font compiled into the program, of the alert font's shape, for text
// shown before the game's own fonts are loaded.
const Font& builtin_font();

void set_font(const Font* f);
const Font* font();
void set_color(int fg, int bg);
void set_face(int face);
int face();
// Font, colours and face together, to be put back after interrupting drawing.
struct State {
  const Font* font;
  int fg, bg, face;
};
State state();
void set_state(const State& s);

// Top-left corner at (x, y), in the current font, colours and face. Text is
// always drawn in replace mode, whatever screen::op() says.
void put_string(std::string_view s, int x, int y);
int string_width(std::string_view s);  // in the current font and face
int char_width(unsigned char c);
int char_height();

}  // namespace text
