#include "tools/zyrdata/menus.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "formats/ddm_format.h"
#include "formats/menu_codes.h"

namespace zyrdata {
namespace {

// The menus are fixed: one that does not fit the format is a fault of this
// program, reported as its other failures are.
std::vector<uint8_t> encoded(const DdmMenus& m) {
  std::vector<uint8_t> out;
  std::string problem;
  if (ddm_encode(m, out, &problem) != io::Error::none) {
    std::fprintf(stderr, "zyrdata: menu resource: %s\n", problem.c_str());
    std::exit(1);
  }
  return out;
}

DdmItem item(const char* text, const char* acc = "", int active = 1) {
  return {text, active, 0, acc};
}
DdmItem separator() {
  return {"", 2, 0, ""};
}

// A pull-down whose items stand at the places their menu codes give; the
// places between them are separators.
DdmMenu menu(const char* title, std::initializer_list<std::pair<int, DdmItem>> items) {
  DdmMenu m;
  m.title = title;
  for (const auto& [code, it] : items) {
    const size_t at = static_cast<size_t>(menu_codes::item_of(code));
    if (m.items.size() < at + 1) m.items.resize(at + 1, separator());
    m.items[at] = it;
  }
  return m;
}

}  // namespace

std::vector<uint8_t> team_editor_menus() {
  using namespace te_menu;
  DdmMenus m;
  m.menus = {
      menu("~File", {{kNewTeam, item("New Team", "F1")},
                     {kLoadTeam, item("Load Team", "F5")},
                     {kSaveTeam, item("Save Team", "F4")},
                     {kPrintReport, item("Print Report", "F3")},
                     {kDosShell, item("DOS Shell")},
                     {kExit, item("Exit", "Esc")}}),
      menu("~Edit", {{kBatters, item("Batters", "Tab")},
                     {kPitchers, item("Pitchers", "Tab")},
                     {kRotation, item("Rotation", "F7")},
                     {kRelief, item("Relief", "F8")},
                     {kLineups, item("Lineups")},
                     {kGamesByPosition, item("Games by Position", "F9")},
                     // Enabled by the editor while a league team is loaded.
                     {kInjuryReport, item("Injury Report", "", 0)}}),
      menu("~Help", {{kBatterLegend, item("Batter Legend", "F6")},
                     {kPitcherLegend, item("Pitcher Legend", "F6")},
                     {kHelpScreen, item("Help", "F10")},
                     {kAbout, item("About", "F2")}}),
  };
  return encoded(m);
}

std::vector<uint8_t> stats_keeper_menus() {
  using namespace sk_menu;
  DdmMenus m;
  m.menus = {
      menu("~File", {{kAbout, item("About Stats Keeper")},
                     {kBackUp, item("Back Up League")},
                     {kSelectLeague, item("Select League")},
                     {kExit, item("Exit", "Esc")}}),
      menu("~Options", {{kExtract, item("Extract Team")}, {kOverwrite, item("Overwrite Team")}}),
      menu("~Help", {{kDescriptions, item("Descriptions")}}),
  };
  return encoded(m);
}

}  // namespace zyrdata
