// The image library as a ustar tar archive: listing, lookup, reading and writing.
#include "codecs/library.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "io/file_io.h"
#include "io/read_whole.h"

namespace library {
namespace {

constexpr size_t kBlock = 512;
constexpr size_t kMaxLongName = 4096;

uint64_t round_up(uint64_t n) {
  return (n + kBlock - 1) / kBlock * kBlock;
}

// The octal digits at the start of up to 8 bytes (n of them in the field):
// how many, and their value. The 8 bytes at p must be readable, as they are
// for every field of a header (none ends within 8 bytes of the block's end).
inline __attribute__((always_inline)) size_t octal_run(const uint8_t* p, size_t n,
                                                       uint64_t& value) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // All 8 at once: a byte is a digit when it is '0' to '7', that is when
  // only its low three bits differ from '0'. The first byte is the lowest.
  uint64_t x;
  std::memcpy(&x, p, 8);
  if (n < 8) x |= ~0ull << (8 * n);  // bytes past the field: no digits
  const uint64_t y = x ^ 0x3030303030303030ull;
  const uint64_t other = y & 0xF8F8F8F8F8F8F8F8ull;
  const uint64_t nonzero =
      (((other & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | other) & 0x8080808080808080ull;
  const size_t k = nonzero ? static_cast<size_t>(std::countr_zero(nonzero)) / 8 : 8;
  if (k == 0) {
    value = 0;
    return 0;
  }
  // The k digits moved to the top, zeros before them, then joined in pairs,
  // fours and eights (the first of each the more significant).
  uint64_t z = k == 8 ? y : y << (8 * (8 - k));
  z = ((z & 0x0007000700070007ull) << 3) | ((z >> 8) & 0x0007000700070007ull);
  z = ((z & 0x0000003F0000003Full) << 6) | ((z >> 16) & 0x0000003F0000003Full);
  value = ((z & 0xFFF) << 12) | ((z >> 32) & 0xFFF);
  return k;
#else
  size_t k = 0;
  value = 0;
  for (; k < n && k < 8 && p[k] >= '0' && p[k] <= '7'; ++k) value = value * 8 + (p[k] - '0');
  return k;
#endif
}

// An octal header field: optional leading spaces, at least one digit, then
// only spaces or NULs. Base-256 and anything else is refused.
inline __attribute__((always_inline)) bool parse_octal(const uint8_t* field, size_t len,
                                                       uint64_t& value) {
  size_t i = 0;
  while (i < len && field[i] == ' ') ++i;
  value = 0;
  size_t digits = 0;
  while (i < len) {
    uint64_t part;
    const size_t k = octal_run(field + i, len - i, part);
    if (k && value >> (64 - 3 * k)) return false;
    value = k ? value << (3 * k) | part : value;
    i += k;
    digits += k;
    if (k < 8) break;
  }
  if (digits == 0) return false;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // The rest 8 bytes at a time: a space or a NUL is a byte that is 0 once
  // its 0x20 bit is cleared.
  for (; i < len; i += 8) {
    uint64_t w;
    std::memcpy(&w, field + i, 8);
    const uint64_t mine = len - i >= 8 ? ~0ull : ~(~0ull << (8 * (len - i)));
    if (w & 0xDFDFDFDFDFDFDFDFull & mine) return false;
  }
#else
  for (; i < len; ++i)
    if (field[i] != ' ' && field[i] != 0) return false;
#endif
  return true;
}

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// 0x80 in each byte of x that is not an octal digit.
inline uint64_t not_digits(uint64_t x) {
  const uint64_t other = (x ^ 0x3030303030303030ull) & 0xF8F8F8F8F8F8F8F8ull;
  return (((other & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | other) &
         0x8080808080808080ull;
}

// The value of the k (1 to 8) octal digits that open x.
inline uint64_t digits_value(uint64_t x, size_t k) {
  uint64_t z = (x ^ 0x3030303030303030ull) << (8 * (8 - k));
  z = ((z & 0x0007000700070007ull) << 3) | ((z >> 8) & 0x0007000700070007ull);
  z = ((z & 0x0000003F0000003Full) << 6) | ((z >> 16) & 0x0000003F0000003Full);
  return ((z & 0xFFF) << 12) | ((z >> 32) & 0xFFF);
}
#endif

// parse_octal for a field of 8 to 15 bytes with 16 readable at field, the
// same answer by two words at once when its first byte is no space (as
// every writer puts it).
inline __attribute__((always_inline)) bool parse_octal_short(const uint8_t* field, size_t len,
                                                             uint64_t& value) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  if (field[0] != ' ') {
    uint64_t lo, hi;
    std::memcpy(&lo, field, 8);
    std::memcpy(&hi, field + 8, 8);
    const uint64_t in_hi = ~(~0ull << (8 * (len - 8)));  // hi's bytes that are the field's
    const uint64_t nd_lo = not_digits(lo), nd_hi = not_digits(hi | ~in_hi);
    // Digits from the first byte, k of them, then only spaces and NULs.
    const size_t k = nd_lo ? static_cast<size_t>(std::countr_zero(nd_lo)) / 8
                           : 8 + static_cast<size_t>(std::countr_zero(nd_hi)) / 8;
    if (k == 0) return false;
    const uint64_t rest_lo = k < 8 ? ~0ull << (8 * k) : 0;
    const uint64_t rest_hi = k <= 8 ? in_hi : in_hi & (~0ull << (8 * (k - 8)));
    if (((lo & rest_lo) | (hi & rest_hi)) & 0xDFDFDFDFDFDFDFDFull) return false;
    value = k <= 8 ? digits_value(lo, k)
                   : digits_value(lo, 8) << (3 * (k - 8)) | digits_value(hi, k - 8);
    return true;
  }
#endif
  return parse_octal(field, len, value);
}

// Some old writers summed signed bytes: the unsigned sum less 256 for every
// byte of 128 or more.
__attribute__((noinline)) bool signed_sum_is(const uint8_t* h, uint32_t sum, uint64_t stored) {
  int64_t sum_signed = sum;
  for (size_t i = 0; i < kBlock; ++i)
    if (h[i] >= 128 && (i < 148 || i >= 156)) sum_signed -= 256;
  return static_cast<int64_t>(stored) == sum_signed;
}

// The checksum and size fields by parse_octal_short, at once when they have
// the form every common writer gives them: the checksum as six digits, a NUL
// and a space; the size as eleven digits and a NUL.
inline __attribute__((always_inline)) bool parse_checksum_field(const uint8_t* f, uint64_t& value) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  uint64_t x;
  std::memcpy(&x, f, 8);
  if (x >> 48 == 0x2000 && not_digits(x | 0x3030ull << 48) == 0) {
    value = digits_value(x, 6);
    return true;
  }
#endif
  return parse_octal_short(f, 8, value);
}

inline __attribute__((always_inline)) bool parse_size_field(const uint8_t* f, uint64_t& value) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  uint64_t lo, hi;
  std::memcpy(&lo, f, 8);
  std::memcpy(&hi, f + 8, 8);
  if ((hi & 0xFF000000u) == 0 &&
      (not_digits(lo) | not_digits((hi & 0xFFFFFFu) | 0x3030303030000000ull)) == 0) {
    value = digits_value(lo, 8) << 9 | digits_value(hi, 3);
    return true;
  }
#endif
  return parse_octal_short(f, 12, value);
}

#ifdef __SSE2__
// The sum of a block's bytes less those of its checksum field (at 148), 16
// bytes to an instruction.
uint32_t block_sum_sse2(const uint8_t* h) {
  // Four sums side by side, each of 16-byte rows (psadbw), less the field's.
  const __m128i zero = _mm_setzero_si128();
  auto row = [&](size_t at) {
    return _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + at)), zero);
  };
  __m128i s0 = zero, s1 = zero, s2 = zero, s3 = zero;
  for (size_t i = 0; i < kBlock; i += 64) {
    s0 = _mm_add_epi64(s0, row(i));
    s1 = _mm_add_epi64(s1, row(i + 16));
    s2 = _mm_add_epi64(s2, row(i + 32));
    s3 = _mm_add_epi64(s3, row(i + 48));
  }
  const __m128i all = _mm_add_epi64(_mm_add_epi64(s0, s1), _mm_add_epi64(s2, s3));
  const __m128i field =
      _mm_sad_epu8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(h + 148)), zero);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(all) + _mm_cvtsi128_si32(_mm_srli_si128(all, 8)) -
                               _mm_cvtsi128_si32(field));
}

// The same, 32 bytes to an instruction, each row read by the sum itself
// (written out: the compiler would load every row first).
__attribute__((target("avx2"))) inline uint32_t block_sum_avx2(const uint8_t* h) {
  __m256i a, b, t;
  const __m256i zero = _mm256_setzero_si256();
  asm("vpsadbw    0(%[h]), %[z], %[a]\n\t"
      "vpsadbw   32(%[h]), %[z], %[b]\n\t"
      "vpsadbw   64(%[h]), %[z], %[t]\n\t"
      "vpaddq    %[t], %[a], %[a]\n\t"
      "vpsadbw   96(%[h]), %[z], %[t]\n\t"
      "vpaddq    %[t], %[b], %[b]\n\t"
      "vpsadbw  128(%[h]), %[z], %[t]\n\t"
      "vpaddq    %[t], %[a], %[a]\n\t"
      "vpsadbw  160(%[h]), %[z], %[t]\n\t"
      "vpaddq    %[t], %[b], %[b]\n\t"
      "vpsadbw  192(%[h]), %[z], %[t]\n\t"
      "vpaddq    %[t], %[a], %[a]\n\t"
      "vpsadbw  224(%[h]), %[z], %[t]\n\t"
      "vpaddq    %[t], %[b], %[b]\n\t"
      "vpsadbw  256(%[h]), %[z], %[t]\n\t"
      "vpaddq    %[t], %[a], %[a]\n\t"
      "vpsadbw  288(%[h]), %[z], %[t]\n\t"
      "vpaddq    %[t], %[b], %[b]\n\t"
      "vpsadbw  320(%[h]), %[z], %[t]\n\t"
      "vpaddq    %[t], %[a], %[a]\n\t"
      "vpsadbw  352(%[h]), %[z], %[t]\n\t"
      "vpaddq    %[t], %[b], %[b]\n\t"
      "vpsadbw  384(%[h]), %[z], %[t]\n\t"
      "vpaddq    %[t], %[a], %[a]\n\t"
      "vpsadbw  416(%[h]), %[z], %[t]\n\t"
      "vpaddq    %[t], %[b], %[b]\n\t"
      "vpsadbw  448(%[h]), %[z], %[t]\n\t"
      "vpaddq    %[t], %[a], %[a]\n\t"
      "vpsadbw  480(%[h]), %[z], %[t]\n\t"
      "vpaddq    %[t], %[b], %[b]\n\t"
      "vpaddq    %[b], %[a], %[a]"
      : [a] "=&x"(a), [b] "=&x"(b), [t] "=&x"(t)
      : [h] "r"(h), [z] "x"(zero), "m"(*reinterpret_cast<const uint8_t(*)[kBlock]>(h)));
  const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
  const __m128i field =
      _mm_sad_epu8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(h + 148)), _mm_setzero_si128());
  return static_cast<uint32_t>(_mm_cvtsi128_si32(half) +
                               _mm_cvtsi128_si32(_mm_srli_si128(half, 8)) -
                               _mm_cvtsi128_si32(field));
}

const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
const bool kHasAvx2Bmi2 = kHasAvx2 && __builtin_cpu_supports("bmi2");
// The checks in use (use_checks): the widest this processor has, unless a
// test asked for narrower ones.
bool wide_sums = kHasAvx2;
bool wide_headers = kHasAvx2Bmi2;

// A header whose checksum and size fields have the form every common writer
// gives them (the checksum as six digits, a NUL and a space; the size as
// eleven digits and a NUL), the checksum right: true, and its size. False
// says only that the full checks must decide.
__attribute__((target("avx2,bmi2"))) inline bool common_header_avx2(const uint8_t* h,
                                                                    uint64_t& size) {
  const uint64_t sum = block_sum_avx2(h) + 8 * ' ';
  uint64_t field;
  std::memcpy(&field, h + 148, 8);
  // The six digits of the sum (it is below 8^6), the first the lowest byte.
  if (field != (__builtin_bswap64(_pdep_u64(sum, 0x0707070707070000ull)) | 0x2000303030303030ull))
    return false;
  // The size: bytes 0 to 10 digits (less '0', no more than 7), byte 11 a NUL.
  const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 124));
  const __m128i d = _mm_sub_epi8(f, _mm_set1_epi8('0'));
  const unsigned digits = static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(7)), d)));
  if ((digits & 0x7FF) != 0x7FF || h[135] != 0) return false;
  uint64_t lo, hi;
  std::memcpy(&lo, h + 124, 8);
  std::memcpy(&hi, h + 132, 8);
  size = _pext_u64(__builtin_bswap64(lo), 0x0707070707070707ull) << 9 |
         _pext_u64(__builtin_bswap64(hi), 0x0707070000000000ull);
  return true;
}
#endif

inline __attribute__((always_inline)) bool checksum_ok(const uint8_t* h) {
  uint64_t stored;
  if (!parse_checksum_field(h + 148, stored)) return false;
    // The whole block summed in one pass, then the checksum field's own bytes
    // taken out and counted as spaces, as the format says.
#ifdef __SSE2__
  const uint32_t sum = (wide_sums ? block_sum_avx2(h) : block_sum_sse2(h)) + 8 * ' ';
#else
  uint32_t sum = 0;
  for (size_t i = 0; i < kBlock; ++i) sum += h[i];
  for (size_t i = 148; i < 156; ++i) sum += ' ' - h[i];
#endif
  return stored == sum || signed_sum_is(h, sum, stored);
}

size_t field_length(const uint8_t* f, size_t len) {
  const void* nul = std::memchr(f, 0, len);
  return nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - f) : len;
}

// field_length of a header's 100-byte name field, 16 bytes at a time.
inline size_t name_length(const uint8_t* h) {
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  auto nuls = [&](size_t at) {
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + at)), zero)));
  };
  for (size_t at = 0; at < 96; at += 16)
    if (unsigned m = nuls(at)) return at + static_cast<size_t>(std::countr_zero(m));
  // The last four bytes, at the top of the 16 that end the field.
  const unsigned m = nuls(84) >> 12;
  return m ? 96 + static_cast<size_t>(std::countr_zero(m)) : 100;
#else
  return field_length(h, 100);
#endif
}

std::string field_string(const uint8_t* f, size_t len) {
  return std::string(reinterpret_cast<const char*>(f), field_length(f, len));
}

std::string_view clean_name(std::string_view name) {
  while (name.size() >= 2 && name[0] == '.' && name[1] == '/') name.remove_prefix(2);
  return name;
}

// The archive's bytes held in memory.
class MemorySource {
 public:
  MemorySource(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}
  uint64_t size() const { return size_; }
  // The n bytes at off, or null when they are not all there.
  const uint8_t* at(uint64_t off, size_t n) {
    return off > size_ || n > size_ - off ? nullptr : data_ + off;
  }

 private:
  const uint8_t* data_;
  uint64_t size_;
};

// The archive's file, read through a window of consecutive bytes: the headers
// of entries with little data come many to a read.
class FileSource {
 public:
  FileSource(int fd, uint64_t size) : fd_(fd), size_(size) {}
  uint64_t size() const { return size_; }
  const uint8_t* at(uint64_t off, size_t n) {
    // Within the window (an offset before it comes out past its end).
    const uint64_t rel = off - base_;
    if (rel <= held_ && n <= held_ - rel) return buf_.get() + rel;
    if (off > size_ || n > size_ - off || n > kWindow) return nullptr;
    if (!buf_) buf_.reset(new uint8_t[kWindow]);  // each read fills what it holds
    base_ = off;
    held_ = 0;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kWindow, size_ - off));
    while (held_ < want) {
      ssize_t got = ::pread(fd_, buf_.get() + held_, want - held_, static_cast<off_t>(off + held_));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      held_ += static_cast<size_t>(got);
    }
    return n <= held_ ? buf_.get() : nullptr;
  }

 private:
  static constexpr size_t kWindow = 64 * 1024;
  int fd_;
  uint64_t size_;
  std::unique_ptr<uint8_t[]> buf_;
  uint64_t base_ = 0;
  size_t held_ = 0;
};

// Whether a header block opens a listing: 1 for an entry header, 0 for the
// end-of-archive marker, -1 for neither.
// With wide, the caller is built for AVX2 and BMI2 and the machine has them.
template <bool wide = false>
inline __attribute__((always_inline)) int header_kind(const uint8_t* h, uint64_t& data_size) {
#ifdef __SSE2__
  if (wide ? common_header_avx2(h, data_size) : wide_headers && common_header_avx2(h, data_size))
    return 1;
#endif
  if (checksum_ok(h) && parse_size_field(h + 124, data_size)) return 1;
  // The marker's checksum field holds no digits, so it is never a header.
  static constexpr uint8_t kZero[kBlock] = {};
  return std::memcmp(h, kZero, kBlock) == 0 ? 0 : -1;
}

// Lists the archive, calling add(name, offset, size, in_header) for each
// regular file (in_header: the name lies in the header block, which holds 16
// readable bytes from its first)
// in archive order; -2 when the first header is not one.
template <bool wide = false, typename Source, typename Add>
inline __attribute__((always_inline)) int scan(Source& src, Add add) {
  if (src.size() < kBlock) return -2;
  const uint64_t size = src.size();
  uint64_t pos = 0;
  std::string long_name;
  std::string joined;  // a prefix and a name
  bool first = true;
  while (pos + kBlock <= size) {
    const uint8_t* h = src.at(pos, kBlock);
    if (!h) break;
    uint64_t data_size;
    int kind = header_kind<wide>(h, data_size);
    if (kind == 0) break;
    if (kind < 0) {
      if (first) return -2;
      break;
    }
    first = false;
    uint64_t data = pos + kBlock;
    if (data_size > size - data) break;  // data past the end of the file
    const char type = static_cast<char>(h[156]);
    if (type == '0' || type == 0 || type == '7') {  // a regular file
      std::string_view name;
      if (!long_name.empty()) {
        name = long_name;
      } else {
        name = std::string_view(reinterpret_cast<const char*>(h), name_length(h));
        // The prefix field exists only in POSIX ustar headers.
        if (h[345] != 0 && std::memcmp(h + 257, "ustar", 6) == 0) {
          joined = field_string(h + 345, 155) + "/" + std::string(name);
          name = joined;
        }
      }
      const bool in_header = name.data() == reinterpret_cast<const char*>(h);
      name = clean_name(name);
      // Old writers mark directories as regular files named with a "/".
      if (!name.empty() && name.back() != '/') add(name, data, data_size, in_header);
      if (!long_name.empty()) long_name.clear();
    } else if (type == 'L') {  // GNU long name of the next entry
      if (data_size > kMaxLongName) break;
      const uint8_t* text = data_size ? src.at(data, data_size) : nullptr;
      if (data_size && !text) break;
      long_name = data_size ? field_string(text, data_size) : std::string();
    } else if (!long_name.empty()) {
      long_name.clear();
    }
    pos = data + round_up(data_size);
  }
  return 0;
}

inline char lower_char(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline uint64_t load64(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

inline uint32_t load32(const char* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// A hash that letter case does not change: every byte with its 0x20 bit
// set (other bytes that this makes equal only share a hash), 8 at a time,
// the last 8 (or 4) taken from the end of the name, over those before them.
inline __attribute__((always_inline)) uint64_t lower_hash(std::string_view s) {
  const char* p = s.data();
  const size_t n = s.size();
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  auto mix = [&h](uint64_t w) {
    h = (h ^ (w | 0x2020202020202020ull)) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  };
  if (n >= 8 && n <= 16) {  // most names: two words, overlapping when short of 16
    const uint64_t a = load64(p) | 0x2020202020202020ull,
                   b = load64(p + n - 8) | 0x2020202020202020ull;
    h ^= a * 0xFF51AFD7ED558CCDull ^ b * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 32;
  } else if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8) mix(load64(p + i));
    mix(load64(p + n - 8));
  } else if (n >= 4) {
    mix(load32(p) | uint64_t{load32(p + n - 4)} << 32);
  } else if (n > 0) {
    const auto byte = [&](size_t i) { return uint64_t{static_cast<uint8_t>(p[i])}; };
    mix(byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16);
  }
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

bool same_lower(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower_char(a[i]) != lower_char(b[i])) return false;
  return true;
}

std::string_view item_name(const Library& lib, const Library::Item& it) {
  return std::string_view(lib.names.data() + it.name_at, it.name_len);
}

// The two words of a name of up to 16 bytes, the bytes past it cleared.
inline void short_words(uint64_t& lo, uint64_t& hi, size_t n) {
  if (n < 8) {
    lo &= ~(~0ull << (8 * n));
    hi = 0;
  } else if (n < 16) {
    hi &= ~(~0ull << (8 * (n - 8)));
  }
}

// The hash of a name of up to 16 bytes from its two words, letter case
// aside (as lower_hash).
inline uint32_t short_hash(uint64_t lo, uint64_t hi, size_t n) {
  uint64_t h = ((lo | 0x2020202020202020ull) * 0xFF51AFD7ED558CCDull) ^
               ((hi | 0x2020202020202020ull) * 0xC4CEB9FE1A85EC53ull) ^ n;
  h ^= h >> 29;
  h *= 0x9E3779B97F4A7C15ull;
  return static_cast<uint32_t>(h >> 32);
}

// The 32-bit hash of a name that the listing keeps.
inline __attribute__((always_inline)) uint32_t name_hash(std::string_view name) {
  const size_t n = name.size();
  if (n <= 16) {
    char w[16] = {};
    std::memcpy(w, name.data(), n);
    return short_hash(load64(w), load64(w + 8), n);
  }
  return static_cast<uint32_t>(lower_hash(name) >> 32);
}

// The slot for a name in any case (of this hash): the one holding it, or
// the free one where it would go. Names are compared only when their
// hashes agree.
inline size_t probe(const Library& lib, std::string_view name, uint32_t hash) {
  const size_t mask = lib.slots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const uint32_t s = lib.slots[i];
    if (s == 0 ||
        (lib.items[s - 1].hash == hash && same_lower(item_name(lib, lib.items[s - 1]), name)))
      return i;
  }
}

// The index of lib's entries; a later entry of the same name replaces the
// earlier one (tar -r).
void make_index(const Library& lib) {
  size_t n = 8;
  while (n < 2 * lib.items.size()) n *= 2;
  lib.slots.assign_zeros(n);
  for (size_t i = 0; i < lib.items.size(); ++i)
    lib.slots[probe(lib, item_name(lib, lib.items[i]), lib.items[i].hash)] =
        static_cast<uint32_t>(i + 1);
}

// n bytes from src to dst with no call for names of up to 16 bytes: two
// moves that overlap where n is short of 8 or 16.
inline void copy_name(char* dst, const char* src, size_t n) {
  if (n >= 8 && n <= 16) {
    const uint64_t a = load64(src), b = load64(src + n - 8);
    std::memcpy(dst, &a, 8);
    std::memcpy(dst + n - 8, &b, 8);
  } else if (n >= 4 && n < 8) {
    const uint32_t a = load32(src), b = load32(src + n - 4);
    std::memcpy(dst, &a, 4);
    std::memcpy(dst + n - 4, &b, 4);
  } else {
    std::memcpy(dst, src, n);
  }
}

// The archive's file for reading (its status in st), only when it is a
// regular file: a folder, a device or a FIFO in its place is no archive (and
// opening a FIFO must not wait for a writer). Sets not_regular when it was
// there but not a file.
io::File open_archive(const std::string& path, struct stat& st, bool& not_regular) {
  const int fd = io::open_regular(path, st);
  not_regular = fd < 0 && errno == 0;
  if (fd < 0) return io::File();
  FILE* fp = ::fdopen(fd, "rb");
  if (!fp) ::close(fd);
  return io::File(fp);
}

// Adds entries to lib.items and lib.names with the ends of both held here,
// where the compiler can keep them out of memory; done() gives the sizes
// back. (bounded: the archive's file is too short to hold more entries or
// names than the listing can count, as each takes bytes of its own.)
class Adder {
 public:
  Adder(const Library& lib, bool bounded) : lib_(lib), bounded_(bounded) { load(); }

  inline __attribute__((always_inline)) void add(std::string_view name, uint64_t offset,
                                                 uint64_t size, bool in_header) {
    const size_t n = name.size();
    const size_t at = static_cast<size_t>(name_ - lib_.names.data());
    if (!bounded_ &&
        (static_cast<size_t>(item_ - lib_.items.data()) >= UINT32_MAX - 1 || at > UINT32_MAX - n))
      return;
    // Room for the item, and for the name and 16 bytes more.
    if (item_ == item_end_ || static_cast<size_t>(name_end_ - name_) < n + 16) grow(n + 16);
    uint32_t hash;
    if (in_header && n <= 16) {
      // The name's two words read straight from the header.
      uint64_t lo = load64(name.data()), hi = load64(name.data() + 8);
      short_words(lo, hi, n);
      hash = short_hash(lo, hi, n);
      std::memcpy(name_, &lo, 8);
      std::memcpy(name_ + 8, &hi, 8);
    } else {
      hash = name_hash(name);
      copy_name(name_, name.data(), n);
    }
    name_ += n;
    *item_++ = {offset, size, static_cast<uint32_t>(at), static_cast<uint32_t>(n), hash};
  }

  void done() { store(); }

 private:
  inline __attribute__((always_inline)) void load() {
    item_ = lib_.items.data() + lib_.items.size();
    item_end_ = lib_.items.data() + lib_.items.capacity();
    name_ = lib_.names.data() + lib_.names.size();
    name_end_ = lib_.names.data() + lib_.names.capacity();
  }
  inline __attribute__((always_inline)) void store() {
    lib_.items.set_size(static_cast<size_t>(item_ - lib_.items.data()));
    lib_.names.set_size(static_cast<size_t>(name_ - lib_.names.data()));
  }
  inline __attribute__((always_inline)) void grow(size_t name_room) {
    store();
    lib_.items.extend(1);
    lib_.names.extend(name_room);
    lib_.items.shrink(lib_.items.size() - 1);
    lib_.names.shrink(lib_.names.size() - name_room);
    load();
  }

  const Library& lib_;
  const bool bounded_;
  Library::Item* item_;
  Library::Item* item_end_;
  char* name_;
  char* name_end_;
};

// Entries from the archive's file into lib.items and lib.names.
inline __attribute__((always_inline)) int scan_into(FileSource& src, const Library& lib) {
  Adder adder(lib, src.size() < UINT32_MAX - 1);
  const int rc = scan(src, [&](std::string_view name, uint64_t offset, uint64_t size,
                               bool in_header) { adder.add(name, offset, size, in_header); });
  adder.done();
  return rc;
}

#ifdef __SSE2__
// The same with the header checks of the wide instructions in line.
__attribute__((target("avx2,bmi2"))) int scan_into_wide(FileSource& src, const Library& lib) {
  Adder adder(lib, src.size() < UINT32_MAX - 1);
  const int rc = scan<true>(src, [&](std::string_view name, uint64_t offset, uint64_t size,
                                     bool in_header) { adder.add(name, offset, size, in_header); });
  adder.done();
  return rc;
}
#endif

// Reads the listing of lib.path as the file is now. A file that cannot be
// read any more lists nothing.
void list(const Library& lib) {
  lib.listed = true;
  lib.lookups = 0;
  lib.items.clear();
  lib.names.clear();
  lib.slots.clear();
  if (lib.path.empty()) return;
  struct stat st;
  bool not_regular;
  io::File f = open_archive(lib.path, st, not_regular);
  if (!f || st.st_size < 0) return;
  FileSource src(fileno(f.get()), static_cast<uint64_t>(st.st_size));
  // Room for entries of a block of data each, as photos are; more grow it.
  const size_t guess = static_cast<size_t>(std::min<uint64_t>(st.st_size / 1024, 1u << 20)) + 64;
  lib.items.reserve(guess);
  lib.names.reserve(16 * guess);
  int rc;
#ifdef __SSE2__
  if (wide_headers)
    rc = scan_into_wide(src, lib);
  else
#endif
    rc = scan_into(src, lib);
  if (rc != 0) {
    lib.items.clear();
    lib.names.clear();
  }
}

const Library::Item* lookup(const Library& lib, const std::string& name) {
  if (!lib.listed) list(lib);
  if (lib.items.empty()) return nullptr;
  const std::string_view clean = clean_name(name);
  // A name looked up again at once (found, then read) is answered as it was.
  if (lib.slots.empty() && lib.lookups > 0 && clean == lib.last_name)
    return lib.last_found ? &lib.items[lib.last_found - 1] : nullptr;
  const uint32_t hash = name_hash(clean);
  if (lib.slots.empty() && ++lib.lookups > Library::kLookupsBeforeIndex) make_index(lib);
  if (lib.slots.empty()) {
    lib.last_name.assign(clean);
    lib.last_found = 0;
    const Library::Item* items = lib.items.data();
    size_t i = lib.items.size();
    while (i > 0) {
      // Four hashes to a step while none is the name's.
      while (i >= 4 && items[i - 1].hash != hash && items[i - 2].hash != hash &&
             items[i - 3].hash != hash && items[i - 4].hash != hash)
        i -= 4;
      if (i == 0) break;
      --i;
      if (items[i].hash == hash && same_lower(item_name(lib, items[i]), clean)) {
        lib.last_found = i + 1;
        break;
      }
    }
    return lib.last_found ? &lib.items[lib.last_found - 1] : nullptr;
  }
  const uint32_t s = lib.slots[probe(lib, clean, hash)];
  return s ? &lib.items[s - 1] : nullptr;
}

bool read_file_at(FILE* f, uint64_t offset, uint8_t* buf, size_t n) {
  if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(buf, 1, n, f) == n;
}

void put_octal(uint8_t* field, size_t len, uint64_t value) {
  // len - 1 digits with leading zeros, then a NUL.
  std::snprintf(reinterpret_cast<char*>(field), len, "%0*llo", static_cast<int>(len - 1),
                static_cast<unsigned long long>(value));
}

// Splits a name into the ustar prefix and name fields; false when it cannot.
bool split_name(const std::string& full, std::string& prefix, std::string& name) {
  if (full.size() <= 100) {
    prefix.clear();
    name = full;
    return true;
  }
  for (size_t cut = full.find('/'); cut != std::string::npos; cut = full.find('/', cut + 1)) {
    if (cut <= 155 && full.size() - cut - 1 <= 100 && cut + 1 < full.size()) {
      prefix = full.substr(0, cut);
      name = full.substr(cut + 1);
      return true;
    }
  }
  return false;
}

bool make_header(const NewEntry& e, uint8_t h[kBlock]) {
  std::string prefix, name;
  if (e.name.empty() || e.name.find('\0') != std::string::npos || !split_name(e.name, prefix, name))
    return false;
  std::memset(h, 0, kBlock);
  std::memcpy(h, name.data(), name.size());
  put_octal(h + 100, 8, 0644);
  put_octal(h + 108, 8, 0);
  put_octal(h + 116, 8, 0);
  put_octal(h + 124, 12, e.data.size());
  put_octal(h + 136, 12, 0);  // a fixed time keeps the data tool's output reproducible
  h[156] = '0';
  std::memcpy(h + 257, "ustar", 6);
  std::memcpy(h + 263, "00", 2);
  std::memcpy(h + 265, "root", 4);
  std::memcpy(h + 297, "root", 4);
  std::memcpy(h + 345, prefix.data(), prefix.size());
  unsigned sum = 0;
  std::memset(h + 148, ' ', 8);
  for (size_t i = 0; i < kBlock; ++i) sum += h[i];
  std::snprintf(reinterpret_cast<char*>(h + 148), 8, "%06o", sum);  // six digits, NUL, space
  h[155] = ' ';
  return true;
}

}  // namespace

bool use_checks(Checks way) {
#ifdef __SSE2__
  switch (way) {
    case Checks::kFastest:
      wide_sums = kHasAvx2;
      wide_headers = kHasAvx2Bmi2;
      return true;
    case Checks::kSse2:
      wide_sums = wide_headers = false;
      return true;
    case Checks::kAvx2:
      if (!kHasAvx2) return false;
      wide_sums = true;
      wide_headers = false;
      return true;
    case Checks::kAvx2Bmi2:
      if (!kHasAvx2Bmi2) return false;
      wide_sums = wide_headers = true;
      return true;
  }
  return false;
#else
  return way == Checks::kFastest;
#endif
}

int parse(const uint8_t* data, size_t size, std::vector<Entry>& entries) {
  entries.clear();
  MemorySource src(data, size);
  return scan(src, [&](std::string_view name, uint64_t offset, uint64_t n, bool) {
    entries.push_back({std::string(name), offset, n});
  });
}

int open_path(const std::string& path, Library& lib) {
  close(lib);
  struct stat st;
  bool not_regular;
  io::File f = open_archive(path, st, not_regular);
  if (!f) return not_regular ? -2 : -1;
  if (st.st_size < static_cast<off_t>(kBlock)) return -2;
  uint8_t h[kBlock];
  uint64_t data_size;
  if (!read_file_at(f.get(), 0, h, kBlock) || header_kind(h, data_size) < 0) return -2;
  lib.path = path;
  return 0;
}

void close(Library& lib) {
  lib.path.clear();
  lib.listed = false;
  lib.lookups = 0;
  lib.items.clear();
  lib.names.clear();
  lib.slots.clear();
}

int find(const Library& lib, const std::string& name) {
  return lookup(lib, name) ? 0 : -1;
}

size_t count(const Library& lib) {
  if (!lib.listed) list(lib);
  return lib.items.size();
}

namespace {

// An entry into a byte vector of either kind; a short read leaves `out` empty.
template <class Vector>
int read_entry(const Library& lib, const std::string& name, Vector& out) {
  out.clear();
  const Library::Item* e = lookup(lib, name);
  if (!e) return -1;
  struct stat st;
  bool not_regular;
  io::File f = open_archive(lib.path, st, not_regular);
  if (!f) return -2;
  Vector buf(e->size);
  if (e->size && !read_file_at(f.get(), e->offset, buf.data(), buf.size())) return -2;
  out = std::move(buf);
  return 0;
}

}  // namespace

int read(const Library& lib, const std::string& name, std::vector<uint8_t>& out) {
  return read_entry(lib, name, out);
}

int read(const Library& lib, const std::string& name, Bytes& out) {
  return read_entry(lib, name, out);
}

int write(const std::string& path, const std::vector<NewEntry>& entries) {
  std::vector<std::vector<uint8_t>> headers;
  for (const NewEntry& e : entries) {
    headers.emplace_back(kBlock);
    if (!make_header(e, headers.back().data())) return -1;
  }
  std::string tmp = path + ".tmp";
  io::File f(tmp, "wb");
  if (!f) return -1;
  static const uint8_t zeros[kBlock] = {};
  bool ok = true;
  for (size_t i = 0; i < entries.size() && ok; ++i) {
    const auto& data = entries[i].data;
    ok = std::fwrite(headers[i].data(), 1, kBlock, f.get()) == kBlock &&
         (data.empty() || std::fwrite(data.data(), 1, data.size(), f.get()) == data.size());
    size_t pad = round_up(data.size()) - data.size();
    ok = ok && std::fwrite(zeros, 1, pad, f.get()) == pad;
  }
  // End of archive: two zero blocks, the whole padded to a multiple of 10 KB
  // as tar itself writes it.
  uint64_t written = 0;
  for (const auto& e : entries) written += kBlock + round_up(e.data.size());
  written += 2 * kBlock;
  uint64_t total = (written + 10239) / 10240 * 10240;
  for (uint64_t n = written - 2 * kBlock; ok && n < total; n += kBlock)
    ok = std::fwrite(zeros, 1, kBlock, f.get()) == kBlock;
  ok = std::fflush(f.get()) == 0 && ok;
  if (!f.close()) ok = false;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return -1;
  }
  return 0;
}

}  // namespace library
