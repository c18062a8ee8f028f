// PCX pictures: RLE decoding of the 16-colour and 8-bit forms, 16-colour
// planar encoding.
#include "codecs/pcx.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

#include "codecs/palette.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pcx {
namespace {

constexpr size_t kHeader = 128;
constexpr size_t kVgaPalette = 769;  // 0x0C marker and 256 x (r, g, b)
constexpr int kScreenWidth = 640, kScreenHeight = 480;

unsigned le16(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}
void put_le16(uint8_t* p, unsigned v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
}

// Appends one plane row in PCX RLE: runs of up to 63, and any byte with the
// top two bits set written as a run of one.
void rle_row(const uint8_t* row, size_t n, std::vector<uint8_t>& out) {
  for (size_t i = 0; i < n;) {
    size_t run = 1;
    while (i + run < n && run < 63 && row[i + run] == row[i]) ++run;
    if (run > 1 || (row[i] & 0xC0) == 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
    out.push_back(row[i]);
    i += run;
  }
}

}  // namespace

int nearest_colour(uint8_t r, uint8_t g, uint8_t b, const uint8_t pal6[48], int same) {
  auto dist = [&](int i) {
    const uint8_t* c = pal6 + 3 * i;
    int dr = r - palette::dac_to_8bit(c[0]), dg = g - palette::dac_to_8bit(c[1]),
        db = b - palette::dac_to_8bit(c[2]);
    return dr * dr + dg * dg + db * db;
  };
  int best = 0, best_d = dist(0);
  for (int i = 1; i < 16; ++i) {
    int d = dist(i);
    if (d < best_d) best = i, best_d = d;
  }
  if (same >= 0 && same < 16 && dist(same) == best_d) return same;
  return best;
}

namespace {

// What the 128-byte header says, checked against the file's size.
struct Header {
  bool rle = false;
  int bpp = 0, planes = 0, w = 0, ht = 0;
  unsigned bpl = 0;
  size_t end = 0;                // where the picture data ends
  const uint8_t* vga = nullptr;  // the VGA palette of an 8-bit picture
};

int read_header(const uint8_t* data, size_t size, Header& hd) {
  if (!data || size < kHeader) return -1;
  const uint8_t* h = data;
  if (h[0] != 0x0A || h[2] > 1) return -2;
  const bool rle = h[2] == 1;
  const int bpp = h[3], planes = h[65];
  const unsigned xmin = le16(h + 4), ymin = le16(h + 6), xmax = le16(h + 8), ymax = le16(h + 10),
                 bpl = le16(h + 66);
  if (xmax < xmin || ymax < ymin) return -2;
  const int w = static_cast<int>(xmax - xmin + 1), ht = static_cast<int>(ymax - ymin + 1);
  if (w > kMaxSide || ht > kMaxSide) return -2;
  if (!((bpp == 1 && planes == 4) || (bpp == 4 && planes == 1) ||
        (bpp == 8 && (planes == 1 || planes == 3))))
    return -3;
  if (bpl < (static_cast<unsigned>(w) * bpp + 7) / 8) return -2;
  // mended: a line longer than the widest picture's (even-padded) is damage,
  // refused before its rows are allocated.
  if (bpl > (static_cast<unsigned>(kMaxSide) * bpp + 7) / 8 + 1) return -2;

  size_t end = size;
  const uint8_t* vga = nullptr;
  if (bpp == 8 && planes == 1) {
    if (size < kHeader + kVgaPalette || data[size - kVgaPalette] != 0x0C) return -2;
    end = size - kVgaPalette;
    vga = data + size - 768;
  }
  hd = Header{rle, bpp, planes, w, ht, bpl, end, vga};
  return 0;
}

// The picture's own palette (6-bit values), as Image::palette says.
void header_palette(const uint8_t* h, const Header& hd, const uint8_t display_palette[48],
                    uint8_t out[48]) {
  if (hd.vga) {
    for (int i = 0; i < 48; ++i) out[i] = hd.vga[i] >> 2;
  } else if (hd.planes == 3) {
    std::memcpy(out, display_palette, 48);
  } else if (h[1] == 3) {
    // Version 3 files carry no palette: the standard colours are meant.
    std::memcpy(out, palette::kStandard, 48);
  } else {
    for (int i = 0; i < 48; ++i) out[i] = h[16 + i] >> 2;
  }
}

// Byte j of kSpread[b] is bit 7 - j of b: one plane byte as eight pixels'
// bits, so that four planes make eight pixels with three shifts and ors (and
// one copy: byte j lies at address j on a little-endian machine).
static_assert(std::endian::native == std::endian::little);
constexpr auto kSpread = [] {
  std::array<uint64_t, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int j = 0; j < 8; ++j) t[b] |= uint64_t((b >> (7 - j)) & 1) << (8 * j);
  return t;
}();

// One row of four bit planes (bpl bytes apart) to `cols` pixel indices at
// dst. The vector forms read whole blocks of plane bytes and write whole
// blocks of pixels: the planes may be read up to 32 bytes past the fourth
// one's end, and dst written up to `room` bytes (at least cols; past cols
// only where those bytes are written again later).
void planes_plain(const uint8_t* row, unsigned bpl, uint8_t* dst, int cols, int /*room*/) {
  for (int x = 0; x < cols; x += 8) {
    const unsigned i = static_cast<unsigned>(x) >> 3;
    const uint64_t v = kSpread[row[i]] | kSpread[row[bpl + i]] << 1 |
                       kSpread[row[2 * bpl + i]] << 2 | kSpread[row[3 * bpl + i]] << 3;
    if (x + 8 <= cols)
      std::memcpy(dst + x, &v, 8);
    else
      for (int j = 0; x + j < cols; ++j) dst[x + j] = static_cast<uint8_t>(v >> (8 * j));
  }
}

// Whole blocks while they fit in room, the last one (when it would not)
// through a block of its own.
// (Inlined, so that each vector form is one function of its own instructions.)
template <int kBlock, void (*block)(const uint8_t*, unsigned, uint8_t*)>
[[gnu::always_inline]] inline void planes_by_blocks(const uint8_t* row, unsigned bpl, uint8_t* dst,
                                                    int cols, int room) {
  int x = 0;
  for (; x < cols && x + kBlock <= room; x += kBlock)
    block(row + (static_cast<unsigned>(x) >> 3), bpl, dst + x);
  if (x < cols) {
    alignas(32) uint8_t last[kBlock];
    block(row + (static_cast<unsigned>(x) >> 3), bpl, last);
    std::memcpy(dst + x, last, static_cast<size_t>(cols - x));
  }
}

#if defined(__SSE2__)
#define ZYR_PCX_SSE2 1

// The vector forms turn plane bytes into pixels in three steps. A bit matrix
// transpose (four swaps of bit groups between pairs of planes) makes each
// byte two pixels' indices, one a nibble: with q0..q3 the planes after it,
// byte b of q0 holds pixel 8 b + 3 (high nibble) and 8 b + 7 (low), q1 pixels
// 8 b + 2 and 8 b + 6, q2 8 b + 1 and 8 b + 5, q3 8 b + 0 and 8 b + 4.
// Interleaving bytes, then 16-bit words, gathers the four bytes of plane byte
// b (q3, q2, q1, q0: high nibbles pixels 0..3, low ones 4..7); the nibbles
// split, interleaving 32-bit words puts the eight pixels in order. Shifts are
// of 16-bit lanes; the masks drop the bits that cross between bytes.

// The swap of the bits of a at positions m << s with those of b at m.
inline void swap_bits_sse2(__m128i& a, __m128i& b, int s, __m128i m) {
  const __m128i t = _mm_and_si128(_mm_xor_si128(_mm_srli_epi16(a, s), b), m);
  b = _mm_xor_si128(b, t);
  a = _mm_xor_si128(a, _mm_slli_epi16(t, s));
}

// 128 pixels from 16 bytes of each plane.
inline void block_sse2(const uint8_t* p, unsigned bpl, uint8_t* out) {
  __m128i q0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i q1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + bpl));
  __m128i q2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * bpl));
  __m128i q3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3 * bpl));
  const __m128i m1 = _mm_set1_epi8(0x55), m2 = _mm_set1_epi8(0x33), low = _mm_set1_epi8(0x0F);
  swap_bits_sse2(q0, q1, 1, m1);
  swap_bits_sse2(q2, q3, 1, m1);
  swap_bits_sse2(q0, q2, 2, m2);
  swap_bits_sse2(q1, q3, 2, m2);
  const __m128i u0 = _mm_unpacklo_epi8(q3, q2), u1 = _mm_unpackhi_epi8(q3, q2);
  const __m128i u2 = _mm_unpacklo_epi8(q1, q0), u3 = _mm_unpackhi_epi8(q1, q0);
  const __m128i v[4] = {_mm_unpacklo_epi16(u0, u2), _mm_unpackhi_epi16(u0, u2),
                        _mm_unpacklo_epi16(u1, u3), _mm_unpackhi_epi16(u1, u3)};
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    const __m128i hi = _mm_and_si128(_mm_srli_epi16(v[k], 4), low), lo = _mm_and_si128(v[k], low);
    __m128i* o = reinterpret_cast<__m128i*>(out + 32 * k);
    _mm_storeu_si128(o, _mm_unpacklo_epi32(hi, lo));
    _mm_storeu_si128(o + 1, _mm_unpackhi_epi32(hi, lo));
  }
}

void planes_sse2(const uint8_t* row, unsigned bpl, uint8_t* dst, int cols, int room) {
  planes_by_blocks<128, block_sse2>(row, bpl, dst, cols, room);
}

#if defined(__x86_64__) || defined(__i386__)
#define ZYR_PCX_AVX2 1

// As block_sse2, on 256 pixels from 32 bytes of each plane: each 128-bit
// half does what block_sse2 does, the low half for pixels 0..127, the high
// one for 128..255.
__attribute__((target("avx2"))) inline void swap_bits_avx2(__m256i& a, __m256i& b, int s,
                                                           __m256i m) {
  const __m256i t = _mm256_and_si256(_mm256_xor_si256(_mm256_srli_epi16(a, s), b), m);
  b = _mm256_xor_si256(b, t);
  a = _mm256_xor_si256(a, _mm256_slli_epi16(t, s));
}

__attribute__((target("avx2"))) inline void block_avx2(const uint8_t* p, unsigned bpl,
                                                       uint8_t* out) {
  __m256i q0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  __m256i q1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + bpl));
  __m256i q2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2 * bpl));
  __m256i q3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 3 * bpl));
  const __m256i m1 = _mm256_set1_epi8(0x55), m2 = _mm256_set1_epi8(0x33),
                low = _mm256_set1_epi8(0x0F);
  swap_bits_avx2(q0, q1, 1, m1);
  swap_bits_avx2(q2, q3, 1, m1);
  swap_bits_avx2(q0, q2, 2, m2);
  swap_bits_avx2(q1, q3, 2, m2);
  const __m256i u0 = _mm256_unpacklo_epi8(q3, q2), u1 = _mm256_unpackhi_epi8(q3, q2);
  const __m256i u2 = _mm256_unpacklo_epi8(q1, q0), u3 = _mm256_unpackhi_epi8(q1, q0);
  const __m256i v[4] = {_mm256_unpacklo_epi16(u0, u2), _mm256_unpackhi_epi16(u0, u2),
                        _mm256_unpacklo_epi16(u1, u3), _mm256_unpackhi_epi16(u1, u3)};
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(v[k], 4), low),
                  lo = _mm256_and_si256(v[k], low);
    const __m256i a = _mm256_unpacklo_epi32(hi, lo), b = _mm256_unpackhi_epi32(hi, lo);
    __m128i* o = reinterpret_cast<__m128i*>(out + 32 * k);
    _mm_storeu_si128(o, _mm256_castsi256_si128(a));
    _mm_storeu_si128(o + 1, _mm256_castsi256_si128(b));
    _mm_storeu_si128(o + 8, _mm256_extracti128_si256(a, 1));
    _mm_storeu_si128(o + 9, _mm256_extracti128_si256(b, 1));
  }
}

__attribute__((target("avx2"))) void planes_avx2(const uint8_t* row, unsigned bpl, uint8_t* dst,
                                                 int cols, int room) {
  planes_by_blocks<256, block_avx2>(row, bpl, dst, cols, room);
}

#endif
#endif

using PlanesFn = void (*)(const uint8_t*, unsigned, uint8_t*, int, int);

PlanesFn best_planes() {
#if defined(ZYR_PCX_AVX2)
  if (__builtin_cpu_supports("avx2")) return planes_avx2;
#endif
#if defined(ZYR_PCX_SSE2)
  return planes_sse2;
#else
  return planes_plain;
#endif
}

PlanesFn& planes_fn() {
  static PlanesFn fn = best_planes();
  return fn;
}

}  // namespace

bool use_planes(Planes way) {
  PlanesFn fn = nullptr;
  switch (way) {
    case Planes::kFastest:
      fn = best_planes();
      break;
    case Planes::kPlain:
      fn = planes_plain;
      break;
    case Planes::kSse2:
#if defined(ZYR_PCX_SSE2)
      fn = planes_sse2;
#endif
      break;
    case Planes::kAvx2:
#if defined(ZYR_PCX_AVX2)
      if (__builtin_cpu_supports("avx2")) fn = planes_avx2;
#endif
      break;
  }
  if (!fn) return false;
  planes_fn() = fn;
  return true;
}

namespace {

// The header, and whether the data could fill the picture it describes.
int read_checked_header(const uint8_t* data, size_t size, Header& hd) {
  if (int rc = read_header(data, size, hd); rc != 0) return rc;
  const size_t total = static_cast<size_t>(hd.bpl) * hd.planes * hd.ht;
  // Refuse before allocating what the data could never fill.
  const size_t avail = hd.end - kHeader;
  return total > (hd.rle ? avail * 63 : avail) ? -1 : 0;
}

}  // namespace

int check(const uint8_t* data, size_t size) {
  Header hd;
  return read_checked_header(data, size, hd);
}

namespace {

// Bytes past a picture's plane data that unpack() may write and the vector
// forms of the planes may read.
constexpr size_t kPad = 64;

// Fills count (9..63) bytes at o with the byte repeated in v, and at most 64.
inline void long_run(uint8_t* o, uint64_t v, size_t count) {
#if defined(ZYR_PCX_SSE2)
  (void)count;
  const __m128i w = _mm_set1_epi64x(static_cast<long long>(v));
  __m128i* q = reinterpret_cast<__m128i*>(o);
  _mm_storeu_si128(q, w);
  _mm_storeu_si128(q + 1, w);
  _mm_storeu_si128(q + 2, w);
  _mm_storeu_si128(q + 3, w);
#else
  std::memset(o, static_cast<uint8_t>(v), count);
#endif
}

// One RLE token from p to o, both moved past it, with no bound checked.
[[gnu::always_inline]] inline void fast_token(const uint8_t*& p, uint8_t*& o) {
  const unsigned c = p[0];
  if (c < 0xC0) {
    *o++ = static_cast<uint8_t>(c);
    p += 1;
    return;
  }
  const size_t count = c - 0xC0;
  const uint64_t v = p[1] * 0x0101010101010101ull;
  p += 2;
  std::memcpy(o, &v, 8);
  if (count > 8) long_run(o, v, count);
  o += count;
}

// The picture's bytes (RLE or stored) from data[kHeader, end) into raw[0,
// total), which has kPad bytes more: 0, or -1 for data that ends too soon. A
// run past the last row is cut at the picture's end; runs carry on across
// rows and planes.
int unpack(const uint8_t* data, size_t end, bool rle, uint8_t* raw, size_t total) {
  const uint8_t* p = data + kHeader;
  const uint8_t* const pend = data + end;
  uint8_t* o = raw;
  uint8_t* const oend = raw + total;
  if (!rle) {
    if (static_cast<size_t>(pend - p) < total) return -1;
    std::memcpy(raw, p, total);
    return 0;
  }
  for (;;) {
    // t tokens surely lie in the data and in the picture (each is at most two
    // bytes and 63 pixels): no bound is checked for them. A run writes whole
    // blocks, into the pad at worst; the bytes past it are written again.
    size_t t = std::min(static_cast<size_t>(pend - p) / 4, static_cast<size_t>(oend - o) / 126);
    if (t < 8) break;
    do {
      fast_token(p, o);  // two a round
      fast_token(p, o);
    } while (--t);
  }
  // The last tokens, each checked.
  while (o < oend) {
    if (p >= pend) return -1;
    const unsigned c = *p++;
    if (c < 0xC0) {
      *o++ = static_cast<uint8_t>(c);
      continue;
    }
    if (p >= pend) return -1;
    const size_t count = std::min(static_cast<size_t>(c - 0xC0), static_cast<size_t>(oend - o));
    std::memset(o, *p++, count);
    o += count;
  }
  return 0;
}

// The pixels of the picture hd describes into dst (rows of `width` bytes,
// `height` of them): its top left part that fits; 0, or -1 for data that
// ends too soon (dst then untouched).
int decode_pixels(const uint8_t* data, const Header& hd, const uint8_t display_palette[48],
                  uint8_t* dst_px, int width, int height) {
  const int bpp = hd.bpp, planes = hd.planes, w = hd.w, ht = hd.ht;
  const unsigned bpl = hd.bpl;
  const uint8_t* vga = hd.vga;
  const size_t line = static_cast<size_t>(bpl) * planes;
  const size_t total = line * ht;

  // Every byte of raw up to total is written before it is read; the pad is
  // cleared, so that what the vector forms read past the planes is known.
  const std::unique_ptr<uint8_t[]> raw_bytes(new uint8_t[total + kPad]);
  uint8_t* const raw = raw_bytes.get();
  if (unpack(data, hd.end, hd.rle, raw, total) != 0) return -1;
  std::memset(raw + total, 0, kPad);

  uint8_t map[256];
  if (vga)
    for (int i = 0; i < 256; ++i)
      map[i] = static_cast<uint8_t>(
          nearest_colour(vga[3 * i], vga[3 * i + 1], vga[3 * i + 2], display_palette, i));
  const int cols = std::min(w, width), rows = std::min(ht, height);
  const PlanesFn planes_to_indices = planes_fn();
  for (int y = 0; y < rows; ++y) {
    const uint8_t* row = raw + y * line;
    uint8_t* dst = dst_px + static_cast<size_t>(y) * width;
    if (bpp == 1) {
      // A row may run on into the next one's first pixels, which that row
      // writes again.
      const int room = cols == width && y + 1 < rows ? 2 * cols : cols;
      planes_to_indices(row, bpl, dst, cols, room);
      continue;
    }
    for (int x = 0; x < cols; ++x) {
      if (bpp == 4) {
        dst[x] = (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
      } else if (planes == 1) {
        dst[x] = map[row[x]];
      } else {
        dst[x] = static_cast<uint8_t>(
            nearest_colour(row[x], row[bpl + x], row[2 * bpl + x], display_palette, -1));
      }
    }
  }
  return 0;
}

}  // namespace

int decode(const uint8_t* data, size_t size, const uint8_t display_palette[48], Image& out) {
  out = Image{};
  Header hd;
  if (int rc = read_checked_header(data, size, hd); rc != 0) return rc;
  Image img;
  img.px.assign(static_cast<size_t>(hd.w) * hd.ht, 0);
  if (int rc = decode_pixels(data, hd, display_palette, img.px.data(), hd.w, hd.ht); rc != 0)
    return rc;
  img.width = hd.w;
  img.height = hd.ht;
  header_palette(data, hd, display_palette, img.palette);
  out = std::move(img);
  return 0;
}

int decode_into(const uint8_t* data, size_t size, const uint8_t display_palette[48], uint8_t* px,
                int width, int height) {
  Header hd;
  if (int rc = read_checked_header(data, size, hd); rc != 0) return rc;
  return decode_pixels(data, hd, display_palette, px, width, height);
}

int palette_of(const uint8_t* data, size_t size, const uint8_t display_palette[48],
               uint8_t pal[48]) {
  Header hd;
  if (int rc = read_header(data, size, hd); rc != 0) return rc;
  header_palette(data, hd, display_palette, pal);
  return 0;
}

std::vector<uint8_t> encode(const Image& img) {
  const int w = img.width, ht = img.height;
  if (w <= 0 || ht <= 0 || w > kMaxSide || ht > kMaxSide ||
      img.px.size() != static_cast<size_t>(w) * ht)
    return {};
  const unsigned bpl = ((w + 7) / 8 + 1) & ~1u;  // even, as readers expect
  std::vector<uint8_t> out(kHeader, 0);
  uint8_t* h = out.data();
  h[0] = 0x0A;
  h[1] = 5;
  h[2] = 1;
  h[3] = 1;
  put_le16(h + 8, w - 1);
  put_le16(h + 10, ht - 1);
  put_le16(h + 12, kScreenWidth);  // the resolution fields name the screen
  put_le16(h + 14, kScreenHeight);
  for (int i = 0; i < 48; ++i) h[16 + i] = palette::dac_to_8bit(img.palette[i] & 0x3F);
  h[65] = 4;
  put_le16(h + 66, bpl);
  put_le16(h + 68, 1);  // colour palette
  std::vector<uint8_t> row(bpl);
  for (int y = 0; y < ht; ++y) {
    const uint8_t* src = img.px.data() + static_cast<size_t>(y) * w;
    for (int p = 0; p < 4; ++p) {
      std::fill(row.begin(), row.end(), 0);
      for (int x = 0; x < w; ++x)
        if ((src[x] >> p) & 1) row[x >> 3] |= 0x80 >> (x & 7);
      rle_row(row.data(), row.size(), out);
    }
  }
  return out;
}

}  // namespace pcx
