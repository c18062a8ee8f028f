#include "tools/zyrdata/menus.h"

#include "formats/ddm_format.h"

namespace zyrdata {
namespace {

DdmItem item(const char* text, const char* acc = "", int active = 1) {
  return {text, active, 0, acc};
}
DdmItem separator() {
  return {"", 2, 0, ""};
}

}  // namespace

std::vector<uint8_t> team_editor_menus() {
  DdmMenus m;
  m.menus = {
      {"~File",
       {item("New Team", "F1"), item("Load Team", "F5"), item("Save Team", "F4"), separator(),
        item("Print Report", "F3"), separator(), item("DOS Shell"), item("Exit", "Esc")}},
      {"~Edit",
       {item("Batters", "Tab"), item("Pitchers", "Tab"), item("Rotation", "F7"),
        item("Relief", "F8"), item("Lineups"), item("Games by Position", "F9"),
        // Enabled by the editor while a league team is loaded.
        item("Injury Report", "", 0)}},
      {"~Help",
       {item("Batter Legend", "F6"), item("Pitcher Legend", "F6"), item("Help", "F10"), separator(),
        item("About", "F2")}},
  };
  return ddm_encode(m);
}

std::vector<uint8_t> stats_keeper_menus() {
  DdmMenus m;
  m.menus = {
      {"~File",
       {item("About Stats Keeper"), item("Back Up League"), separator(), item("Select League"),
        separator(), item("Exit", "Esc")}},
      {"~Options", {item("Extract Team"), item("Overwrite Team")}},
      {"~Help", {item("Descriptions")}},
  };
  return ddm_encode(m);
}

}  // namespace zyrdata
