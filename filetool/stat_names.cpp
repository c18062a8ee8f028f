/*
 * Turns a statistic's index into a pair of names, one for JSON and one for CSV. The main
 * statistics are searched for in a table per player kind, while the second set has names only for
 * three injury entries. An index without a known name gets a numbered one, so a lookup does not
 * fail.
 */
#include "filetool/stat_names.h"

#include "formats/team_record.h"

namespace filetool {
namespace {

struct Known {
  int index;
  const char* json;
  const char* csv;
};

// Rows are matched by their index field, not their position, so gaps are allowed: 12 has no row
// and becomes stat_12 and STAT_12.
constexpr Known kBatter[] = {
    {0, "games", "GP"},
    {2, "games_at_c", "G_C"},
    {3, "games_at_1b", "G_1B"},
    {4, "games_at_2b", "G_2B"},
    {5, "games_at_3b", "G_3B"},
    {6, "games_at_ss", "G_SS"},
    {7, "games_at_lf", "G_LF"},
    {8, "games_at_cf", "G_CF"},
    {9, "games_at_rf", "G_RF"},
    {10, "games_at_dh", "G_DH"},
    {11, "at_bats", "AB"},
    {14, "doubles", "2B"},
    {15, "triples", "3B"},
    {16, "home_runs", "HR"},
    {17, "runs_batted_in", "RBI"},
    {18, "walks", "BB"},
    {20, "stolen_bases", "SB"},
    {21, "caught_stealing", "CS"},
    {22, "batting_average", "BAVG"},
    {23, "average_vs_left", "LAVG"},
    {24, "average_vs_right", "RAVG"},
    {25, "slugging_average", "SAVG"},
    {27, "fielding_percentage", "FPCT"},
    {31, "column_dl", "DL"},
    {32, "column_ha", "HA"},
    {33, "column_ra", "RA"},
    {34, "column_da", "DA"},
    {35, "column_na", "NA"},
    {36, "column_ar", "AR"},
    {37, "column_sp", "SP"},
    {formats::kBatterPhotoStat, "photo", "PHOTO"},
};

// Some CSV names also occur in the batter table with another meaning, such as HA, so a name is
// clear only together with its player kind.
constexpr Known kPitcher[] = {
    {0, "wins", "W"},
    {1, "losses", "L"},
    {2, "saves", "SV"},
    {3, "games", "GP"},
    {4, "games_started", "GS"},
    {5, "complete_games", "CG"},
    {6, "innings_pitched", "IP"},
    {7, "hits_allowed", "HA"},
    {8, "walks", "BB"},
    {9, "strikeouts", "SO"},
    {10, "shutouts", "SH"},
    {11, "earned_run_average", "ERA"},
    {12, "games_finished", "GF"},
    {13, "home_runs_allowed", "HR"},
    {14, "batting_average_against", "BAVG"},
    {15, "average_vs_left", "LAVG"},
    {16, "average_vs_right", "RAVG"},
    {formats::kPitcherPhotoStat, "photo", "PHOTO"},
};

// Unlike the tables above, this one is read by position, so the rows must stay in order.
constexpr Known kInjury[] = {
    {0, "injury_status", "INJURED"},
    {1, "injury_out_for", "OUT_FOR"},
    {2, "injury_games_missed", "GAMES_MISSED"},
};

template <std::size_t N>
StatName lookup(const Known (&table)[N], int index, const char* json, const char* csv) {
  for (const Known& k : table)
    if (k.index == index) return {k.json, k.csv};
  return {json + std::to_string(index), csv + std::to_string(index)};
}

StatName second(int index, int injury) {
  // The 3 must match the rows of kInjury. With injury at 10, index 11 takes row 1, injury_out_for,
  // and 13 becomes second_13.
  if (index >= injury && index < injury + 3) {
    const Known& k = kInjury[index - injury];
    return {k.json, k.csv};
  }
  return {"second_" + std::to_string(index), "SECOND_" + std::to_string(index)};
}

}  // namespace

StatName batter_stat(int index) {
  return lookup(kBatter, index, "stat_", "STAT_");
}
StatName pitcher_stat(int index) {
  return lookup(kPitcher, index, "stat_", "STAT_");
}
StatName batter_second(int index) {
  return second(index, formats::kBatterInjuryStat);
}
StatName pitcher_second(int index) {
  return second(index, formats::kPitcherInjuryStat);
}

}  // namespace filetool
