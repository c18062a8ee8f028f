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
#include <memory>
#include <string_view>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

  // The next line when it holds one word of hex digits, at least `digits` of
  // them, and nothing else but blanks: that word, in `row`. False otherwise
  // (the line is used up all the same, as next() would), and at the end of
  // the data.
  bool hex_row(size_t digits, std::string_view& row) {
    // The common shape first: exactly `digits` digits, then the line's end.
    const char* s = at_;
    if (hex_rows(1, digits) == 1) {
      row = std::string_view(s, digits);
      return true;
    }
    if (at_ == end_) return false;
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
    return !row.empty() && row.size() >= digits;
  }

  // How many of the next n lines (up to the first that is not) are rows of
  // the common shape, exactly `digits` hex digits and '\n'; those are taken.
  int hex_rows(int n, size_t digits) {
    // Rows of one or two bytes' worth of digits, the most common, are looked
    // at with their digit count fixed.
    switch (digits) {
      case 2:
        return hex_block<2>(n) ? n : hex_rows_of<2>(n);
      case 4:
        return hex_block<4>(n) ? n : hex_rows_of<4>(n);
      case 6:
        return hex_block<6>(n) ? n : hex_rows_of(n, digits);
      default:
        return hex_rows_of(n, digits);
    }
  }

  // For the fast forms of the common lines (below): the line at hand, the end
  // of the data, and taking the line at hand when a fast form has read it,
  // the next line beginning at `next`. A line taken so keeps no words.
  const char* here() const { return at_; }
  const char* end() const { return end_; }
  void taken(const char* next) {
    at_ = next;
    count_ = 0;
    rest_ = line_end_ = next - 1;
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

  // Whether the next n lines are all rows of the common shape, D digits and
  // '\n', looked at sixteen bytes at a time: taken when they are. False too
  // when they are fewer than sixteen bytes, or the vector unit is not there.
  template <size_t D>
  bool hex_block(int n) {
#ifdef __SSE2__
    constexpr size_t kRow = D + 1;
    const size_t size = static_cast<size_t>(n) * kRow;
    if (size < 16 || size > static_cast<size_t>(end_ - at_)) return false;
    // Bit b of kEnds[phase]: byte b of sixteen that begin `phase` bytes into
    // a row is that row's line end.
    static constexpr auto kEnds = [] {
      std::array<unsigned, kRow> t{};
      for (size_t phase = 0; phase < kRow; ++phase)
        for (size_t b = 0; b < 16; ++b)
          if ((phase + b) % kRow == D) t[phase] |= 1u << b;
      return t;
    }();
    const auto sound = [this](size_t at) {
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at_ + at));
      // '0'..'9', and 'a'..'f' once 'A'..'F' are made lower case.
      const __m128i digit = _mm_sub_epi8(c, _mm_set1_epi8('0'));
      const __m128i letter = _mm_sub_epi8(_mm_or_si128(c, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
      const __m128i hex =
          _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit),
                       _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter));
      const unsigned ends =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, _mm_set1_epi8('\n'))));
      const unsigned expected = kEnds[at % kRow];
      return ends == expected &&
             static_cast<unsigned>(_mm_movemask_epi8(hex)) == (~expected & 0xFFFF);
    };
    // Sixteen bytes at a time, the last sixteen overlapping those before.
    for (size_t at = 0; at + 16 < size; at += 16)
      if (!sound(at)) return false;
    if (!sound(size - 16)) return false;
    taken(at_ + size);
    return true;
#else
    (void)n;
    return false;
#endif
  }

  // hex_rows with `digits` fixed (D > 0) or given.
  template <size_t D = 0>
  int hex_rows_of(int n, size_t given = D) {
    const size_t digits = D ? D : given;
    if (digits == 0) return 0;
    const char* p = at_;
    // Rows that have room for their digits and line end.
    const size_t room = static_cast<size_t>(end_ - p) / (digits + 1);
    const int most = static_cast<size_t>(n) < room ? n : static_cast<int>(room);
    int r = 0;
    for (; r < most && p[digits] == '\n'; ++r) {
      int8_t digit = 0;  // negative once a byte is not a digit
      for (size_t i = 0; i < digits; ++i) digit |= kHex[static_cast<uint8_t>(p[i])];
      if (digit < 0) break;
      p += digits + 1;
    }
    if (r > 0) taken(p);
    return r;
  }
  static bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
  }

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

// Byte b with its bits in the other order.
constexpr auto kReversed = [] {
  std::array<uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int j = 0; j < 8; ++j) t[b] |= static_cast<uint8_t>(((b >> j) & 1) << (7 - j));
  return t;
}();

// The ink of one bitmap row (hex digits, checked) as bits of cells
// 0..advance-1, advance at most kMaskCells: bit x is cell x, column c of the
// bitmap lands in cell bx + c.
uint64_t row_mask(std::string_view row, int bw, int bx, int advance) {
  const uint64_t cell_bits = (uint64_t{1} << advance) - 1;
  if (bw <= 64) {
    // Column c as bit c: the row's bytes, each with its bits in the other order.
    uint64_t columns = 0;
    for (int i = 0; i < (bw + 7) / 8; ++i) {
      const int byte = hex_digit(row[2 * i]) << 4 | hex_digit(row[2 * i + 1]);
      columns |= uint64_t{kReversed[byte]} << (8 * i);
    }
    if (bw < 64) columns &= (uint64_t{1} << bw) - 1;
    const uint64_t m = bx >= 0 ? (bx < 64 ? columns << bx : 0) : (bx > -64 ? columns >> -bx : 0);
    return m & cell_bits;
  }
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
  return m & cell_bits;
}

// Fast forms of the lines every glyph has, in the shape they nearly always
// take: the keyword at the start of the line, single spaces, plain integers,
// '\n' at the end. Each reads only a line of exactly its shape, and reads it
// as next() and number() would; any other line (blanks of other kinds, signs,
// long numbers, values out of range, a keyword run on, no line end) is left
// for them, so every line means the same whichever way it is read.

// Where the line at p ends: its '\n', or null when there is none.
const char* line_end(const char* p, const char* end) {
  return static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
}

// The line at p begins with `key` (a literal), then the byte `after`.
template <size_t N>
bool starts(const char* p, const char* end, const char (&key)[N], char after) {
  return static_cast<size_t>(end - p) >= N && std::memcmp(p, key, N - 1) == 0 && p[N - 1] == after;
}

// An integer at p as from_chars reads one, '-' and 1 to 9 digits: the byte
// past it, or null. A tenth digit is left there, where the caller, wanting a
// space or the line's end, turns the line down.
inline const char* integer(const char* p, const char* end, int& out) {
  const bool minus = p < end && *p == '-';
  p += minus;
  const char* const first = p;
  const char* const last = p + std::min<ptrdiff_t>(9, end - p);
  int v = 0;
  while (p < last && static_cast<unsigned char>(*p - '0') < 10) v = v * 10 + (*p++ - '0');
  if (p == first) return nullptr;
  out = minus ? -v : v;
  return p;
}

// The bounds of an integer field.
struct Range {
  int lo, hi;
};

// The line at p: `key`, then n integers each after one space and in its
// range, then '\n' or, with `more`, a space and anything up to the '\n' (the
// words number() does not look at). The values in v, and the next line; null
// when the line is not of that shape (v may then be partly written).
template <size_t N>
const char* numbers_line(const char* p, const char* end, const char (&key)[N], int n,
                         const Range* range, int* v, bool more) {
  if (!starts(p, end, key, ' ')) return nullptr;
  p += N - 1;
  for (int i = 0; i < n; ++i) {
    if (p == end || *p != ' ') return nullptr;
    p = integer(p + 1, end, v[i]);
    if (!p || v[i] < range[i].lo || v[i] > range[i].hi) return nullptr;
  }
  if (p < end && *p == '\n') return p + 1;
  if (!more || p == end || *p != ' ') return nullptr;
  const char* nl = line_end(p, end);
  return nl ? nl + 1 : nullptr;
}

// The line at p when it is `key` then a space and anything up to a '\n': the
// next line, or null.
template <size_t N>
const char* keyword_line(const char* p, const char* end, const char (&key)[N]) {
  if (!starts(p, end, key, ' ')) return nullptr;
  const char* nl = line_end(p + N, end);
  return nl ? nl + 1 : nullptr;
}

// A glyph's lines from STARTCHAR to its bitmap, as read so far.
struct GlyphHead {
  int encoding = -2, advance = 0;
  int bw = -1, bh = 0, bx = 0, by = 0;
};

constexpr Range kEncoding{-1, 0x10FFFF}, kAdvance{0, kMaxCell};
constexpr Range kBbx[4] = {
    {0, kMaxCell}, {0, kMaxCell}, {-kMaxCell, kMaxCell}, {-kMaxCell, kMaxCell}};

// The glyph's lines up to BITMAP while they are of the common shapes: true
// when BITMAP was taken, false at the first line left for the general reader.
bool read_head_fast(Lines& in, GlyphHead& d) {
  const char* const end = in.end();
  while (true) {
    const char* p = in.here();
    const char* next = nullptr;
    if (p == end) return false;
    int v[4];
    switch (*p) {
      case 'E':
        if ((next = numbers_line(p, end, "ENCODING", 1, &kEncoding, v, false))) d.encoding = v[0];
        break;
      case 'S':
        next = keyword_line(p, end, "SWIDTH");
        break;
      case 'D':
        if ((next = numbers_line(p, end, "DWIDTH", 1, &kAdvance, v, true))) d.advance = v[0];
        break;
      case 'B':
        if (starts(p, end, "BITMAP", '\n')) {
          in.taken(p + 7);
          return true;
        }
        if ((next = numbers_line(p, end, "BBX", 4, kBbx, v, false)))
          d.bw = v[0], d.bh = v[1], d.bx = v[2], d.by = v[3];
        break;
    }
    if (!next) return false;
    in.taken(next);
  }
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

// Room for a glyph's cells, all blank.
void size_cells(const Glyph& g, int height) {
  g.on.assign(static_cast<size_t>(g.width) * height, 0);
  if (g.width <= kMaskCells) g.rows.assign(static_cast<size_t>(height), 0);
}

// The digits a bitmap row needs for bw columns: whole bytes of them.
size_t row_digits(int bw) {
  return static_cast<size_t>((bw + 7) / 8) * 2;
}

// A bitmap's bh rows of bw columns, each one word of hex digits, enough of
// them for bw columns: the rows of the common shape at one go, then the rest.
bool check_rows(Lines& in, int bw, int bh) {
  const size_t digits = row_digits(bw);
  std::string_view row;
  for (int r = in.hex_rows(bh, digits); r < bh; ++r)
    if (!in.hex_row(digits, row)) return false;
  return true;
}

// The ink of bitmap row r of g (checked when the font was read) set in its
// cells, sized and blank: g's bh rows of bw columns are placed at bx and cell
// row top.
void set_row(const Glyph& g, int height, int r, std::string_view row) {
  const int advance = g.width, bw = g.bw, bx = g.bx;
  const int y = g.top + r;
  if (y < 0 || y >= height) return;
  uint8_t* cells = g.on.data() + static_cast<size_t>(y) * advance;
  if (advance <= kMaskCells) {
    const uint64_t m = row_mask(row, bw, bx, advance);
    g.rows[y] = m;
    for (int x = 0; x < advance; x += 8) {
      const uint64_t eight = kCells[(m >> x) & 0xFF];
      std::memcpy(cells + x, &eight, static_cast<size_t>(std::min(8, advance - x)));
    }
    return;
  }
  for (int c = 0; c < bw; c += 4) {
    const int nibble = hex_digit(row[c / 4]);
    for (int k = 0; nibble != 0 && k < 4 && c + k < bw; ++k) {
      const int x = bx + c + k;
      if (((nibble >> (3 - k)) & 1) && x >= 0 && x < advance) cells[x] = 1;
    }
  }
}

// A glyph the font keeps, as its lines give it: its advance, and where its
// bitmap rows begin in the font's bytes with its BBX.
struct Kept {
  int width;
  long rows;
  int bw, bh, bx, top;
};

// The glyphs read so far, by code: only those marked `kept` are filled in.
struct KeptGlyphs {
  std::array<bool, 256> kept{};
  std::array<Kept, 256> glyph;
};

// One glyph, from the line after STARTCHAR through ENDCHAR: its lines and
// rows checked, its cells not yet made.
bool read_glyph(Lines& in, const Header& h, KeptGlyphs& font) {
  GlyphHead d;
  d.advance = h.bbox_w;
  if (!read_head_fast(in, d)) {
    while (true) {
      if (!in.next()) return false;
      if (in.is("ENCODING")) {
        if (!in.number(1, kEncoding.lo, kEncoding.hi, d.encoding)) return false;
      } else if (in.is("DWIDTH")) {
        if (!in.number(1, kAdvance.lo, kAdvance.hi, d.advance)) return false;
      } else if (in.is("BBX")) {
        if (!in.number(1, kBbx[0].lo, kBbx[0].hi, d.bw) ||
            !in.number(2, kBbx[1].lo, kBbx[1].hi, d.bh) ||
            !in.number(3, kBbx[2].lo, kBbx[2].hi, d.bx) ||
            !in.number(4, kBbx[3].lo, kBbx[3].hi, d.by))
          return false;
      } else if (in.is("BITMAP")) {
        break;
      } else if (in.is("ENDCHAR") || in.is("STARTCHAR") || in.is("ENDFONT")) {
        return false;
      }
    }
  }
  if (d.encoding == -2 || d.bw < 0) return false;
  const long rows = in.offset();
  if (!check_rows(in, d.bw, d.bh)) return false;
  if (const char* p = in.here(); starts(p, in.end(), "ENDCHAR", '\n'))
    in.taken(p + 8);
  else if (!in.next() || !in.is("ENDCHAR"))
    return false;
  if (d.encoding >= 0 && d.encoding < 256) {
    // The cell row of the bitmap's first row.
    const int top = h.ascent - (d.bh + d.by);
    font.kept[d.encoding] = true;
    font.glyph[d.encoding] = {d.advance, rows, d.bw, d.bh, d.bx, top};
  }
  return true;
}

// Makes the cells of a glyph whose rows begin at g.pending in data (checked
// when the font was read).
void make_cells(const Glyph& g, const uint8_t* data, size_t size, int height) {
  size_cells(g, height);
  const char* rows = reinterpret_cast<const char*>(data) + g.pending;
  const size_t digits = row_digits(g.bw), left = size - static_cast<size_t>(g.pending);
  Lines in(data + g.pending, left);
  if (in.hex_rows(g.bh, digits) == g.bh) {
    // All of the common shape: each row its digits and '\n'.
    for (int r = 0; r < g.bh; ++r)
      set_row(g, height, r, std::string_view(rows + r * (digits + 1), digits));
  } else {
    Lines again(data + g.pending, left);
    std::string_view row;
    for (int r = 0; r < g.bh && again.hex_row(digits, row); ++r) set_row(g, height, r, row);
  }
  g.pending = -1;
}

// The font in data; with `later`, its glyphs' cells are made from `source`
// (the same bytes) when asked for. Every glyph is read and checked before
// anything of `out` changes.
int parse(const uint8_t* data, size_t size, bool later, Font& out,
          std::shared_ptr<const library::Bytes> source = nullptr) {
  if (data == nullptr) return kBad;
  Lines in(data, size);
  Header h;
  if (!read_header(in, h)) return kBad;
  auto glyphs = std::make_unique_for_overwrite<KeptGlyphs>();
  glyphs->kept.fill(false);
  int count = 0;
  while (true) {
    if (const char* next = keyword_line(in.here(), in.end(), "STARTCHAR")) {
      in.taken(next);
    } else if (!in.next()) {
      return kBad;  // no ENDFONT: cut short
    } else if (in.is("ENDFONT")) {
      break;
    } else if (!in.is("STARTCHAR")) {
      continue;
    }
    if (count == h.chars || !read_glyph(in, h, *glyphs)) return kBad;
    ++count;
  }
  if (count != h.chars) return kBad;
  bool any = false;
  for (int c = 0; c < 256; ++c) any = any || (glyphs->kept[c] && glyphs->glyph[c].width > 0);
  if (!any) return kBad;

  out.height = h.ascent + h.descent;
  out.bold_extra = h.bold_extra;
  for (int c = 0; c < 256; ++c) {
    Glyph& g = out.glyphs[c];
    g = Glyph();
    if (!glyphs->kept[c]) continue;
    const Kept& k = glyphs->glyph[c];
    g.width = k.width;
    g.pending = k.rows;
    g.bw = k.bw, g.bh = k.bh, g.bx = k.bx, g.top = k.top;
    if (!later) make_cells(g, data, size, out.height);
  }
  out.source = std::move(source);
  return 0;
}

}  // namespace

int parse_bdf(const uint8_t* data, size_t size, Font& out) {
  return parse(data, size, false, out);
}

int parse_bdf(std::shared_ptr<const library::Bytes> bytes, Font& out) {
  if (!bytes) return kBad;
  const uint8_t* data = bytes->data();
  const size_t size = bytes->size();
  return parse(data, size, true, out, std::move(bytes));
}

int load(const library::Library& lib, const std::string& name, Font& out) {
  auto bytes = std::make_shared<library::Bytes>();
  if (library::read(lib, name, *bytes) != 0) return -1;
  return parse_bdf(std::move(bytes), out);
}

const Glyph& glyph(const Font& font, unsigned char c) {
  const Glyph& g = font.glyphs[c];
  if (g.pending < 0 || !font.source) return g;
  make_cells(g, font.source->data(), font.source->size(), font.height);
  return g;
}

}  // namespace text
