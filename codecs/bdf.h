// Bitmap fonts (BDF): the glyphs of a font as cells of ink.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "codecs/library.h"

namespace text {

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

}  // namespace text
