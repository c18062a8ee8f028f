/*
 * Builds an expected team record and picks single values out of a saved file's raw bytes. Batter
 * and Pitcher turn a record's offset and a slot into a byte offset, to which the stat readers add
 * the place of a file index within pstat. Nothing checks offsets against the buffer's size, so
 * callers must pass ones inside it.
 */
#include "tests/teamedit/bytes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <sstream>

#include "tests/support/scenario.h"
#include "tests/teamedit/fixture.h"

namespace bytes {

BB_TFB TidyTeam(const std::string& key, int batters, int pitchers, int code) {
  BB_TFB t = fixture::Team(key, batters, pitchers, code);
  const int16_t none = -1;
  for (int b = 0; b < formats::kBatterSlots; ++b) {
    t.bd[b].team = static_cast<signed char>(code);
    // Slots count from 0, so batters is the first empty one; its 16-bit pstat entry 42, at byte 84
    // of the array, becomes -1.
    if (b >= batters)
      std::memcpy(reinterpret_cast<char*>(&t.bd[b]) + offsetof(BATTERDATA, pstat) + 2 * 42, &none,
                  2);
  }
  for (int p = 0; p < formats::kPitcherSlots; ++p) {
    t.pd[p].team = static_cast<signed char>(code);
    if (p >= pitchers)
      std::memcpy(reinterpret_cast<char*>(&t.pd[p]) + offsetof(PITCHERDATA, pstat) + 2 * 30, &none,
                  2);
  }
  return t;
}

namespace {
std::vector<std::string> Lines(const std::string& path) {
  std::istringstream in(scenario::read_file(path));
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}
}  // namespace

StatMap ReadStatMap(const std::string& dir) {
  StatMap m;
  std::vector<std::string> lines = Lines(dir + "/TEREMAP.MAP");
  // The first 50 lines are batter stats and the next 40 pitcher stats, so line index 50 becomes
  // pit[0]. The number after the comma is kept; std::stoi throws if there is none.
  for (size_t j = 0; j < lines.size() && j < 90; ++j) {
    int index = std::stoi(lines[j].substr(lines[j].find(',') + 1));
    (j < 50 ? m.bat : m.pit).push_back(index);
  }
  return m;
}

std::vector<Rect> ReadFieldMap(const std::string& dir) {
  std::vector<std::string> lines = Lines(dir + "/TEFIELDS.MAP");
  std::vector<Rect> out;
  for (size_t i = 0; i + 3 < lines.size(); i += 4)
    out.push_back({std::stoi(lines[i]), std::stoi(lines[i + 1]) - 2, std::stoi(lines[i + 2]),
                   std::stoi(lines[i + 3]) - 2});
  return out;
}

int Int16(const Bytes& b, size_t offset) {
  int16_t v;
  // Copied because an offset may be odd: pitcher slots are 191 bytes apart.
  std::memcpy(&v, b.data() + offset, 2);
  return v;
}

size_t Batter(size_t record, int slot) {
  return record + offsetof(BB_TFB, bd) + 232 * slot;
}
size_t Pitcher(size_t record, int slot) {
  return record + offsetof(BB_TFB, pd) + 191 * slot;
}

int BatterStat(const Bytes& b, size_t record, int slot, int file_index) {
  return Int16(b, Batter(record, slot) + offsetof(BATTERDATA, pstat) + 2 * file_index);
}

int PitcherStat(const Bytes& b, size_t record, int slot, int file_index) {
  return Int16(b, Pitcher(record, slot) + offsetof(PITCHERDATA, pstat) + 2 * file_index);
}

std::string Text(const Bytes& b, size_t offset, size_t max) {
  std::string s;
  // A text that fills all max bytes needs no terminating zero.
  for (size_t i = 0; i < max && b[offset + i]; ++i) s.push_back(static_cast<char>(b[offset + i]));
  return s;
}

std::vector<size_t> Differences(const Bytes& a, const Bytes& b) {
  std::vector<size_t> out;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) out.push_back(i);
  return out;
}

}  // namespace bytes
