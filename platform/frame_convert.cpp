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
// of an ARGB pixel's bytes in memory), each a 16-byte shuffle table.
void split_planes(const Table& table, uint8_t planes[4][16]) {
  for (int i = 0; i < 16; ++i)
    for (int b = 0; b < 4; ++b) planes[b][i] = static_cast<uint8_t>(table[i] >> (8 * b));
}

// Sixteen indices pick sixteen bytes of each plane in one pshufb, and three
// rounds of unpacking interleave the planes back into pixels.
__attribute__((target("ssse3"))) void convert_ssse3(const uint8_t* px, uint32_t* out, std::size_t n,
                                                    const Table& table) {
  alignas(16) uint8_t planes[4][16];
  split_planes(table, planes);
  const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[0]));
  const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[1]));
  const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[2]));
  const __m128i alpha = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[3]));
  const __m128i low_four = _mm_set1_epi8(15);
  std::size_t i = 0;
#pragma GCC unroll 2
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

// The same, 32 pixels at a time: each 128-bit half of a register shuffles
// and interleaves as above, on its own. The indices are first ordered so that
// the halves' pixels come out in order: pixels 0..3 in the low half and 4..7
// in the high one make the first 32 bytes, and so on (groups of four
// alternate between the halves).
__attribute__((target("avx2"))) void convert_avx2(const uint8_t* px, uint32_t* out, std::size_t n,
                                                  const Table& table) {
  alignas(16) uint8_t planes[4][16];
  split_planes(table, planes);
  const __m256i blue =
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(planes[0])));
  const __m256i green =
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(planes[1])));
  const __m256i red =
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(planes[2])));
  const __m256i alpha =
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(planes[3])));
  const __m256i low_four = _mm256_set1_epi8(15);
  const __m256i order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  std::size_t i = 0;
#pragma GCC unroll 2
  for (; i + 32 <= n; i += 32) {
    const __m256i idx =
        _mm256_and_si256(_mm256_permutevar8x32_epi32(
                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + i)), order),
                         low_four);
    const __m256i b = _mm256_shuffle_epi8(blue, idx);
    const __m256i g = _mm256_shuffle_epi8(green, idx);
    const __m256i r = _mm256_shuffle_epi8(red, idx);
    const __m256i a = _mm256_shuffle_epi8(alpha, idx);
    const __m256i bg_lo = _mm256_unpacklo_epi8(b, g), bg_hi = _mm256_unpackhi_epi8(b, g);
    const __m256i ra_lo = _mm256_unpacklo_epi8(r, a), ra_hi = _mm256_unpackhi_epi8(r, a);
    __m256i* o = reinterpret_cast<__m256i*>(out + i);
    _mm256_storeu_si256(o, _mm256_unpacklo_epi16(bg_lo, ra_lo));
    _mm256_storeu_si256(o + 1, _mm256_unpackhi_epi16(bg_lo, ra_lo));
    _mm256_storeu_si256(o + 2, _mm256_unpacklo_epi16(bg_hi, ra_hi));
    _mm256_storeu_si256(o + 3, _mm256_unpackhi_epi16(bg_hi, ra_hi));
  }
  convert_ssse3(px + i, out + i, n - i, table);
}

bool has_ssse3() {
  static const bool yes = __builtin_cpu_supports("ssse3");
  return yes;
}

bool has_avx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

}  // namespace

bool simd_available() {
  return has_ssse3();
}

bool avx2_available() {
  return has_avx2();
}

bool convert_simd(const uint8_t* px, uint32_t* out, std::size_t n, const Table& table) {
  if (!has_ssse3()) return false;
  convert_ssse3(px, out, n, table);
  return true;
}

bool convert_wide(const uint8_t* px, uint32_t* out, std::size_t n, const Table& table) {
  if (!has_avx2()) return false;
  convert_avx2(px, out, n, table);
  return true;
}

void convert(const uint8_t* px, uint32_t* out, std::size_t n, const Table& table) {
  if (has_avx2())
    convert_avx2(px, out, n, table);
  else if (has_ssse3())
    convert_ssse3(px, out, n, table);
  else
    convert_plain(px, out, n, table);
}

#else

bool simd_available() {
  return false;
}

bool avx2_available() {
  return false;
}

bool convert_simd(const uint8_t*, uint32_t*, std::size_t, const Table&) {
  return false;
}

bool convert_wide(const uint8_t*, uint32_t*, std::size_t, const Table&) {
  return false;
}

void convert(const uint8_t* px, uint32_t* out, std::size_t n, const Table& table) {
  convert_plain(px, out, n, table);
}

#endif

}  // namespace platform::frame
