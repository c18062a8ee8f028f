#include "platform/frame_convert.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZYR_FRAME_X86 1
#endif

namespace platform::frame {

void convert_plain(const uint8_t* px, uint32_t* out, std::size_t n, const Table& table) {
  for (std::size_t i = 0; i < n; ++i) out[i] = table[px[i] & 15];
}

#ifdef ZYR_FRAME_X86

namespace {

// The table split into four byte planes (blue, green, red, alpha: the order
// of an ARGB pixel's bytes in memory), each a 16-byte shuffle table; sixteen
// indices pick sixteen bytes of each plane in one pshufb, and three rounds of
// unpacking interleave the planes back into pixels.
__attribute__((target("ssse3"))) void convert_ssse3(const uint8_t* px, uint32_t* out, std::size_t n,
                                                    const Table& table) {
  alignas(16) uint8_t planes[4][16];
  for (int i = 0; i < 16; ++i)
    for (int b = 0; b < 4; ++b) planes[b][i] = static_cast<uint8_t>(table[i] >> (8 * b));
  const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[0]));
  const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[1]));
  const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[2]));
  const __m128i alpha = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[3]));
  const __m128i low_four = _mm_set1_epi8(15);
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i idx =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i)), low_four);
    const __m128i b = _mm_shuffle_epi8(blue, idx);
    const __m128i g = _mm_shuffle_epi8(green, idx);
    const __m128i r = _mm_shuffle_epi8(red, idx);
    const __m128i a = _mm_shuffle_epi8(alpha, idx);
    const __m128i bg_lo = _mm_unpacklo_epi8(b, g), bg_hi = _mm_unpackhi_epi8(b, g);
    const __m128i ra_lo = _mm_unpacklo_epi8(r, a), ra_hi = _mm_unpackhi_epi8(r, a);
    __m128i* o = reinterpret_cast<__m128i*>(out + i);
    _mm_storeu_si128(o, _mm_unpacklo_epi16(bg_lo, ra_lo));
    _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(bg_lo, ra_lo));
    _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(bg_hi, ra_hi));
    _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(bg_hi, ra_hi));
  }
  convert_plain(px + i, out + i, n - i, table);
}

bool has_ssse3() {
  static const bool yes = __builtin_cpu_supports("ssse3");
  return yes;
}

}  // namespace

bool simd_available() {
  return has_ssse3();
}

bool convert_simd(const uint8_t* px, uint32_t* out, std::size_t n, const Table& table) {
  if (!has_ssse3()) return false;
  convert_ssse3(px, out, n, table);
  return true;
}

void convert(const uint8_t* px, uint32_t* out, std::size_t n, const Table& table) {
  if (has_ssse3())
    convert_ssse3(px, out, n, table);
  else
    convert_plain(px, out, n, table);
}

#else

bool simd_available() {
  return false;
}

bool convert_simd(const uint8_t*, uint32_t*, std::size_t, const Table&) {
  return false;
}

void convert(const uint8_t* px, uint32_t* out, std::size_t n, const Table& table) {
  convert_plain(px, out, n, table);
}

#endif

}  // namespace platform::frame
