// Reading a team record back out of the bytes of a saved file, with the
// game directory's own stat order map and field map.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/team_record.h"

namespace bytes {

using Bytes = std::vector<uint8_t>;

// A team as the editor itself would save it: fixture::Team, and every slot
// without a player holds the team byte and the photo number -1.
BB_TFB TidyTeam(const std::string& key, int batters, int pitchers, int code);

// Working slot -> file index, from the directory's "TEREMAP.MAP".
struct StatMap {
  std::vector<int> bat, pit;
};
StatMap ReadStatMap(const std::string& dir);

// Field rectangles of "TEFIELDS.MAP" as the editor stores them (y minus 2).
struct Rect {
  int x1, y1, x2, y2;
};
std::vector<Rect> ReadFieldMap(const std::string& dir);

int Int16(const Bytes& b, size_t offset);
// Byte offsets of batter / pitcher slot `slot` of the record at `record`.
size_t Batter(size_t record, int slot);
size_t Pitcher(size_t record, int slot);
// A statistic by file index.
int BatterStat(const Bytes& b, size_t record, int slot, int file_index);
int PitcherStat(const Bytes& b, size_t record, int slot, int file_index);
std::string Text(const Bytes& b, size_t offset, size_t max);

// Offsets where two files differ (past the shorter one's end too).
std::vector<size_t> Differences(const Bytes& a, const Bytes& b);

}  // namespace bytes
