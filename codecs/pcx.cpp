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

#if defined(__SSE2__)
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

// Four bit planes (rows bpl bytes apart) to pixel indices, 128 pixels at a
// time while whole ones fit in cols: the pixels written, a multiple of 128
// (none without SSE2); kSpread does the rest.
int planes_to_indices(const uint8_t* row, unsigned bpl, uint8_t* dst, int cols) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i one = _mm_set1_epi8(1), two = _mm_set1_epi8(2), four = _mm_set1_epi8(4),
                eight = _mm_set1_epi8(8);
  for (; x + 128 <= cols; x += 128) {
    const unsigned i = static_cast<unsigned>(x) >> 3;
    const __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + bpl + i));
    const __m128i p2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * bpl + i));
    const __m128i p3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 3 * bpl + i));
    // w[j], byte b: the index of pixel 8 b + j, from bit 7 - j of each plane
    // byte b. Shifts are of 16-bit lanes; the bits that cross into a byte
    // from its neighbour are masked off.
    __m128i w[8];
    auto bit = [](__m128i p, int right) {
      return right >= 0 ? _mm_srli_epi16(p, right) : _mm_slli_epi16(p, -right);
    };
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) {
      const int k = 7 - j;
      w[j] = _mm_or_si128(
          _mm_or_si128(_mm_and_si128(bit(p0, k), one), _mm_and_si128(bit(p1, k - 1), two)),
          _mm_or_si128(_mm_and_si128(bit(p2, k - 2), four), _mm_and_si128(bit(p3, k - 3), eight)));
    }
    // Transposed: byte b of w[0..7] become pixels 8 b .. 8 b + 7.
    __m128i a[8], c[8];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
      a[2 * j] = _mm_unpacklo_epi8(w[2 * j], w[2 * j + 1]);
      a[2 * j + 1] = _mm_unpackhi_epi8(w[2 * j], w[2 * j + 1]);
    }
    // a[0..1]: pixels j = 0, 1 of bytes 0..7 and 8..15; a[2..3]: j = 2, 3; ...
    for (int h = 0; h < 2; ++h) {
      c[4 * h] = _mm_unpacklo_epi16(a[h], a[2 + h]);
      c[4 * h + 1] = _mm_unpackhi_epi16(a[h], a[2 + h]);
      c[4 * h + 2] = _mm_unpacklo_epi16(a[4 + h], a[6 + h]);
      c[4 * h + 3] = _mm_unpackhi_epi16(a[4 + h], a[6 + h]);
    }
    // c[4 h + 0..1]: j = 0..3 of bytes 8 h + 0..3 and 8 h + 4..7; c[4 h + 2..3]: j = 4..7.
    uint8_t* out = dst + x;
    for (int h = 0; h < 2; ++h)
      for (int q = 0; q < 2; ++q) {
        const __m128i lo = c[4 * h + q], hi = c[4 * h + 2 + q];
        // Bytes 8 h + 4 q + 0..3, two of them a register.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 64 * h + 32 * q),
                         _mm_unpacklo_epi32(lo, hi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 64 * h + 32 * q + 16),
                         _mm_unpackhi_epi32(lo, hi));
      }
  }
#else
  (void)row, (void)bpl, (void)dst, (void)cols;
#endif
  return x;
}

}  // namespace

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

// The pixels of the picture hd describes into dst (rows of `width` bytes,
// `height` of them): its top left part that fits; 0, or -1 for data that
// ends too soon.
int decode_pixels(const uint8_t* data, const Header& hd, const uint8_t display_palette[48],
                  uint8_t* dst_px, int width, int height) {
  const bool rle = hd.rle;
  const int bpp = hd.bpp, planes = hd.planes, w = hd.w, ht = hd.ht;
  const unsigned bpl = hd.bpl;
  const size_t end = hd.end;
  const uint8_t* vga = hd.vga;
  const size_t line = static_cast<size_t>(bpl) * planes;
  const size_t total = line * ht;

  // Every byte of raw is written below before it is read.
  const std::unique_ptr<uint8_t[]> raw_bytes(new uint8_t[total]);
  uint8_t* const raw = raw_bytes.get();
  size_t pos = kHeader, n = 0;
  while (n < total) {
    if (pos >= end) return -1;
    uint8_t c = data[pos++];
    if (!rle || (c & 0xC0) != 0xC0) {
      raw[n++] = c;
      continue;
    }
    if (pos >= end) return -1;
    size_t count = c & 0x3F;
    c = data[pos++];
    // A run past the last row is cut at the picture's end.
    if (count > total - n) count = total - n;
    if (count <= 8 && total - n >= 8) {
      // A short run: eight bytes stored, those past it written again later.
      const uint64_t eight = c * 0x0101010101010101ull;
      std::memcpy(raw + n, &eight, 8);
    } else {
      std::memset(raw + n, c, count);
    }
    n += count;
  }

  uint8_t map[256];
  if (vga)
    for (int i = 0; i < 256; ++i)
      map[i] = static_cast<uint8_t>(
          nearest_colour(vga[3 * i], vga[3 * i + 1], vga[3 * i + 2], display_palette, i));
  const int cols = std::min(w, width);
  for (int y = 0; y < ht && y < height; ++y) {
    const uint8_t* row = raw + y * line;
    uint8_t* dst = dst_px + static_cast<size_t>(y) * width;
    if (bpp == 1) {
      int x = planes_to_indices(row, bpl, dst, cols);
      for (; x < cols; x += 8) {
        const unsigned i = static_cast<unsigned>(x) >> 3;
        const uint64_t v = kSpread[row[i]] | kSpread[row[bpl + i]] << 1 |
                           kSpread[row[2 * bpl + i]] << 2 | kSpread[row[3 * bpl + i]] << 3;
        if (x + 8 <= cols)
          std::memcpy(dst + x, &v, 8);
        else
          for (int j = 0; x + j < cols; ++j) dst[x + j] = static_cast<uint8_t>(v >> (8 * j));
      }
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
