// Any bytes as "TEREMAP.MAP", read line by line as the start-up reads it.
// Whatever the map holds, moving a team between file and working order stays
// inside each player's statistics; a map that passes the checks carries every
// record there and back unchanged, and the slot lookup agrees with it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/statorder.h"
#include "formats/textline.h"

namespace {

bool ReadGroup(FILE* f, int n, int16_t* map, char (*labels)[statorder::kCaptionBytes]) {
  std::string line;
  for (int j = 0; j < n; ++j) {
    textline::Next(f, line);
    if (!statorder::ParseMapLine(line, labels[j], map[j])) return false;
  }
  return true;
}

bool Terminated(const char (*labels)[statorder::kCaptionBytes], int n) {
  for (int j = 0; j < n; ++j)
    if (labels[j][statorder::kCaptionBytes - 1] != '\0') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> copy(data, data + size);
  FILE* f = size > 0 ? fmemopen(copy.data(), size, "r") : nullptr;
  statorder::StatMap m;
  bool read = ReadGroup(f, formats::kBatterStats, m.batmap, m.batlabel) &&
              ReadGroup(f, formats::kPitcherStats, m.pitmap, m.pitlabel);
  if (f) std::fclose(f);
  if (!Terminated(m.batlabel, formats::kBatterStats) ||
      !Terminated(m.pitlabel, formats::kPitcherStats))
    __builtin_trap();

  BB_TFB team;
  auto* bytes = reinterpret_cast<uint8_t*>(&team);
  for (size_t i = 0; i < sizeof team; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  BB_TFB before = team;
  statorder::ToWorkingOrder(team, m);
  statorder::ToFileOrder(team, m);
  bool sound = read && statorder::IsPermutation(m.batmap, formats::kBatterStats) &&
               statorder::IsPermutation(m.pitmap, formats::kPitcherStats);
  if (!sound) return 0;
  if (std::memcmp(&team, &before, sizeof team) != 0) __builtin_trap();
  for (int j = 0; j < formats::kBatterStats; ++j)
    if (statorder::FindSlot(m, 'b', m.batmap[j]) != j) __builtin_trap();
  for (int j = 0; j < formats::kPitcherStats; ++j)
    if (statorder::FindSlot(m, 'P', m.pitmap[j]) != j) __builtin_trap();
  if (statorder::FindSlot(m, 'b', formats::kBatterStats) != -1 ||
      statorder::FindSlot(m, 'x', 0) != -1)
    __builtin_trap();
  return 0;
}
