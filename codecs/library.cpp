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
#include <emmintrin.h>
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

bool checksum_ok(const uint8_t* h) {
  uint64_t stored;
  if (!parse_octal(h + 148, 8, stored)) return false;
  // The whole block summed in one pass, then the checksum field's own bytes
  // taken out and counted as spaces, as the format says.
  uint32_t sum = 0;
#ifdef __SSE2__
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
  sum = static_cast<uint32_t>(_mm_cvtsi128_si32(all) + _mm_cvtsi128_si32(_mm_srli_si128(all, 8)) -
                              _mm_cvtsi128_si32(field)) +
        8 * ' ';
#else
  for (size_t i = 0; i < kBlock; ++i) sum += h[i];
  for (size_t i = 148; i < 156; ++i) sum += ' ' - h[i];
#endif
  if (stored == sum) return true;
  // Some old writers summed signed bytes: the unsigned sum less 256 for
  // every byte of 128 or more.
  int64_t sum_signed = sum;
  for (size_t i = 0; i < kBlock; ++i)
    if (h[i] >= 128 && (i < 148 || i >= 156)) sum_signed -= 256;
  return static_cast<int64_t>(stored) == sum_signed;
}

size_t field_length(const uint8_t* f, size_t len) {
  const void* nul = std::memchr(f, 0, len);
  return nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - f) : len;
}

std::string field_string(const uint8_t* f, size_t len) {
  return std::string(reinterpret_cast<const char*>(f), field_length(f, len));
}

std::string_view clean_name(std::string_view name) {
  while (name.substr(0, 2) == "./") name.remove_prefix(2);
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
    if (off >= base_ && off - base_ <= held_ && n <= held_ - (off - base_))
      return buf_.data() + (off - base_);
    if (off > size_ || n > size_ - off || n > kWindow) return nullptr;
    buf_.resize(kWindow);
    base_ = off;
    held_ = 0;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kWindow, size_ - off));
    while (held_ < want) {
      ssize_t got =
          ::pread(fd_, buf_.data() + held_, want - held_, static_cast<off_t>(off + held_));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      held_ += static_cast<size_t>(got);
    }
    return n <= held_ ? buf_.data() : nullptr;
  }

 private:
  static constexpr size_t kWindow = 64 * 1024;
  int fd_;
  uint64_t size_;
  std::vector<uint8_t> buf_;
  uint64_t base_ = 0;
  size_t held_ = 0;
};

// Whether a header block opens a listing: 1 for an entry header, 0 for the
// end-of-archive marker, -1 for neither.
int header_kind(const uint8_t* h, uint64_t& data_size) {
  if (checksum_ok(h) && parse_octal(h + 124, 12, data_size)) return 1;
  // The marker's checksum field holds no digits, so it is never a header.
  static constexpr uint8_t kZero[kBlock] = {};
  return std::memcmp(h, kZero, kBlock) == 0 ? 0 : -1;
}

// Lists the archive, calling add(name, offset, size) for each regular file
// in archive order; -2 when the first header is not one.
template <typename Source, typename Add>
int scan(Source& src, Add add) {
  if (src.size() < kBlock) return -2;
  const uint64_t size = src.size();
  uint64_t pos = 0;
  std::string long_name;
  bool first = true;
  while (pos + kBlock <= size) {
    const uint8_t* h = src.at(pos, kBlock);
    if (!h) break;
    uint64_t data_size;
    int kind = header_kind(h, data_size);
    if (kind == 0) break;
    if (kind < 0) {
      if (first) return -2;
      break;
    }
    first = false;
    uint64_t data = pos + kBlock;
    if (data_size > size - data) break;  // data past the end of the file
    char type = static_cast<char>(h[156]);
    if (type == 'L') {  // GNU long name of the next entry
      if (data_size > kMaxLongName) break;
      const uint8_t* text = data_size ? src.at(data, data_size) : nullptr;
      if (data_size && !text) break;
      long_name = data_size ? field_string(text, data_size) : std::string();
    } else {
      if (type == '0' || type == 0 || type == '7') {
        std::string joined;
        std::string_view name;
        if (!long_name.empty()) {
          name = long_name;
        } else {
          name = std::string_view(reinterpret_cast<const char*>(h), field_length(h, 100));
          // The prefix field exists only in POSIX ustar headers.
          if (std::memcmp(h + 257, "ustar", 6) == 0 && h[345] != 0) {
            joined = field_string(h + 345, 155) + "/" + std::string(name);
            name = joined;
          }
        }
        name = clean_name(name);
        // Old writers mark directories as regular files named with a "/".
        if (!name.empty() && name.back() != '/') add(name, data, data_size);
      }
      long_name.clear();
    }
    pos = data + round_up(data_size);
  }
  return 0;
}

inline char lower_char(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A hash that letter case does not change: every byte with its 0x20 bit
// set (other bytes that this makes equal only share a hash), 8 at a time.
uint64_t lower_hash(std::string_view s) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    h = (h ^ (w | 0x2020202020202020ull)) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  if (i < s.size()) {
    uint64_t w = 0;
    std::memcpy(&w, s.data() + i, s.size() - i);
    h = (h ^ (w | 0x2020202020202020ull)) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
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
  return std::string_view(lib.names).substr(it.name_at, it.name_len);
}

// The slot for a name in any case: the one holding it, or the free one
// where it would go.
size_t probe(const Library& lib, std::string_view name) {
  const size_t mask = lib.slots.size() - 1;
  for (size_t i = lower_hash(name) & mask;; i = (i + 1) & mask) {
    uint32_t s = lib.slots[i];
    if (s == 0 || same_lower(item_name(lib, lib.items[s - 1]), name)) return i;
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

// Reads the listing of lib.path as the file is now. A file that cannot be
// read any more lists nothing.
void list(const Library& lib) {
  lib.listed = true;
  lib.items.clear();
  lib.names.clear();
  lib.slots.clear();
  if (lib.path.empty()) return;
  struct stat st;
  bool not_regular;
  io::File f = open_archive(lib.path, st, not_regular);
  if (!f || st.st_size < 0) return;
  FileSource src(fileno(f.get()), static_cast<uint64_t>(st.st_size));
  int rc = scan(src, [&](std::string_view name, uint64_t offset, uint64_t size) {
    if (lib.items.size() >= UINT32_MAX - 1 || lib.names.size() > UINT32_MAX - name.size()) return;
    lib.items.push_back({offset, size, static_cast<uint32_t>(lib.names.size()),
                         static_cast<uint32_t>(name.size())});
    lib.names.append(name);
  });
  if (rc != 0) {
    lib.items.clear();
    lib.names.clear();
    return;
  }
  size_t n = 8;
  while (n < 2 * lib.items.size()) n *= 2;
  lib.slots.assign(n, 0);
  // A later entry of the same name replaces the earlier one (tar -r).
  for (size_t i = 0; i < lib.items.size(); ++i)
    lib.slots[probe(lib, item_name(lib, lib.items[i]))] = static_cast<uint32_t>(i + 1);
}

const Library::Item* lookup(const Library& lib, const std::string& name) {
  if (!lib.listed) list(lib);
  if (lib.slots.empty()) return nullptr;
  uint32_t s = lib.slots[probe(lib, clean_name(name))];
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

int parse(const uint8_t* data, size_t size, std::vector<Entry>& entries) {
  entries.clear();
  MemorySource src(data, size);
  return scan(src, [&](std::string_view name, uint64_t offset, uint64_t n) {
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
