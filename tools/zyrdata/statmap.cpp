/*
 * Two fixed tables tie each statistic on the roster pages to its place in the player records, and
 * the text files are generated from them. Row order in a table is the order on the page, while
 * file_index says where the value is stored, and the two differ for many rows. Because the map and
 * the legend walk the same tables in the same order, line n of either block of statistics speaks
 * of the same field. Moving a row therefore changes the page and both texts together.
 */
#include "tools/zyrdata/statmap.h"

namespace zyrdata {

// Rows of ten: the batting line, rates and averages, games by position, the
// glove and the ratings, then the player's particulars.
const std::vector<StatSlot>& batter_slots() {
  // Captions are not unique: "2B" is doubles at index 14 and games at second base at index 4, and
  // "3B" is doubled likewise. Identify a slot by its file_index, not by its caption.
  static const std::vector<StatSlot> slots = {
      {"GP", 0, "Games played"},
      {"AB", 11, "At bats"},
      {"R", 12, "Runs scored"},
      {"H", 13, "Hits"},
      {"2B", 14, "Doubles"},
      {"3B", 15, "Triples"},
      {"HR", 16, "Home runs"},
      {"RBI", 17, "Runs batted in"},
      {"BB", 18, "Bases on balls (walks)"},
      {"SO", 19, "Strikeouts"},
      {"SB", 20, "Stolen bases"},
      {"CS", 21, "Caught stealing"},
      {"BAVG", 22, "Batting average"},
      {"SAVG", 25, "Slugging average"},
      {"LAVG", 23, "Average vs. left-handed pitching"},
      {"RAVG", 24, "Average vs. right-handed pitching"},
      {"OBP", 26, "On-base percentage"},
      {"HBP", 38, "Hit by pitch"},
      {"SH", 39, "Sacrifice hits"},
      {"SF", 40, "Sacrifice flies"},
      {"C", 2, "Games played at catcher"},
      {"1B", 3, "Games played at first base"},
      {"2B", 4, "Games played at second base"},
      {"3B", 5, "Games played at third base"},
      {"SS", 6, "Games played at shortstop"},
      {"LF", 7, "Games played in left field"},
      {"CF", 8, "Games played in center field"},
      {"RF", 9, "Games played in right field"},
      {"DH", 10, "Games as designated hitter"},
      {"GS", 1, "Games started"},
      {"FPCT", 27, "Fielding percentage"},
      {"E", 28, "Errors"},
      {"PO", 29, "Putouts"},
      {"A", 30, "Assists"},
      {"DL", 31, "Durability level (0-99)"},
      {"HA", 32, "Hitting ability (0-99)"},
      {"RA", 33, "Running ability (0-99)"},
      {"DA", 34, "Defensive ability (0-99)"},
      {"NA", 35, "Nerve in the clutch (0-99)"},
      {"AR", 36, "Throwing arm (1-9)"},
      {"SP", 37, "Speed (1-9)"},
      {"GDP", 41, "Grounded into double plays"},
      {"PHOTO", 42, "Photo number (PPnnnnnn.GIF)"},
      {"AGE", 43, "Age"},
      {"YRS", 44, "Years in the majors"},
      {"HT", 45, "Height in inches"},
      {"WT", 46, "Weight in pounds"},
      {"CON", 47, "Contact rating (0-99)"},
      {"POW", 48, "Power rating (0-99)"},
      {"EYE", 49, "Batting eye rating (0-99)"},
  };
  return slots;
}

// Some captions mean something else here than for batters: "SH" is shutouts instead of sacrifice
// hits, and "HA" is hits allowed instead of hitting ability.
const std::vector<StatSlot>& pitcher_slots() {
  static const std::vector<StatSlot> slots = {
      {"W", 0, "Wins"},
      {"L", 1, "Losses"},
      {"SV", 2, "Saves"},
      {"GP", 3, "Games pitched"},
      {"GS", 4, "Games started"},
      {"CG", 5, "Complete games"},
      {"GF", 12, "Games finished"},
      {"SH", 10, "Shutouts"},
      {"IP", 6, "Innings pitched"},
      {"ERA", 11, "Earned run average"},
      {"HA", 7, "Hits allowed"},
      {"BB", 8, "Bases on balls (walks)"},
      {"SO", 9, "Strikeouts"},
      {"HR", 13, "Home runs allowed"},
      {"ER", 17, "Earned runs"},
      {"R", 18, "Runs allowed"},
      {"HB", 19, "Hit batsmen"},
      {"WP", 20, "Wild pitches"},
      {"BK", 21, "Balks"},
      {"BF", 22, "Batters faced"},
      {"BAVG", 14, "Opponents' batting average"},
      {"LAVG", 15, "Average of left-handed batters"},
      {"RAVG", 16, "Average of right-handed batters"},
      {"IBB", 23, "Intentional walks"},
      {"SVO", 24, "Save opportunities"},
      {"BS", 25, "Blown saves"},
      {"HLD", 26, "Holds"},
      {"QS", 27, "Quality starts"},
      {"PK", 28, "Pickoffs"},
      {"FPCT", 29, "Fielding percentage"},
      {"PHOTO", 30, "Photo number (PPnnnnnn.GIF)"},
      {"STA", 31, "Stamina (0-99)"},
      {"CTL", 32, "Control (0-99)"},
      {"VEL", 33, "Velocity (0-99)"},
      {"MOV", 34, "Movement (0-99)"},
      {"FLD", 35, "Fielding (0-99)"},
      {"DUR", 36, "Durability (0-99)"},
      {"AGE", 37, "Age"},
      {"YRS", 38, "Years in the majors"},
      {"WT", 39, "Weight in pounds"},
  };
  return slots;
}

// Every line gets a line end, the last one too: "A" and "B" become "A\r\nB\r\n". An empty list
// gives an empty string.
std::string dos_lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

std::string teremap_text() {
  std::vector<std::string> lines;
  for (const StatSlot& s : batter_slots())
    lines.push_back(std::string(s.caption) + "," + std::to_string(s.file_index));
  for (const StatSlot& s : pitcher_slots())
    lines.push_back(std::string(s.caption) + "," + std::to_string(s.file_index));
  return dos_lines(lines);
}

// The identity row has no slots in the tables, so its five lines are written out ahead of each
// block. Some texts contain commas themselves, as in "B,Bats (L, R or S for both)", so only the
// first comma of a line separates the abbreviation.
std::string legend_text() {
  std::vector<std::string> lines = {
      "NAME,Player name",  "TEAM,Team abbreviation", "B,Bats (L, R or S for both)",
      "T,Throws (L or R)", "POS,Position",
  };
  for (const StatSlot& s : batter_slots())
    lines.push_back(std::string(s.caption) + "," + s.description);
  for (const char* l : {"NAME,Player name", "TEAM,Team abbreviation", "B,Bats (L, R or S for both)",
                        "T,Throws (L or R)", "POS,Position (always P)"})
    lines.push_back(l);
  for (const StatSlot& s : pitcher_slots())
    lines.push_back(std::string(s.caption) + "," + s.description);
  return dos_lines(lines);
}

}  // namespace zyrdata
