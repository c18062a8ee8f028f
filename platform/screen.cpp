// The framebuffer and its primitives. Every primitive clips against the screen
// by arithmetic before it loops, so off-screen coordinates of any size cost
// nothing, and bumps the generation once, not per pixel.
#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "codecs/palette.h"

namespace screen {
namespace {

constexpr int kPixels = kWidth * kHeight;
constexpr int kMaxLineWidth = 16;

const uint8_t* const kStandardPalette = palette::kStandard;

uint8_t g_fb[kPixels];
uint8_t g_palette[kPaletteBytes];
bool g_palette_set = false;
uint64_t g_generation = 1;
bool g_dirty = false;  // some pixel written by the primitive in progress

int g_colour = 15;
Op g_op = Op::Replace;
uint16_t g_line_pattern = 0xFFFF;
int g_line_width = 1;
int g_fill_pattern = kFillSolid;
int g_fill_colour = 15;
bool g_fill_transparent = false;

// Marks of the pixels the current stroke already drew, so that a stroke whose
// segments meet or whose thick edges overlap writes every pixel once: an XOR
// outline drawn twice then restores the screen exactly.
uint8_t g_mark[kPixels];
std::vector<int> g_marked;

void commit() {
  if (g_dirty) ++g_generation;
  g_dirty = false;
}

inline void write(uint8_t* p, int c) {
  if (g_op == Op::Xor)
    *p ^= static_cast<uint8_t>(c);
  else
    *p = static_cast<uint8_t>(c);
}

// A horizontal run x1..x2 (x1 <= x2) of row y in the fill style, clipped.
void fill_span(int y, long long x1, long long x2) {
  if (y < 0 || y >= kHeight) return;
  x1 = std::max(x1, 0LL);
  x2 = std::min(x2, static_cast<long long>(kWidth - 1));
  if (x1 > x2) return;
  g_dirty = true;
  const int a = static_cast<int>(x1), n = static_cast<int>(x2 - x1 + 1);
  uint8_t* row = g_fb + y * kWidth;
  const uint8_t c = static_cast<uint8_t>(g_fill_colour);
  if (g_fill_pattern != kFillHalftone) {
    if (g_op == Op::Xor) {
      for (int i = 0; i < n; ++i) row[a + i] ^= c;
    } else {
      std::memset(row + a, c, n);
    }
    return;
  }
  // Half-tone: ink where (x + y) is even; the other pixels are colour 0
  // unless the fill is transparent (and XOR with 0 changes nothing).
  const int first = (a + y) & 1;  // offset of the first ink pixel
  if (g_op == Op::Xor) {
    for (int i = first; i < n; i += 2) row[a + i] ^= c;
  } else if (g_fill_transparent) {
    for (int i = first; i < n; i += 2) row[a + i] = c;
  } else {
    for (int i = 0; i < n; ++i) row[a + i] = ((i + first) & 1) ? 0 : c;
  }
}

// One stroke of the line style: its pattern steps once per pixel along the
// path, drawn or clipped, and carries over from one segment to the next.
class Stroke {
 public:
  ~Stroke() {
    for (int i : g_marked) g_mark[i] = 0;
    g_marked.clear();
    commit();
  }

  // The pixels of the segment from (x1, y1) to (x2, y2), each thickened by
  // extra pixels at (tx, ty) steps; `skip_first` leaves out its first pixel
  // (the end of the previous segment).
  void segment(int x1, int y1, int x2, int y2, bool skip_first, int tx, int ty);

  // A segment thickened across its major axis (down or to the right).
  void segment(int x1, int y1, int x2, int y2, bool skip_first) {
    const bool x_major = std::llabs(1LL * x2 - x1) >= std::llabs(1LL * y2 - y1);
    segment(x1, y1, x2, y2, skip_first, x_major ? 0 : 1, x_major ? 1 : 0);
  }

 private:
  void plot(long long x, long long y, int tx, int ty) {
    for (int k = 0; k < g_line_width; ++k, x += tx, y += ty) {
      if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) continue;
      const int i = static_cast<int>(y) * kWidth + static_cast<int>(x);
      g_dirty = true;
      // A pixel written twice in the same colour is written once: only
      // XOR needs the marks.
      if (g_op != Op::Xor) {
        g_fb[i] = static_cast<uint8_t>(g_colour);
        continue;
      }
      if (g_mark[i]) continue;
      g_mark[i] = 1;
      g_marked.push_back(i);
      g_fb[i] ^= static_cast<uint8_t>(g_colour);
    }
  }

  unsigned phase_ = 0;
};

void Stroke::segment(int x1, int y1, int x2, int y2, bool skip_first, int tx, int ty) {
  const long long dx = 1LL * x2 - x1, dy = 1LL * y2 - y1;
  const long long adx = std::llabs(dx), ady = std::llabs(dy);
  const bool x_major = adx >= ady;
  const long long steps = std::max(adx, ady);
  const long long major = std::max(steps, 1LL), minor = x_major ? ady : adx;
  const int smaj = (x_major ? dx : dy) < 0 ? -1 : 1;
  const int smin = (x_major ? dy : dx) < 0 ? -1 : 1;
  const long long start_major = x_major ? x1 : y1;
  const long long start_minor = x_major ? y1 : x1;
  // Only the steps whose major coordinate can reach the screen are walked.
  const long long margin = kMaxLineWidth;
  const long long limit = (x_major ? kWidth : kHeight) - 1 + margin;
  long long lo, hi;
  if (smaj > 0) {
    lo = -margin - start_major;
    hi = limit - start_major;
  } else {
    lo = start_major - limit;
    hi = start_major + margin;
  }
  lo = std::max(lo, skip_first ? 1LL : 0LL);
  hi = std::min(hi, steps);
  const unsigned base = phase_ - (skip_first ? 1u : 0u);
  if (minor == 0 && g_line_pattern == 0xFFFF && g_op != Op::Xor) {
    // A solid straight line replacing pixels: each of its copies a run.
    const long long tmaj = x_major ? tx : ty, tmin = x_major ? ty : tx;
    for (int k = 0; k < g_line_width && lo <= hi; ++k) {
      long long m1 = start_major + smaj * lo + k * tmaj, m2 = start_major + smaj * hi + k * tmaj;
      if (m1 > m2) std::swap(m1, m2);
      const long long across = start_minor + k * tmin;
      const long long size_major = x_major ? kWidth : kHeight,
                      size_minor = x_major ? kHeight : kWidth;
      m1 = std::max(m1, 0LL);
      m2 = std::min(m2, size_major - 1);
      if (across < 0 || across >= size_minor || m1 > m2) continue;
      g_dirty = true;
      const uint8_t c = static_cast<uint8_t>(g_colour);
      if (x_major) {
        std::memset(g_fb + across * kWidth + m1, c, static_cast<size_t>(m2 - m1 + 1));
      } else {
        for (long long y = m1; y <= m2; ++y) g_fb[y * kWidth + across] = c;
      }
    }
    phase_ = base + static_cast<unsigned>((steps + 1) & 15);
    return;
  }
  constexpr long long kFits = 1LL << 30;  // 2 * i * minor + major stays below 2^62
  for (long long i = lo; i <= hi; ++i) {
    const unsigned bit = (base + static_cast<unsigned>(i)) & 15u;
    if (!((g_line_pattern >> (15 - bit)) & 1)) continue;
    // Nearest pixel to the ideal line: floor(i * minor / major + 1/2), in
    // 64 bits where the product fits (every line on the screen).
    long long off = 0;
    if (minor != 0) {
      if (i <= kFits && minor <= kFits && major <= kFits)
        off = (2 * i * minor + major) / (2 * major);
      else
        off = static_cast<long long>((static_cast<__int128>(2 * i) * minor + major) / (2 * major));
    }
    const long long a = start_major + smaj * i, b = start_minor + smin * off;
    if (x_major)
      plot(a, b, tx, ty);
    else
      plot(b, a, tx, ty);
  }
  phase_ = base + static_cast<unsigned>((steps + 1) & 15);
}

void order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

struct Span {
  long long a, b;
};
std::vector<Span> g_spans;

// The pixels of row y that an edge passes through: where the edge crosses the
// band y - 1/2 .. y + 1/2, rounded towards the middle of that stretch so that
// mirror-image edges give mirror-image pixels.
void edge_run(double xa, double ya, double xb, double yb, int y) {
  if (ya == yb) {
    if (ya == y)
      g_spans.push_back({std::llround(std::min(xa, xb)), std::llround(std::max(xa, xb))});
    return;
  }
  if (ya > yb) {
    std::swap(xa, xb);
    std::swap(ya, yb);
  }
  const double t0 = std::max(y - 0.5, ya), t1 = std::min(y + 0.5, yb);
  if (t0 > t1) return;
  const double slope = (xb - xa) / (yb - ya);
  const double p = xa + (t0 - ya) * slope, q = xa + (t1 - ya) * slope;
  const double lo = std::clamp(std::min(p, q), -2.0, kWidth + 2.0);
  const double hi = std::clamp(std::max(p, q), -2.0, kWidth + 2.0);
  long long a = static_cast<long long>(std::floor(lo + 0.5));
  long long b = static_cast<long long>(std::ceil(hi - 0.5));
  if (a > b) std::swap(a, b);
  g_spans.push_back({a, b});
}

// Even-odd polygon fill that also covers the polygon's edges, so that a
// filled shape includes its outline pixels and every vertex.
void fill_polygon(int n, const int* pts) {
  int miny = pts[1], maxy = pts[1];
  for (int i = 1; i < n; ++i) {
    miny = std::min(miny, pts[2 * i + 1]);
    maxy = std::max(maxy, pts[2 * i + 1]);
  }
  std::vector<double> cross;
  for (int y = std::max(miny, 0); y <= std::min(maxy, kHeight - 1); ++y) {
    g_spans.clear();
    cross.clear();
    for (int i = 0; i < n; ++i) {
      const int j = (i + 1) % n;
      const double xa = pts[2 * i], ya = pts[2 * i + 1];
      const double xb = pts[2 * j], yb = pts[2 * j + 1];
      edge_run(xa, ya, xb, yb, y);
      const double lo = std::min(ya, yb), hi = std::max(ya, yb);
      if (ya != yb && lo <= y && y < hi) cross.push_back(xa + (y - ya) * (xb - xa) / (yb - ya));
    }
    std::sort(cross.begin(), cross.end());
    for (size_t k = 0; k + 1 < cross.size(); k += 2) {
      const double a = std::clamp(cross[k], -2.0, kWidth + 2.0);
      const double b = std::clamp(cross[k + 1], -2.0, kWidth + 2.0);
      const long long ia = static_cast<long long>(std::ceil(a));
      const long long ib = static_cast<long long>(std::floor(b));
      if (ia <= ib) g_spans.push_back({ia, ib});
    }
    std::sort(g_spans.begin(), g_spans.end(),
              [](const Span& l, const Span& r) { return l.a < r.a; });
    // Merged so that no pixel is filled twice (XOR fills stay exact).
    for (size_t k = 0; k < g_spans.size();) {
      long long a = g_spans[k].a, b = g_spans[k].b;
      for (++k; k < g_spans.size() && g_spans[k].a <= b + 1; ++k) b = std::max(b, g_spans[k].b);
      fill_span(y, a, b);
    }
  }
}

}  // namespace

uint8_t* pixels() {
  return g_fb;
}
uint64_t generation() {
  return g_generation;
}
void touch() {
  ++g_generation;
}

const uint8_t* standard_palette() {
  return kStandardPalette;
}

void set_palette(const uint8_t pal[kPaletteBytes]) {
  // The DAC keeps six bits of each value.
  for (int i = 0; i < kPaletteBytes; ++i) g_palette[i] = pal[i] & 0x3F;
  g_palette_set = true;
  touch();
}

void get_palette(uint8_t pal[kPaletteBytes]) {
  std::memcpy(pal, g_palette_set ? g_palette : kStandardPalette, kPaletteBytes);
}

void clear(int colour) {
  std::memset(g_fb, colour & 15, kPixels);
  touch();
}

void set_color(int colour) {
  g_colour = colour & 15;
}
void set_op(Op o) {
  g_op = o;
}
Op op() {
  return g_op;
}

void set_line_style(uint16_t pattern, int width) {
  g_line_pattern = pattern;
  g_line_width = std::clamp(width, 1, kMaxLineWidth);
}

void set_fill_style(int pattern, int colour, bool transparent) {
  g_fill_pattern = pattern;
  g_fill_colour = colour & 15;
  g_fill_transparent = transparent;
}

DrawState draw_state() {
  return {g_colour, g_line_width,   g_fill_pattern,    g_fill_colour,
          g_op,     g_line_pattern, g_fill_transparent};
}

void set_draw_state(const DrawState& s) {
  g_colour = s.colour;
  g_line_width = s.line_width;
  g_fill_pattern = s.fill_pattern;
  g_fill_colour = s.fill_colour;
  g_op = s.op;
  g_line_pattern = s.line_pattern;
  g_fill_transparent = s.fill_transparent;
}

void rect(int x1, int y1, int x2, int y2, RectMode mode) {
  order(x1, x2);
  order(y1, y2);
  if (mode == RectMode::Filled) {
    for (int y = std::max(y1, 0); y <= std::min(y2, kHeight - 1); ++y) fill_span(y, x1, x2);
    commit();
    return;
  }
  Stroke s;
  if (x1 == x2 || y1 == y2) {
    s.segment(x1, y1, x2, y2, false);
    return;
  }
  // Clockwise from the top-left corner, each pixel once, thickened inwards.
  s.segment(x1, y1, x2, y1, false, 0, 1);
  s.segment(x2, y1, x2, y2, true, -1, 0);
  s.segment(x2, y2, x1, y2, true, 0, -1);
  if (y2 - y1 >= 2) s.segment(x1, y2, x1, y1 + 1, true, 1, 0);
}

void line(int x1, int y1, int x2, int y2) {
  Stroke s;
  s.segment(x1, y1, x2, y2, false);
}

void poly(int n, const int* points, bool filled) {
  if (n <= 0 || points == nullptr) return;
  if (filled) {
    fill_polygon(n, points);
    commit();
    return;
  }
  Stroke s;
  if (n == 1) s.segment(points[0], points[1], points[0], points[1], false);
  for (int i = 1; i < n; ++i)
    s.segment(points[2 * i - 2], points[2 * i - 1], points[2 * i], points[2 * i + 1], i > 1);
}

int get_pixel(int x, int y) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return -1;
  return g_fb[y * kWidth + x];
}

void put_pixel(int x, int y, int c) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  write(g_fb + y * kWidth + x, c & 15);
  touch();
}

}  // namespace screen
