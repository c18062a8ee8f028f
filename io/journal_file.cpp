#include "io/journal_file.h"

#include <array>
#include <cstring>

namespace io {

namespace {
constexpr char kMagic[] = "ZYRJNL01";
constexpr std::size_t kMagicSize = 8;

void put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void put_string(std::vector<uint8_t>& out, const std::string& s) {
  const std::size_t n = s.size() > 0xFFFF ? 0xFFFF : s.size();
  put(out, n, 2);
  out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

struct Reader {
  const std::vector<uint8_t>& bytes;
  std::size_t at;
  std::size_t end;
  bool ok = true;

  uint64_t get(int n) {
    if (!ok || end - at < static_cast<std::size_t>(n)) {
      ok = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t{bytes[at + i]} << (8 * i);
    at += n;
    return v;
  }
  bool take(std::size_t n, const uint8_t*& p) {
    if (!ok || end - at < n) return ok = false;
    p = bytes.data() + at;
    at += n;
    return true;
  }
  std::string get_string() {
    std::size_t n = get(2);
    const uint8_t* p = nullptr;
    if (!take(n, p)) return {};
    return std::string(reinterpret_cast<const char*>(p), n);
  }
};
}  // namespace

uint32_t crc32(const uint8_t* data, std::size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> encode_journal(const JournalRecord& record) {
  std::vector<uint8_t> body;
  put(body, static_cast<uint64_t>(record.time), 8);
  put_string(body, record.change.program);
  put_string(body, record.change.command);
  put_string(body, record.change.key);
  put(body, record.files.size(), 4);
  for (const JournalFile& f : record.files) {
    put_string(body, f.name);
    put(body, static_cast<uint64_t>(f.old_length), 8);
    put(body, f.ranges.size(), 4);
    for (const JournalRange& r : f.ranges) {
      put(body, static_cast<uint64_t>(r.offset), 8);
      put(body, r.old_bytes.size(), 4);
      body.insert(body.end(), r.old_bytes.begin(), r.old_bytes.end());
    }
  }
  std::vector<uint8_t> out(kMagic, kMagic + kMagicSize);
  put(out, body.size(), 4);
  out.insert(out.end(), body.begin(), body.end());
  put(out, crc32(out.data(), out.size()), 4);
  return out;
}

bool decode_journal(const std::vector<uint8_t>& bytes, JournalRecord& record) {
  if (bytes.size() < kMagicSize + 8 || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0)
    return false;
  Reader head{bytes, kMagicSize, bytes.size()};
  const uint64_t n = head.get(4);
  if (n != bytes.size() - kMagicSize - 8) return false;
  const std::size_t crc_at = bytes.size() - 4;
  Reader crc{bytes, crc_at, bytes.size()};
  if (crc.get(4) != crc32(bytes.data(), crc_at)) return false;

  Reader in{bytes, kMagicSize + 4, crc_at};
  record = JournalRecord{};
  record.time = static_cast<int64_t>(in.get(8));
  record.change.program = in.get_string();
  record.change.command = in.get_string();
  record.change.key = in.get_string();
  const uint64_t files = in.get(4);
  for (uint64_t i = 0; in.ok && i < files; ++i) {
    JournalFile f;
    f.name = in.get_string();
    f.old_length = static_cast<int64_t>(in.get(8));
    const uint64_t ranges = in.get(4);
    for (uint64_t k = 0; in.ok && k < ranges; ++k) {
      JournalRange r;
      r.offset = static_cast<int64_t>(in.get(8));
      const std::size_t len = in.get(4);
      const uint8_t* p = nullptr;
      if (in.take(len, p)) r.old_bytes.assign(p, p + len);
      f.ranges.push_back(std::move(r));
    }
    record.files.push_back(std::move(f));
  }
  return in.ok && in.at == crc_at;
}

}  // namespace io
