// The stat order map and the legend: which file index each field of the
// roster pages shows, its caption and what it means.
#pragma once
#include <string>
#include <vector>

namespace zyrdata {

struct StatSlot {
  const char* caption;      // at most 6 characters, shown above the field
  int file_index;           // pstat index in the files
  const char* description;  // legend text
};

// Working order: slot j is field 5 + j of the page. 50 batter slots, 40
// pitcher slots; each list is a permutation of the file indices that keeps
// the photo numbers (batter 42, pitcher 30) in their own slots.
const std::vector<StatSlot>& batter_slots();
const std::vector<StatSlot>& pitcher_slots();

// "TEREMAP.MAP": 50 batter lines then 40 pitcher lines, "caption,index".
std::string teremap_text();
// "LEGEND.SYS": 55 batter lines then 45 pitcher lines, "abbreviation,text",
// one per field of the pages (the identity row first).
std::string legend_text();

// Lines joined with the DOS line end.
std::string dos_lines(const std::vector<std::string>& lines);

}  // namespace zyrdata
