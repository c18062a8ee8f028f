/*
 * Turns a JournalRecord into the bytes of a journal and back, and computes the checksum and the
 * piece digests those bytes carry. Encoding builds the body first, because its length goes in
 * front of it, and appends the checksum last. Decoding goes the other way: magic, length and
 * checksum must hold before a bounds-checked reader takes the fields one by one. The two walk the
 * fields in the same order and branch on the version at the same places, so a change to one needs
 * the same change in the other.
 */
#include "io/journal_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace io {

namespace {
constexpr char kMagic1[] = "ZYRJNL01";
constexpr char kMagic2[] = "ZYRJNL02";
constexpr std::size_t kMagicSize = 8;

void put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A string longer than 65535 bytes is cut, so that the u16 count always agrees with the bytes that
// follow it.
void put_string(std::vector<uint8_t>& out, const std::string& s) {
  const std::size_t n = s.size() > 0xFFFF ? 0xFFFF : s.size();
  put(out, n, 2);
  out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

// A bounded cursor over bytes up to end. Failure is sticky: after one short read every get gives 0
// and every take gives false, so decode_journal can read several fields and test ok later. at
// never passes end, which keeps end - at from wrapping.
struct Reader {
  const std::vector<uint8_t>& bytes;
  std::size_t at;
  std::size_t end;
  bool ok = true;

  std::size_t left() const { return ok ? end - at : 0; }
  uint64_t get(int n) {
    if (!ok || end - at < static_cast<std::size_t>(n)) {
      ok = false;
      return 0;
    }
    uint64_t v = 0;
    // Each byte is widened to 64 bits before the shift; as an int it could not be shifted by 32 or
    // more.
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

// Only a is folded, so b must be given in upper case.
bool equal_nocase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}
}  // namespace

uint32_t crc32(const uint8_t* data, std::size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // The table is for the reflected CRC-32, which takes the low bit first; it is built once, at
      // the first call.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint64_t piece_digest(const uint8_t* data, std::size_t size) {
  // FNV-1a over the bytes and their count, then a finalising mix.
  uint64_t h = 0xcbf29ce484222325ull ^ size;
  // The product wraps modulo 2^64 as intended. Digests are stored in journals, so another formula
  // here would no longer match those already written.
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 0x100000001b3ull;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  return h ^ (h >> 33);
}

int64_t piece_count(int64_t offset, int64_t size) {
  if (size <= 0) return 0;
  // Counts the blocks from the first byte's to the last byte's. With blocks of 64, offset 60 and
  // size 10 cover bytes 60 to 69: 69 / 64 - 60 / 64 + 1 = 2 pieces, of 4 and 6 bytes.
  return (offset + size - 1) / kDigestBlock - offset / kDigestBlock + 1;
}

std::vector<uint64_t> piece_digests(int64_t offset, const uint8_t* bytes, std::size_t size) {
  std::vector<uint64_t> out;
  out.reserve(static_cast<std::size_t>(piece_count(offset, static_cast<int64_t>(size))));
  for_each_piece(offset, static_cast<int64_t>(size), [&](int64_t at, int64_t n) {
    out.push_back(piece_digest(bytes + at, static_cast<std::size_t>(n)));
  });
  return out;
}

bool data_file_name(const std::string& name) {
  static const char* const kNames[] = {"ZYR_94.BTR",   "ZYR_94.MAP",   "ZYR_94FS.BTR",
                                       "ZYR_94FS.MAP", "LEAGUE_A.BLR", "LEAGUE_B.BLR",
                                       "LEAGUE_C.BLR", "LEAGUE_D.BLR"};
  return std::any_of(std::begin(kNames), std::end(kNames),
                     [&](const char* n) { return equal_nocase(name, n); });
}

std::vector<uint8_t> encode_journal(const JournalRecord& record) {
  const bool v1 = record.version == 1;
  std::vector<uint8_t> body;
  put(body, static_cast<uint64_t>(record.time), 8);
  put_string(body, record.change.program);
  put_string(body, record.change.command);
  put_string(body, record.change.key);
  if (!v1) put(body, static_cast<uint32_t>(record.change.undoes), 4);
  put(body, record.files.size(), 4);
  for (const JournalFile& f : record.files) {
    put_string(body, f.name);
    put(body, static_cast<uint64_t>(f.old_length), 8);
    if (!v1) put(body, static_cast<uint64_t>(f.new_length), 8);
    put(body, f.ranges.size(), 4);
    for (const JournalRange& r : f.ranges) {
      put(body, static_cast<uint64_t>(r.offset), 8);
      put(body, r.old_bytes.size(), 4);
      body.insert(body.end(), r.old_bytes.begin(), r.old_bytes.end());
      if (v1) continue;
      // A new_size of -1 (none recorded) is written as 0 rather than as a huge unsigned count.
      put(body, static_cast<uint64_t>(std::max<int64_t>(r.new_size, 0)), 4);
      put(body, r.new_digests.size(), 4);
      for (uint64_t d : r.new_digests) put(body, d, 8);
    }
  }
  // Copies kMagicSize bytes, which leaves out the literal's closing NUL.
  std::vector<uint8_t> out(v1 ? kMagic1 : kMagic2, (v1 ? kMagic1 : kMagic2) + kMagicSize);
  put(out, body.size(), 4);
  out.insert(out.end(), body.begin(), body.end());
  // The checksum is computed before put appends it, so it covers everything but itself.
  put(out, crc32(out.data(), out.size()), 4);
  return out;
}

bool decode_journal(const std::vector<uint8_t>& bytes, JournalRecord& record) {
  // The 8 are the length field and the checksum, 4 bytes each; this minimum also keeps the
  // subtractions below from wrapping.
  if (bytes.size() < kMagicSize + 8) return false;
  int version = 0;
  if (std::memcmp(bytes.data(), kMagic1, kMagicSize) == 0) version = 1;
  if (std::memcmp(bytes.data(), kMagic2, kMagicSize) == 0) version = 2;
  if (version == 0) return false;
  Reader head{bytes, kMagicSize, bytes.size()};
  const uint64_t n = head.get(4);
  // The length must match exactly, so neither a cut file nor one with extra bytes passes: a file
  // of 100 bytes must say 84.
  if (n != bytes.size() - kMagicSize - 8) return false;
  const std::size_t crc_at = bytes.size() - 4;
  Reader crc{bytes, crc_at, bytes.size()};
  if (crc.get(4) != crc32(bytes.data(), crc_at)) return false;

  Reader in{bytes, kMagicSize + 4, crc_at};
  record = JournalRecord{};
  record.version = version;
  record.time = static_cast<int64_t>(in.get(8));
  record.change.program = in.get_string();
  record.change.command = in.get_string();
  record.change.key = in.get_string();
  if (version == 2) {
    const uint64_t undoes = in.get(4);
    // Keeps the cast to int below in range.
    if (undoes > 0x7FFFFFFF) return false;
    record.change.undoes = static_cast<int>(undoes);
  }
  const uint64_t files = in.get(4);
  // The count itself is not bounded, but the loop ends as soon as a field runs past the body, so a
  // huge count costs no more than the bytes present.
  for (uint64_t i = 0; in.ok && i < files; ++i) {
    JournalFile f;
    f.name = in.get_string();
    f.old_length = static_cast<int64_t>(in.get(8));
    if (version == 2) f.new_length = static_cast<int64_t>(in.get(8));
    const uint64_t ranges = in.get(4);
    for (uint64_t k = 0; in.ok && k < ranges; ++k) {
      JournalRange r;
      r.offset = static_cast<int64_t>(in.get(8));
      const std::size_t len = in.get(4);
      const uint8_t* p = nullptr;
      // The old bytes are copied only once take has shown that len of them are there.
      if (in.take(len, p)) r.old_bytes.assign(p, p + len);
      if (version == 2) {
        r.new_size = static_cast<int64_t>(in.get(4));
        // Whether the count suits the range is for the reader of the record
        // to judge; here only that the digests are there.
        const uint64_t pieces = in.get(4);
        // Dividing the bytes left avoids an overflow in pieces * 8, and the test comes before
        // resize allocates anything.
        if (pieces > in.left() / 8) return false;
        r.new_digests.resize(static_cast<std::size_t>(pieces));
        for (uint64_t& d : r.new_digests) d = in.get(8);
      }
      f.ranges.push_back(std::move(r));
    }
    record.files.push_back(std::move(f));
  }
  // The fields must fill the body exactly; leftover bytes refuse the record.
  return in.ok && in.at == crc_at;
}

}  // namespace io
