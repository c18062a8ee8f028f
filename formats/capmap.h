// The cap map "ZYRHATS.RSC": where each franchise's cap lies on the cap
// sheet. Kept apart from the drawing so the reader can be tried on any bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace capmap {

constexpr char kMagic[] = "QUARNELBROOK BASEBALL CAP MAP";
constexpr int kRecords = 48;

#pragma pack(push, 1)
struct HatRecord {
  char abbr[4];  // only the first three characters are compared
  int16_t x, y;  // top left corner of the cap on the cap sheet
  char unused[4];
};
#pragma pack(pop)
static_assert(sizeof(HatRecord) == 12);

struct CapMap {
  char hathdr[33] = {};
  HatRecord hatrec[kRecords] = {};
};

// The part of the file that is read: the header and the 48 records.
constexpr size_t kBytes = sizeof(CapMap::hathdr) + sizeof(CapMap::hatrec);
static_assert(kBytes == 609);

// Takes the first kBytes of data. mended: a cap map cut short is refused like
// a wrong one, not half used. False also when the header is not the magic text.
inline bool Parse(const uint8_t* data, size_t size, CapMap& m) {
  m = CapMap{};
  if (size < kBytes) return false;
  std::memcpy(m.hathdr, data, sizeof m.hathdr);
  std::memcpy(m.hatrec, data + sizeof m.hathdr, sizeof m.hatrec);
  return std::strncmp(m.hathdr, kMagic, sizeof m.hathdr) == 0;
}

// The first record whose abbreviation agrees with the key in its first three
// characters (a shorter key compares its terminator too), or nullptr.
inline const HatRecord* Find(const CapMap& m, std::string_view key) {
  std::string k(key.substr(0, 3));
  for (const HatRecord& h : m.hatrec)
    if (std::strncmp(h.abbr, k.c_str(), 3) == 0) return &h;
  return nullptr;
}

}  // namespace capmap
