// The font reader as first written (words found with string_view searches,
// a bit at a time), kept as the reference the faster reader is checked
// against: for any bytes, the same result and the same glyphs.
#include "tests/zyrdata/bdf_reference.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

namespace bdf_reference {
namespace {

// Reads a BDF font strictly: one stray line refuses the whole font. parse drives a single Lines
// cursor through the bytes; read_header takes the lines through CHARS, then read_glyph takes each
// glyph from the line after STARTCHAR through ENDCHAR, until ENDFONT. The three share that cursor,
// so each has to stop exactly where the next one starts. The font is built in a local and moved to
// the caller just before success is returned, so a refusal leaves the caller's font as it was.
constexpr int kMaxCell = 256;  // rows or columns of a cell, and of a BBX
constexpr int kBad = -2;

class Lines {
 public:
  Lines(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  // The next line's words; false at the end of the data.
  bool next() {
    if (rest_.empty()) return false;
    // A last line without a newline still counts: find gives npos, substr then takes all that is
    // left, and rest_ becomes empty so that the following call ends.
    const size_t nl = rest_.find('\n');
    std::string_view line = rest_.substr(0, nl);
    rest_ = nl == std::string_view::npos ? std::string_view() : rest_.substr(nl + 1);
    count_ = 0;
    // Words past the sixth are dropped, so count() never exceeds six; the lines read here need
    // five at most.
    while (count_ < kWords) {
      const size_t a = line.find_first_not_of(" \t\r");
      if (a == std::string_view::npos) break;
      line = line.substr(a);
      const size_t b = line.find_first_of(" \t\r");
      words_[count_++] = line.substr(0, b);
      line = b == std::string_view::npos ? std::string_view() : line.substr(b);
    }
    return true;
  }

  int count() const { return count_; }
  std::string_view word(int i) const { return i < count_ ? words_[i] : std::string_view(); }
  bool is(std::string_view keyword) const { return count_ > 0 && words_[0] == keyword; }

  // Word i as an integer in [lo, hi].
  bool number(int i, int lo, int hi, int& out) const {
    const std::string_view w = word(i);
    int v = 0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // from_chars takes no plus sign and stops at the first character that is no digit, so "+65"
    // and "65x" are refused, as is a number too long for int. out is written only on success,
    // which lets callers keep their defaults.
    if (w.empty() || ec != std::errc() || end != w.data() + w.size() || v < lo || v > hi)
      return false;
    out = v;
    return true;
  }

 private:
  static constexpr int kWords = 6;
  std::string_view rest_;
  std::string_view words_[kWords];
  int count_ = 0;
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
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
      // Without its own line the ascent comes from the bounding box: a box 10 high at y -2 gives
      // ascent 8 and descent 2, a cell of 10 rows.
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
bool read_glyph(Lines& in, const Header& h, int height, text::Font& font) {
  // -2 stands for "no ENCODING line yet", because -1 is a value the line may hold.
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
  // A glyph outside 0..255 is still read and checked to its end, so an error in it refuses the
  // font; it is just not stored.
  const bool keep = encoding >= 0 && encoding < 256;
  text::Glyph g;
  if (keep) {
    g.width = advance;
    g.on.assign(static_cast<size_t>(advance) * height, 0);
  }
  // Can be negative: with ascent 8, a bitmap 12 high at y -3 starts at 8 - 9 = -1, and its first
  // row is clipped.
  const int top = h.ascent - (bh + by);  // cell row of the bitmap's first row
  // Rows are padded to whole bytes: 9 columns need 2 bytes, so 4 digits. Longer rows pass, shorter
  // ones do not.
  const size_t digits = static_cast<size_t>((bw + 7) / 8) * 2;
  for (int r = 0; r < bh; ++r) {
    if (!in.next() || in.count() != 1 || in.word(0).size() < digits) return false;
    const std::string_view row = in.word(0);
    for (char c : row)
      if (hex_digit(c) < 0) return false;
    const int y = top + r;
    if (!keep || y < 0 || y >= height) continue;
    for (int c = 0; c < bw; ++c) {
      const int x = bx + c;
      if (x < 0 || x >= advance) continue;
      if ((hex_digit(row[c / 4]) >> (3 - c % 4)) & 1)
        g.on[static_cast<size_t>(y) * advance + x] = 1;
    }
  }
  if (!in.next() || !in.is("ENDCHAR")) return false;
  // Bit x of a row mask is column x, the reverse of the bitmap's leftmost-bit-first order. A glyph
  // too wide for a mask keeps rows empty and has its cells in on alone.
  if (keep && advance <= text::kMaskCells) {
    g.rows.assign(static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < advance; ++x)
        if (g.on[static_cast<size_t>(y) * advance + x]) g.rows[y] |= uint64_t{1} << x;
  }
  if (keep) font.glyphs[encoding] = std::move(g);
  return true;
}

}  // namespace

int parse(const uint8_t* data, size_t size, text::Font& out) {
  if (data == nullptr) return kBad;
  Lines in(data, size);
  Header h;
  if (!read_header(in, h)) return kBad;
  text::Font font;
  font.height = h.ascent + h.descent;
  font.bold_extra = h.bold_extra;
  int glyphs = 0;
  while (in.next()) {
    if (in.is("STARTCHAR")) {
      // The count from CHARS is held both ways: one glyph too many is refused here before it is
      // read, one too few at ENDFONT.
      if (glyphs == h.chars || !read_glyph(in, h, font.height, font)) return kBad;
      ++glyphs;
    } else if (in.is("ENDFONT")) {
      if (glyphs != h.chars) return kBad;
      bool any = false;
      for (const text::Glyph& g : font.glyphs) any = any || g.width > 0;
      if (!any) return kBad;
      out = std::move(font);
      return 0;
    }
  }
  return kBad;  // no ENDFONT: cut short
}

}  // namespace bdf_reference
