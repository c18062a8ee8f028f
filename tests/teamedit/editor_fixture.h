// Teams for the editor tests: small statistics, known positions, lineups and
// rotation, loaded as the first season of the first franchise.
#pragma once
#include <string>
#include <vector>

#include "formats/team_record.h"
#include "tests/support/scenario.h"

namespace edfix {

// ATL94 with named players, every statistic 0 but the photo numbers, the
// lineups and rotation all zero (never set), batter b at position 1 + b % 8.
BB_TFB Team(int batters, int pitchers);
void SetBatterStat(BB_TFB& t, int slot, int file_index, int value);
void SetPitcherStat(BB_TFB& t, int slot, int file_index, int value);
// Lineup n (0..5) as {batter slot, position code} entries; the rest -1, 0.
void SetLineup(BB_TFB& t, int n, const std::vector<std::pair<int, int>>& entries);

// A fresh game directory whose major database holds only `team`, so that
// te::LoadTeam(0, 0) loads it.
std::string Dir(const std::string& name, const BB_TFB& team);

// Script lines.
std::vector<std::string> Open(const std::vector<std::string>& then);  // load, then these
std::vector<std::string> Quit();         // Esc, "Yes" (and nothing to save)
std::vector<std::string> SaveAndQuit();  // Esc, "Yes", "Save"
std::vector<std::string> Click(int x, int y);
// Menu 1 item `item` from the keyboard.
std::vector<std::string> EditMenu(int item);
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b);

// The team record at offset 0 of a database file, as saved.
BB_TFB SavedTeam(const std::string& dir, const std::string& btr = "ZYR_94.BTR");

// The rows of an editor's list whose highlight bar is drawn: the pixel at
// (bar_x + 2, top + 14 r + 7) differs from the box's red at (box_x + 1, same y).
std::vector<int> HighlightedRows(const scenario::Png& p, int box_x, int bar_x, int top, int rows);
// Whether two shots agree over the rectangle.
bool SameArea(const scenario::Png& a, const scenario::Png& b, int x1, int y1, int x2, int y2);
// How many pixels of the rectangle differ from the colour bg (0xRRGGBB).
int PixelsOtherThan(const scenario::Png& p, uint32_t bg, int x1, int y1, int x2, int y2);

}  // namespace edfix
