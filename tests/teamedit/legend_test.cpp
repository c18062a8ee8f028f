// The abbreviation legend ("LEGEND.SYS") and the editors kept from farm teams.
#include <gtest/gtest.h>

#include <cstdio>

#include "formats/menu_codes.h"
#include "tests/teamedit/run.h"

namespace {

using scenario::has_line;

std::vector<std::string> Keys(std::vector<std::string> s, const std::vector<std::string>& more) {
  s.insert(s.end(), more.begin(), more.end());
  return s;
}

// The list boxes a run showed, in order.
std::vector<std::string> Lists(const scenario::Result& r) {
  std::vector<std::string> out;
  for (const auto& l : r.lines)
    if (l.rfind("listbox title=\"", 0) == 0 && l.find("Legend") != std::string::npos)
      out.push_back(l.substr(0, l.find(" answer=")));
  return out;
}

const std::string kBatterList = "listbox title=\"Batter Data Legend\" items=\"55\"";
const std::string kPitcherList = "listbox title=\"Pitcher Data Legend\" items=\"45\"";

// F6 shows the legend of the page shown; the items of menu 2 choose by item.
TEST(Legend, EachPageAndTheMenuItems) {
  std::string dir = te::FixtureDir("legend-pages");
  std::vector<std::string> keys = {"key F6",  "key Esc", "key Tab",  "key F6",
                                   "key Esc", "key A-H", "key Enter"};
  keys = Keys(keys, {"key Esc", "key A-H", "key Down", "key Enter"});
  keys = Keys(keys, {"key Esc", "key Esc", "key Enter"});
  auto r = te::Run(dir, Keys(te::LoadTeam(0, 0), keys));
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_EQ(Lists(r),
            (std::vector<std::string>{kBatterList, kPitcherList, kBatterList, kPitcherList}))
      << r.trace;
  EXPECT_TRUE(has_line(
      r, "menu answer=\"" + std::to_string(te_menu::kBatterLegend) + "\""));  // on the pitcher page
  EXPECT_TRUE(has_line(r, "menu answer=\"" + std::to_string(te_menu::kPitcherLegend) + "\""));
  EXPECT_FALSE(has_line(r, "Unexpected EOF"));
}

// The pitcher legend is the 45 lines after the batters' 55: a file with only
// 40 of them lists 40 and says "Unexpected EOF" for each of the other five.
TEST(Legend, PitcherLinesFollowTheBatterLines) {
  std::string dir = te::FixtureDir("legend-short");
  std::string legend;
  for (int i = 0; i < 55; ++i) legend += "B" + std::to_string(i) + ",Batter line\r\n";
  for (int i = 0; i < 40; ++i) legend += "P" + std::to_string(i) + ",Pitcher line\r\n";
  scenario::write_file(dir + "/LEGEND.SYS", legend);
  std::vector<std::string> keys = {"key F6", "key Esc", "key Tab", "key F6"};
  for (int i = 0; i < 5; ++i) keys.push_back("key Enter");
  keys = Keys(keys, {"key Esc", "key Esc", "key Enter"});
  auto r = te::Run(dir, Keys(te::LoadTeam(0, 0), keys));
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_EQ(Lists(r), (std::vector<std::string>{
                          kBatterList, "listbox title=\"Pitcher Data Legend\" items=\"40\""}))
      << r.trace;
  int eofs = 0;
  for (const auto& l : r.lines) eofs += l.find("lines=\"Unexpected EOF\"") != std::string::npos;
  EXPECT_EQ(eofs, 5);
  EXPECT_GT(scenario::find_line(r, "Unexpected EOF"), scenario::find_line(r, kBatterList));
}

TEST(Legend, MissingFileIsFatal) {
  std::string dir = te::FixtureDir("legend-missing");
  std::remove((dir + "/LEGEND.SYS").c_str());
  auto r = te::Run(dir, Keys(te::LoadTeam(0, 0), {"key F6", "key Enter"}));
  EXPECT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(has_line(r, "fatal text=\"Can't open 'LEGEND.SYS:rt:948'\"")) << r.trace;
}

// On a farm team the editor items of menu 1 are refused; F7, F8, F9 open.
TEST(FarmTeam, MenuEditorsRefusedFunctionKeysOpen) {
  std::string dir = te::FixtureDir("farm-editors");
  std::vector<std::string> keys = te::LoadTeam(0, 2);  // ATL94_F
  for (int item = 2; item <= 5; ++item) {
    keys.push_back("key A-E");
    for (int i = 0; i < item; ++i) keys.push_back("key Down");
    keys.push_back("key Enter");
    keys.push_back("key Enter");
  }
  for (const char* f : {"key F7", "key F8", "key F9"})
    keys = Keys(keys, {f, "key F12", "key Enter", "key Esc"});
  keys = Keys(keys, {"key Esc", "key Enter"});
  auto r = te::Run(dir, keys);
  ASSERT_EQ(r.status, 0) << r.trace;
  for (int item = 2; item <= 5; ++item) {
    int chosen = scenario::find_line(
        r, "menu answer=\"" + std::to_string(menu_codes::code(te_menu::kEdit, item)) + "\"");
    ASSERT_GE(chosen, 0) << item << r.trace;
    EXPECT_EQ(scenario::find_line(r, "box-open", chosen),
              scenario::find_line(r, "lines=\"Not available for farm teams.\"", chosen))
        << item;
  }
  for (const char* scope : {"mod_rot", "mod_rel", "mod_pos"})
    EXPECT_TRUE(has_line(r, std::string("title=\"Internal Scope (") + scope + ")\"")) << scope;
}

}  // namespace
