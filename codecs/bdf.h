// Bitmap fonts (BDF): the glyphs of a font as cells of ink.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codecs/library.h"

namespace text {

struct Glyph {
  int width = 0;  // advance in pixels
  // width * height cells, 1 = ink, in the font's cell.
  mutable std::vector<uint8_t> on;
  // The same ink a row at a time, bit c = cell c; empty when the glyph is
  // wider than kMaskCells.
  mutable std::vector<uint64_t> rows;
  // A glyph whose cells are still to be made (a font from load, or from the
  // bytes given to parse_bdf's second form): where its bitmap rows begin in
  // the font's bytes, and its BBX. -1 once its cells are made.
  mutable long pending = -1;
  int bw = 0, bh = 0, bx = 0, top = 0;
};
constexpr int kMaskCells = 63;  // one bit to spare for the bold copy

struct Font {
  int height = 0;      // cell height
  int bold_extra = 1;  // pixels bold adds to a character (BDF property BOLD_EXTRA_WIDTH, 0 or 1)
  Glyph glyphs[256];   // by code; missing codes have width 0
  // The bytes the pending glyphs' cells are made from.
  std::shared_ptr<const library::Bytes> source;
  bool loaded() const { return height > 0; }
};

// 0 on success; -2 when the bytes are not a sound BDF (load: -1 when the
// entry is missing). On failure `out` is left as it was. Codes 0..255 are
// kept, each glyph placed on the baseline of a cell of ascent + descent rows.
int parse_bdf(const uint8_t* data, size_t size, Font& out);
// The same, every glyph checked but its cells made when first asked for
// (glyph()), from the bytes the font keeps. load reads fonts so.
int parse_bdf(std::shared_ptr<const library::Bytes> bytes, Font& out);
int load(const library::Library& lib, const std::string& name, Font& out);

// The glyph of code c with its cells made.
const Glyph& glyph(const Font& font, unsigned char c);

}  // namespace text
