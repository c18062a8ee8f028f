/*
 * Fills the map from TEREMAP.MAP in one forward pass, batter lines first and then pitcher lines,
 * and accepts it after both orders prove to be permutations. The arrays are written as lines are
 * read, so a false return can leave the map partly overwritten.
 */
#include "filetool/stat_map_file.h"

#include "filetool/game_dir.h"
#include "formats/textline.h"
#include "io/file_io.h"

namespace filetool {

bool load_stat_map(const std::string& dir, statorder::StatMap& map, std::string& problem) {
  const std::string path = find_file(dir, "TEREMAP.MAP");
  io::File f(path.empty() ? dir + "/TEREMAP.MAP" : path, "r");
  if (!f) {
    problem = "TEREMAP.MAP cannot be opened";
    return false;
  }
  // Both calls read on from the same file position; first_line only numbers the messages, counting
  // from 1.
  auto group = [&](int n, int16_t* order, char(*labels)[statorder::kCaptionBytes], int first_line) {
    for (int j = 0; j < n; ++j) {
      std::string line;
      if (!textline::Next(f.get(), line)) {
        problem = "TEREMAP.MAP ends at line " + std::to_string(first_line + j) + " (90 wanted)";
        return false;
      }
      if (!statorder::ParseMapLine(line, labels[j], order[j])) {
        problem =
            "TEREMAP.MAP line " + std::to_string(first_line + j) + ": '" + line + "' has no comma";
        return false;
      }
    }
    return true;
  };
  // The batter call must come first, and its failure skips the pitcher call, which keeps the first
  // problem.
  if (!group(formats::kBatterStats, map.batmap, map.batlabel, 1) ||
      !group(formats::kPitcherStats, map.pitmap, map.pitlabel, 1 + formats::kBatterStats))
    return false;
  if (!statorder::IsPermutation(map.batmap, formats::kBatterStats) ||
      !statorder::IsPermutation(map.pitmap, formats::kPitcherStats)) {
    problem = "TEREMAP.MAP does not name every statistic exactly once";
    return false;
  }
  return true;
}

}  // namespace filetool
