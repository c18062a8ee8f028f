// The name of every statistic of a player, by its index in the file: a long
// name for JSON (what it means) and a short column name for CSV (the head the
// report prints). Statistics the programs do not interpret are named by their
// index.
#pragma once
#include <string>

namespace filetool {

struct StatName {
  std::string json;
  std::string csv;
};

// pstat (file order) and sstat of a batter and a pitcher.
StatName batter_stat(int index);
StatName pitcher_stat(int index);
StatName batter_second(int index);
StatName pitcher_second(int index);

}  // namespace filetool
