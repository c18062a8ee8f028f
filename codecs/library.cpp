// The image library as a ustar tar archive: listing, lookup, reading and writing.
#include "codecs/library.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "io/file_io.h"

namespace library {
namespace {

constexpr size_t kBlock = 512;
constexpr size_t kMaxLongName = 4096;

// Reads n bytes at an offset of the archive; false when they are not all there.
using ReadAt = std::function<bool(uint64_t offset, uint8_t* buf, size_t n)>;

uint64_t round_up(uint64_t n) {
  return (n + kBlock - 1) / kBlock * kBlock;
}

// An octal header field: optional leading spaces, at least one digit, then
// only spaces or NULs. Base-256 and anything else is refused.
bool parse_octal(const uint8_t* field, size_t len, uint64_t& value) {
  size_t i = 0;
  while (i < len && field[i] == ' ') ++i;
  value = 0;
  size_t digits = 0;
  for (; i < len && field[i] >= '0' && field[i] <= '7'; ++i, ++digits) {
    if (value >> 60) return false;
    value = value * 8 + (field[i] - '0');
  }
  if (digits == 0) return false;
  for (; i < len; ++i)
    if (field[i] != ' ' && field[i] != 0) return false;
  return true;
}

bool checksum_ok(const uint8_t* h) {
  uint64_t stored;
  if (!parse_octal(h + 148, 8, stored)) return false;
  // The whole block summed in one pass, then the checksum field's own bytes
  // taken out and counted as spaces, as the format says. A signed sum is the
  // unsigned one less 256 for every byte of 128 or more.
  uint32_t sum_unsigned = 0;
  uint32_t high = 0;
#ifdef __SSE2__
  // Per lane: the bytes' sum (psadbw) and how many were 128 or more (at
  // most 32 a lane, so a byte holds it).
  const __m128i zero = _mm_setzero_si128();
  __m128i sums = zero, highs = zero;
  for (size_t i = 0; i < kBlock; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(v, zero));
    highs = _mm_sub_epi8(highs, _mm_cmplt_epi8(v, zero));
  }
  const __m128i high_sums = _mm_sad_epu8(highs, zero);
  sum_unsigned =
      static_cast<uint32_t>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  high = static_cast<uint32_t>(_mm_cvtsi128_si32(high_sums) +
                               _mm_cvtsi128_si32(_mm_srli_si128(high_sums, 8)));
#else
  for (size_t i = 0; i < kBlock; ++i) {
    sum_unsigned += h[i];
    high += h[i] >> 7;
  }
#endif
  int32_t sum_signed = static_cast<int32_t>(sum_unsigned) - 256 * static_cast<int32_t>(high);
  for (size_t i = 148; i < 156; ++i) {
    sum_unsigned += ' ' - h[i];
    sum_signed += ' ' - static_cast<int8_t>(h[i]);
  }
  // Some old writers summed signed bytes; both forms are accepted.
  return stored == sum_unsigned || static_cast<int64_t>(stored) == sum_signed;
}

std::string field_string(const uint8_t* f, size_t len) {
  size_t n = 0;
  while (n < len && f[n]) ++n;
  return std::string(reinterpret_cast<const char*>(f), n);
}

std::string clean_name(std::string name) {
  while (name.compare(0, 2, "./") == 0) name.erase(0, 2);
  return name;
}

int scan(uint64_t size, const ReadAt& read_at, std::vector<Entry>& entries) {
  entries.clear();
  if (size < kBlock) return -2;
  uint8_t h[kBlock];
  uint64_t pos = 0;
  std::string long_name;
  bool first = true;
  while (pos + kBlock <= size) {
    if (!read_at(pos, h, kBlock)) break;
    static constexpr uint8_t kZero[kBlock] = {};
    if (std::memcmp(h, kZero, kBlock) == 0) break;  // the end-of-archive marker
    uint64_t data_size;
    if (!checksum_ok(h) || !parse_octal(h + 124, 12, data_size)) {
      if (first) return -2;
      break;
    }
    first = false;
    uint64_t data = pos + kBlock;
    if (data_size > size - data) break;  // data past the end of the file
    char type = static_cast<char>(h[156]);
    if (type == 'L') {  // GNU long name of the next entry
      if (data_size > kMaxLongName) break;
      std::vector<uint8_t> buf(data_size);
      if (data_size && !read_at(data, buf.data(), data_size)) break;
      long_name = field_string(buf.data(), buf.size());
    } else {
      if (type == '0' || type == 0 || type == '7') {
        std::string name;
        if (!long_name.empty()) {
          name = long_name;
        } else {
          name = field_string(h, 100);
          // The prefix field exists only in POSIX ustar headers.
          if (std::memcmp(h + 257, "ustar", 6) == 0) {
            std::string prefix = field_string(h + 345, 155);
            if (!prefix.empty()) name = prefix + "/" + name;
          }
        }
        name = clean_name(name);
        // Old writers mark directories as regular files named with a "/".
        if (!name.empty() && name.back() != '/') entries.push_back({name, data, data_size});
      }
      long_name.clear();
    }
    pos = data + round_up(data_size);
  }
  return 0;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

const Entry* lookup(const Library& lib, const std::string& name) {
  auto it = lib.index.find(lower(clean_name(name)));
  return it == lib.index.end() ? nullptr : &lib.entries[it->second];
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

int parse(const uint8_t* data, size_t size, std::vector<Entry>& entries) {
  return scan(
      size,
      [&](uint64_t off, uint8_t* buf, size_t n) {
        if (off > size || n > size - off) return false;
        std::memcpy(buf, data + off, n);
        return true;
      },
      entries);
}

int open_path(const std::string& path, Library& lib) {
  close(lib);
  io::File f(path, "rb");
  if (!f) return -1;
  if (fseeko(f.get(), 0, SEEK_END) != 0) return -2;
  off_t end = ftello(f.get());
  if (end < 0) return -2;
  int rc = scan(
      static_cast<uint64_t>(end),
      [&](uint64_t off, uint8_t* buf, size_t n) { return read_file_at(f.get(), off, buf, n); },
      lib.entries);
  if (rc != 0) {
    lib.entries.clear();
    return rc;
  }
  // A later entry of the same name replaces the earlier one (tar -r).
  for (size_t i = 0; i < lib.entries.size(); ++i) lib.index[lower(lib.entries[i].name)] = i;
  lib.path = path;
  return 0;
}

void close(Library& lib) {
  lib.path.clear();
  lib.entries.clear();
  lib.index.clear();
}

int find(const Library& lib, const std::string& name) {
  return lookup(lib, name) ? 0 : -1;
}

int read(const Library& lib, const std::string& name, std::vector<uint8_t>& out) {
  out.clear();
  const Entry* e = lookup(lib, name);
  if (!e) return -1;
  io::File f(lib.path, "rb");
  if (!f) return -2;
  std::vector<uint8_t> buf(e->size);
  if (e->size && !read_file_at(f.get(), e->offset, buf.data(), buf.size())) return -2;
  out = std::move(buf);
  return 0;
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
