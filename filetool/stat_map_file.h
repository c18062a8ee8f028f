// The stat order of a game directory, read from its TEREMAP.MAP as the team
// editor reads it.
#pragma once
#include <string>

#include "formats/statorder.h"

namespace filetool {

// False with problem set when the file is missing, short, has a line without
// a comma or is not a permutation.
bool load_stat_map(const std::string& dir, statorder::StatMap& map, std::string& problem);

}  // namespace filetool
