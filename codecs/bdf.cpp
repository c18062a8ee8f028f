// BDF (Glyph Bitmap Distribution Format 2.1) reader. Every glyph is placed in
// a cell of the font's ascent + descent rows with its baseline at row ascent;
// ink outside the cell is cut off. Anything that does not add up (sizes out of
// range, bitmap rows missing or short, a glyph count that lies, a file cut
// short) rejects the whole font: a damaged library never yields half a font.
#include "codecs/bdf.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

namespace text {
namespace {

constexpr int kMaxCell = 256;  // rows or columns of a cell, and of a BBX
constexpr int kBad = -2;

// Hex digit values by byte; -1 for anything else.
constexpr std::array<int8_t, 256> kHex = [] {
  std::array<int8_t, 256> t{};
  t.fill(-1);
  for (int i = 0; i < 10; ++i) t['0' + i] = static_cast<int8_t>(i);
  for (int i = 0; i < 6; ++i) t['a' + i] = t['A' + i] = static_cast<int8_t>(10 + i);
  return t;
}();

// The lines of the data, each split into words at blanks (space, tab, CR);
// the words past kWords are not kept.
class Lines {
 public:
  Lines(const uint8_t* data, size_t size)
      : begin_(reinterpret_cast<const char*>(data)), at_(begin_), end_(at_ + size) {}

  // Where the next line begins, from the start of the data.
  long offset() const { return at_ - begin_; }

  // The next line's words (its first found now, the rest when asked for);
  // false at the end of the data.
  bool next() {
    if (at_ == end_) return false;
    const char* s = at_;
    const char* nl = static_cast<const char*>(std::memchr(s, '\n', static_cast<size_t>(end_ - s)));
    line_end_ = nl ? nl : end_;
    at_ = nl ? nl + 1 : end_;
    count_ = 0;
    rest_ = s;
    split(1);
    return true;
  }

  // The next line when it holds one word of hex digits and nothing else but
  // blanks: that word, in `row`. False otherwise (the line is used up all the
  // same, as next() would), and at the end of the data.
  bool hex_row(std::string_view& row) {
    if (at_ == end_) return false;
    const char* s = at_;
    while (s < end_ && blank(*s)) ++s;
    const char* w = s;
    while (s < end_ && kHex[static_cast<uint8_t>(*s)] >= 0) ++s;
    row = std::string_view(w, static_cast<size_t>(s - w));
    while (s < end_ && blank(*s)) ++s;
    if (s < end_ && *s != '\n') {
      next();
      return false;
    }
    at_ = s < end_ ? s + 1 : end_;
    count_ = 0;
    rest_ = line_end_ = s;
    return !row.empty();
  }

  int count() const {
    split(kWords);
    return count_;
  }
  std::string_view word(int i) const {
    split(i + 1);
    return i < count_ ? words_[i] : std::string_view();
  }
  bool is(std::string_view keyword) const { return count_ > 0 && words_[0] == keyword; }

  // Word i as an integer in [lo, hi].
  bool number(int i, int lo, int hi, int& out) const {
    const std::string_view w = word(i);
    int v = 0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty() || ec != std::errc() || end != w.data() + w.size() || v < lo || v > hi)
      return false;
    out = v;
    return true;
  }

 private:
  static constexpr int kWords = 6;
  static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

  // The words of the line up to the n-th (at most kWords) found.
  void split(int n) const {
    n = std::min(n, kWords);
    const char* s = rest_;
    while (count_ < n) {
      while (s < line_end_ && blank(*s)) ++s;
      if (s == line_end_) break;
      const char* w = s;
      while (s < line_end_ && !blank(*s)) ++s;
      words_[count_++] = std::string_view(w, static_cast<size_t>(s - w));
    }
    rest_ = s;
  }

  const char* begin_;
  const char* at_;
  const char* end_;
  // The line last read: where its words not yet found begin, and its end.
  mutable const char* rest_ = nullptr;
  const char* line_end_ = nullptr;
  mutable std::string_view words_[kWords];
  mutable int count_ = 0;
};

int hex_digit(char c) {
  return kHex[static_cast<uint8_t>(c)];
}

// Byte j of kCells[b] is bit j of b: eight cells of a row mask.
static_assert(std::endian::native == std::endian::little);
constexpr auto kCells = [] {
  std::array<uint64_t, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int j = 0; j < 8; ++j) t[b] |= uint64_t((b >> j) & 1) << (8 * j);
  return t;
}();

// The ink of one bitmap row (hex digits, checked) as bits of cells
// 0..advance-1, advance at most kMaskCells: bit x is cell x, column c of the
// bitmap lands in cell bx + c.
uint64_t row_mask(std::string_view row, int bw, int bx, int advance) {
  // A digit's four columns, leftmost first, as bits 0..3.
  static constexpr uint8_t kColumns[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
  uint64_t m = 0;
  for (int c = 0; c < bw && bx + c < advance; c += 4) {
    const int x = bx + c;
    if (x <= -4) continue;
    uint64_t bits = kColumns[hex_digit(row[c / 4])];
    if (bw - c < 4) bits &= (uint64_t{1} << (bw - c)) - 1;
    m |= x >= 0 ? bits << x : bits >> -x;
  }
  return m & ((uint64_t{1} << advance) - 1);
}

struct Header {
  int bbox_w = 0, bbox_h = 0, bbox_x = 0, bbox_y = 0;
  int ascent = -1, descent = -1;
  int chars = -1;
  int bold_extra = 1;
};

// Lines up to and including CHARS.
bool read_header(Lines& in, Header& h) {
  if (!in.next() || !in.is("STARTFONT")) return false;
  bool bbox = false;
  while (in.next()) {
    if (in.is("FONTBOUNDINGBOX")) {
      bbox = in.number(1, 0, kMaxCell, h.bbox_w) && in.number(2, 1, kMaxCell, h.bbox_h) &&
             in.number(3, -kMaxCell, kMaxCell, h.bbox_x) &&
             in.number(4, -kMaxCell, kMaxCell, h.bbox_y);
      if (!bbox) return false;
    } else if (in.is("FONT_ASCENT")) {
      if (!in.number(1, 0, kMaxCell, h.ascent)) return false;
    } else if (in.is("FONT_DESCENT")) {
      if (!in.number(1, 0, kMaxCell, h.descent)) return false;
    } else if (in.is("BOLD_EXTRA_WIDTH")) {
      if (!in.number(1, 0, 1, h.bold_extra)) return false;
    } else if (in.is("CHARS")) {
      if (!bbox || !in.number(1, 0, 65536, h.chars)) return false;
      if (h.ascent < 0) h.ascent = std::max(0, h.bbox_h + h.bbox_y);
      if (h.descent < 0) h.descent = std::max(0, -h.bbox_y);
      const int height = h.ascent + h.descent;
      return height > 0 && height <= kMaxCell;
    } else if (in.is("STARTCHAR") || in.is("ENDFONT")) {
      return false;
    }
  }
  return false;
}

// One glyph, from the line after STARTCHAR through ENDCHAR.
// Room for a glyph's cells, all blank.
void size_cells(const Glyph& g, int height) {
  g.on.assign(static_cast<size_t>(g.width) * height, 0);
  if (g.width <= kMaskCells) g.rows.assign(static_cast<size_t>(height), 0);
}

// A bitmap's bh rows of bw columns placed at bx and cell row top: each row
// checked and, with g (its cells sized), its ink set in g's cells.
bool read_rows(Lines& in, const Glyph* g, int height, int bw, int bh, int bx, int top) {
  const size_t digits = static_cast<size_t>((bw + 7) / 8) * 2;
  const int advance = g ? g->width : 0;
  for (int r = 0; r < bh; ++r) {
    // One word of hex digits, at least enough of them for bw columns.
    std::string_view row;
    if (!in.hex_row(row) || row.size() < digits) return false;
    const int y = top + r;
    if (!g || y < 0 || y >= height) continue;
    uint8_t* cells = g->on.data() + static_cast<size_t>(y) * advance;
    if (advance <= kMaskCells) {
      const uint64_t m = row_mask(row, bw, bx, advance);
      g->rows[y] = m;
      for (int x = 0; x < advance; x += 8) {
        const uint64_t eight = kCells[(m >> x) & 0xFF];
        std::memcpy(cells + x, &eight, static_cast<size_t>(std::min(8, advance - x)));
      }
      continue;
    }
    for (int c = 0; c < bw; c += 4) {
      const int nibble = hex_digit(row[c / 4]);
      for (int k = 0; nibble != 0 && k < 4 && c + k < bw; ++k) {
        const int x = bx + c + k;
        if (((nibble >> (3 - k)) & 1) && x >= 0 && x < advance) cells[x] = 1;
      }
    }
  }
  return true;
}

// One glyph, from the line after STARTCHAR through ENDCHAR; with `later`,
// its rows are checked and its cells left to be made.
bool read_glyph(Lines& in, const Header& h, int height, bool later, Font& font) {
  int encoding = -2, advance = h.bbox_w;
  int bw = -1, bh = 0, bx = 0, by = 0;
  while (true) {
    if (!in.next()) return false;
    if (in.is("ENCODING")) {
      if (!in.number(1, -1, 0x10FFFF, encoding)) return false;
    } else if (in.is("DWIDTH")) {
      if (!in.number(1, 0, kMaxCell, advance)) return false;
    } else if (in.is("BBX")) {
      if (!in.number(1, 0, kMaxCell, bw) || !in.number(2, 0, kMaxCell, bh) ||
          !in.number(3, -kMaxCell, kMaxCell, bx) || !in.number(4, -kMaxCell, kMaxCell, by))
        return false;
    } else if (in.is("BITMAP")) {
      break;
    } else if (in.is("ENDCHAR") || in.is("STARTCHAR") || in.is("ENDFONT")) {
      return false;
    }
  }
  if (encoding == -2 || bw < 0) return false;
  const bool keep = encoding >= 0 && encoding < 256;
  const int top = h.ascent - (bh + by);  // cell row of the bitmap's first row
  Glyph g;
  g.width = keep ? advance : 0;
  if (keep && later) {
    g.pending = in.offset();
    g.bw = bw, g.bh = bh, g.bx = bx, g.top = top;
  } else if (keep) {
    size_cells(g, height);
  }
  if (!read_rows(in, keep && !later ? &g : nullptr, height, bw, bh, bx, top)) return false;
  if (!in.next() || !in.is("ENDCHAR")) return false;
  if (keep) font.glyphs[encoding] = std::move(g);
  return true;
}

// The font in data; with `later`, its glyphs' cells are made from `source`
// (the same bytes) when asked for.
int parse(const uint8_t* data, size_t size, bool later, Font& out,
          std::shared_ptr<const std::vector<uint8_t>> source = nullptr) {
  if (data == nullptr) return kBad;
  Lines in(data, size);
  Header h;
  if (!read_header(in, h)) return kBad;
  Font font;
  font.height = h.ascent + h.descent;
  font.bold_extra = h.bold_extra;
  int glyphs = 0;
  while (in.next()) {
    if (in.is("STARTCHAR")) {
      if (glyphs == h.chars || !read_glyph(in, h, font.height, later, font)) return kBad;
      ++glyphs;
    } else if (in.is("ENDFONT")) {
      if (glyphs != h.chars) return kBad;
      bool any = false;
      for (const Glyph& g : font.glyphs) any = any || g.width > 0;
      if (!any) return kBad;
      font.source = std::move(source);
      out = std::move(font);
      return 0;
    }
  }
  return kBad;  // no ENDFONT: cut short
}

}  // namespace

int parse_bdf(const uint8_t* data, size_t size, Font& out) {
  return parse(data, size, false, out);
}

int parse_bdf(std::shared_ptr<const std::vector<uint8_t>> bytes, Font& out) {
  if (!bytes) return kBad;
  const uint8_t* data = bytes->data();
  const size_t size = bytes->size();
  return parse(data, size, true, out, std::move(bytes));
}

int load(const library::Library& lib, const std::string& name, Font& out) {
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  if (library::read(lib, name, *bytes) != 0) return -1;
  return parse_bdf(std::move(bytes), out);
}

const Glyph& glyph(const Font& font, unsigned char c) {
  const Glyph& g = font.glyphs[c];
  if (g.pending < 0 || !font.source) return g;
  // Checked when the font was read: the rows are there and sound.
  const std::vector<uint8_t>& bytes = *font.source;
  Lines in(bytes.data() + g.pending, bytes.size() - static_cast<size_t>(g.pending));
  size_cells(g, font.height);
  read_rows(in, &g, font.height, g.bw, g.bh, g.bx, g.top);
  g.pending = -1;
  return g;
}

}  // namespace text
