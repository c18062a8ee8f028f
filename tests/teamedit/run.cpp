/*
 * Builds a game directory holding a fixed set of teams, runs the editor binary named by ZYRTE_BIN
 * in it with scripted keys, and searches the resulting trace. LoadTeam's row and button numbers
 * have meaning only against the teams FixtureDir writes, so adding or reordering teams there
 * shifts what tests select.
 */
#include "tests/teamedit/run.h"

#include <filesystem>

namespace te {

std::string FixtureDir(const std::string& name) {
  std::string dir = scenario::make_game_dir(name);
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string f = e.path().filename().string();
    // LEAGUE_A.BLR is 7 + 1 + 4 = 12 characters; longer names with the same prefix stay.
    if (f.size() == 12 && f.rfind("LEAGUE_", 0) == 0) std::filesystem::remove(e.path());
  }
  std::vector<BB_TFB> major = {fixture::Team("ATL94", 10, 8, 0), fixture::Team("ATL95", 12, 9, 0),
                               fixture::Team("BAL93", 6, 5, 1)};
  // 25 seasons exceed the 23 the season question offers, so CAL83 and CAL84 get no button.
  for (int y = 60; y < 85; ++y) major.push_back(fixture::Team("CAL" + std::to_string(y), 3, 3, 5));
  fixture::WriteDatabase(dir, "ZYR_94.MAP", "ZYR_94.BTR", major);
  fixture::WriteDatabase(dir, "ZYR_94FS.MAP", "ZYR_94FS.BTR",
                         {fixture::Team("ATL94", 4, 3, 0), fixture::Team("CHA93_F", 5, 4, 6),
                          fixture::Team("CAL70_F", 2, 2, 5)},
                         {"ATL94_F"});  // its record names itself ATL94
  fixture::WriteLeague(dir, 'A',
                       {fixture::Team("BAL93", 7, 6, 1), fixture::Team("ATL94", 9, 7, 0),
                        fixture::Team("ATL96", 8, 8, 0)});
  fixture::WriteLeague(dir, 'B', {fixture::Team("BON90", 5, 5, 3)});
  fixture::WriteLeague(dir, 'C', {fixture::Team("ATL97", 11, 10, 0)});
  fixture::WriteLeague(dir, 'D', {fixture::Team("CAL85", 4, 4, 5)});
  scenario::write_stub_program(dir, "ZYRGM.EXE");
  scenario::write_stub_program(dir, "ZYRTE.EXE");
  return dir;
}

scenario::Result Run(const std::string& dir, const std::vector<std::string>& script,
                     const std::vector<std::string>& args, const std::vector<std::string>& env) {
  return scenario::run(scenario::env("ZYRTE_BIN"), dir, args, fixture::Script(script), env);
}

std::vector<std::string> LoadTeam(int franchise, int year) {
  std::vector<std::string> s = {"key Enter"};
  for (int i = 0; i < franchise; ++i) s.push_back("key Down");
  s.push_back("key Enter");
  // The first button has the focus, so year 3 for Atlanta tabs past ATL94, ATL95 and ATL94_FARM to
  // ATL94_A.
  for (int i = 0; i < year; ++i) s.push_back("key Tab");
  s.push_back("key Enter");
  return s;
}

std::string BoxLine(const scenario::Result& r, const std::string& title) {
  int i = scenario::find_line(r, "box-open kind=");
  // The search resumes at i + 1, since starting at i would find the same line forever.
  for (; i >= 0; i = scenario::find_line(r, "box-open kind=", i + 1))
    if (r.lines[i].find("title=\"" + title + "\"") != std::string::npos) return r.lines[i];
  return "";
}

}  // namespace te
