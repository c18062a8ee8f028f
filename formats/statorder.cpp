/*
 * Parses the stat map's text lines, tests a map, and reorders the pstat array of every batter and
 * pitcher in place. ToWorkingOrder and ToFileOrder undo each other only when the map passes
 * IsPermutation, which they do not call themselves. The record does not note which order it is in,
 * so the calls must alternate.
 */
#include "formats/statorder.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace statorder {

bool ParseMapLine(std::string_view line, char (&caption)[kCaptionBytes], int16_t& index) {
  size_t comma = line.find(',');
  if (comma == std::string_view::npos) return false;
  std::memset(caption, 0, kCaptionBytes);
  std::string_view cap = line.substr(0, comma);
  // At most 11 bytes go over the zeroed buffer, so the caption always ends in NUL.
  std::memcpy(caption, cap.data(), cap.size() < kCaptionBytes - 1 ? cap.size() : kCaptionBytes - 1);
  // atoi needs a terminating NUL, which a string_view does not promise; text without a leading
  // number gives 0.
  std::string rest(line.substr(comma + 1));
  index = static_cast<int16_t>(std::atoi(rest.c_str()));
  return true;
}

bool IsPermutation(const int16_t* map, int n) {
  bool seen[formats::kBatterStats] = {};
  for (int j = 0; j < n; ++j) {
    // The range test comes first so that seen is never indexed out of bounds; n may not exceed
    // kBatterStats.
    if (map[j] < 0 || map[j] >= n || seen[map[j]]) return false;
    seen[map[j]] = true;
  }
  return true;
}

namespace {

// pstat lies at an odd offset inside the packed records: copy through bytes.
template <int N>
void Permute(void* pstat, const int16_t* map, bool to_working) {
  int16_t from[N], to[N];
  std::memcpy(from, pstat, sizeof from);
  // Starting from a copy lets slots that a bad index skips keep their old values.
  std::memcpy(to, pstat, sizeof to);
  for (int j = 0; j < N; ++j) {
    if (map[j] < 0 || map[j] >= N) continue;
    // With map {2,0,1}, file order a b c becomes c a b; the other branch turns c a b back into a b
    // c.
    if (to_working)
      to[j] = from[map[j]];
    else
      to[map[j]] = from[j];
  }
  std::memcpy(pstat, to, sizeof to);
}

void PermuteAll(BB_TFB& tfb, const StatMap& m, bool to_working) {
  for (auto& b : tfb.bd)
    Permute<formats::kBatterStats>(reinterpret_cast<char*>(&b) + offsetof(BATTERDATA, pstat),
                                   m.batmap, to_working);
  for (auto& p : tfb.pd)
    Permute<formats::kPitcherStats>(reinterpret_cast<char*>(&p) + offsetof(PITCHERDATA, pstat),
                                    m.pitmap, to_working);
}

}  // namespace

void ToWorkingOrder(BB_TFB& tfb, const StatMap& m) {
  PermuteAll(tfb, m, true);
}
void ToFileOrder(BB_TFB& tfb, const StatMap& m) {
  PermuteAll(tfb, m, false);
}

int FindSlot(const StatMap& m, char kind, int index) {
  if (kind == 'b' || kind == 'B') {
    for (int j = 0; j < formats::kBatterStats; ++j)
      if (m.batmap[j] == index) return j;
  } else if (kind == 'p' || kind == 'P') {
    for (int j = 0; j < formats::kPitcherStats; ++j)
      if (m.pitmap[j] == index) return j;
  }
  return -1;
}

}  // namespace statorder
