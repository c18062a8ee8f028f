// The menu resources of the two programs, in the .DDM format.
#pragma once
#include <cstdint>
#include <vector>

namespace zyrdata {

// "ZYRTE.DDM": File (F), Edit (E), Help (H) with the items the team editor
// binds to menu and item numbers.
std::vector<uint8_t> team_editor_menus();
// "ZYRSK.DDM": File (F), Options (O), Help (H) for the stats keeper.
std::vector<uint8_t> stats_keeper_menus();

}  // namespace zyrdata
