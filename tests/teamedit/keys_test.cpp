// The keys of the main loop, told apart by what the page shows.
#include <gtest/gtest.h>

#include "formats/menu_codes.h"
#include "tests/teamedit/run.h"

namespace {

using scenario::has_line;

// Screenshots of one run, compared left of column 638: the pitcher page is
// one column wider and the batter page leaves that column as it was.
struct Shots {
  std::string dir;
  bool same(const std::string& a, const std::string& b) const {
    auto pa = scenario::load_png(dir + "/" + a), pb = scenario::load_png(dir + "/" + b);
    if (pa.width != 640 || pb.width != 640) return false;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 638; ++x)
        if (pa.at(x, y) != pb.at(x, y)) return false;
    return true;
  }
};

std::vector<std::string> Keys(std::vector<std::string> s, const std::vector<std::string>& more) {
  s.insert(s.end(), more.begin(), more.end());
  return s;
}

TEST(Keys, RowsAndPages) {
  std::string dir = te::FixtureDir("keys-rows");
  std::vector<std::string> script = te::LoadTeam(0, 0);  // ATL94: 10 batters, 8 pitchers
  script = Keys(script, {"shot b0.png", "key Up", "shot b24.png", "key Down", "shot b0again.png"});
  for (int i = 0; i < 24; ++i) script.push_back("key PgDn");
  script = Keys(script, {"shot b24again.png", "key Down",  "shot b0wrap.png",  "key x",
                         "shot letter.png",   "key Down",  "shot b1.png",      "key Tab",
                         "shot p0.png",       "key PgUp",  "shot p14.png",     "key Down",
                         "shot p0again.png",  "key Tab",   "shot tabback.png", "key Esc",
                         "key Tab",           "key Enter", "shot no.png",      "key Esc",
                         "key Enter"});
  auto r = te::Run(dir, script);
  ASSERT_EQ(r.status, 0) << r.trace;
  Shots s{dir};
  EXPECT_FALSE(s.same("b0.png", "b24.png"));
  EXPECT_TRUE(s.same("b0.png", "b0again.png"));
  EXPECT_TRUE(s.same("b24.png", "b24again.png"));  // Up from row 0 is row 24
  EXPECT_TRUE(s.same("b0.png", "b0wrap.png"));
  EXPECT_TRUE(s.same("b0.png", "letter.png"));  // a letter only redraws
  EXPECT_FALSE(s.same("b0.png", "b1.png"));
  EXPECT_FALSE(s.same("b0.png", "p0.png"));
  EXPECT_FALSE(s.same("p0.png", "p14.png"));
  EXPECT_TRUE(s.same("p0.png", "p0again.png"));
  EXPECT_TRUE(s.same("b0.png", "tabback.png"));  // Tab from row 1 comes back at row 0
  EXPECT_TRUE(s.same("b0.png", "no.png"));       // Esc, "No" changes nothing
  EXPECT_EQ(scenario::find_line(r, "exec program"), static_cast<int>(r.lines.size()) - 1);
}

TEST(Keys, BoxesOfTheFunctionKeys) {
  std::string dir = te::FixtureDir("keys-boxes");
  auto r = te::Run(dir, Keys(te::LoadTeam(0, 0), {"key F2", "key Enter", "key F10", "key Enter",
                                                  "key F12", "key Enter", "key Esc", "key Enter"}));
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_NE(te::BoxLine(r, "About ...").find("lines=\"Kestrel Team Editor\\n"), std::string::npos);
  EXPECT_NE(te::BoxLine(r, "HELP").find("F1 - Create New Team\\nF2 - About Kestrel ...\\n"),
            std::string::npos);
  EXPECT_NE(te::BoxLine(r, "HELP").find("ESC - Exit Program\" buttons=\"OK\""), std::string::npos);
  EXPECT_NE(te::BoxLine(r, "Internal Scope (main)").find("buttons=\"Continue\""),
            std::string::npos);
  EXPECT_NE(te::BoxLine(r, "Exit Program"), "");
}

TEST(Keys, MenuBarOpensAboveRowTwenty) {
  std::string dir = te::FixtureDir("keys-bar");
  auto r =
      te::Run(dir, Keys(te::LoadTeam(0, 0), {"click 60 20", "key F12", "key Enter", "click 60 19",
                                             "key Esc", "key Esc", "key Enter"}));
  ASSERT_EQ(r.status, 0) << r.trace;
  int scope = scenario::find_line(r, "Internal Scope (main)");
  int menu = scenario::find_line(r, "menu answer=");
  ASSERT_GE(menu, 0) << r.trace;
  EXPECT_GT(menu, scope);  // the click at y 20 opened nothing
}

TEST(Keys, MenusFromTheKeyboardDispatch) {
  std::string dir = te::FixtureDir("keys-menus");
  // Menu 2 item 2 is the help box; Alt+F and Alt+E open menus 0 and 1.
  auto r = te::Run(dir, Keys(te::LoadTeam(0, 0),
                             {"key A-H", "key Down", "key Down", "key Enter", "key Enter",
                              "key A-F", "key Esc", "key A-E", "key Esc", "key Esc", "key Enter"}));
  ASSERT_EQ(r.status, 0) << r.trace;
  int help = scenario::find_line(r, "menu answer=\"" + std::to_string(te_menu::kHelpScreen) + "\"");
  ASSERT_GE(help, 0) << r.trace;
  EXPECT_GE(scenario::find_line(r, "title=\"HELP\"", help), 0);
  int none = scenario::find_line(r, "menu answer=\"-1\"", help);
  EXPECT_GE(scenario::find_line(r, "menu answer=\"-1\"", none + 1), 0);
}

// Menu 1 items 0 and 1 show row 0 of their page, as Tab does; menu 2 item 4
// is the about box and menu 0 item 7 the exit question.
TEST(Keys, MenuItemsOfThePagesAndTheExit) {
  std::string dir = te::FixtureDir("keys-menu-pages");
  auto menu = [&](const char* alt, int downs) {
    std::vector<std::string> s = {alt};
    for (int i = 0; i < downs; ++i) s.push_back("key Down");
    s.push_back("key Enter");
    return s;
  };
  auto script = Keys(te::LoadTeam(0, 0), {"shot b0.png", "key Down", "shot b1.png", "key Tab",
                                          "shot tab.png", "key Down", "shot p1.png"});
  script = Keys(script, menu("key A-E", 1));  // menu 1 item 1 from pitcher row 1
  script = Keys(script, {"shot m1.png", "key Down", "key Down"});
  script = Keys(script, menu("key A-E", 0));  // menu 1 item 0 from pitcher row 2
  script = Keys(script, {"shot m0.png", "key Down"});
  script = Keys(script, menu("key A-H", 3));  // menu 2 item 4, past the rule
  script = Keys(script, {"key Enter"});
  script = Keys(script, menu("key A-F", 5));  // menu 0 item 7
  script = Keys(script, {"key Enter"});
  auto r = te::Run(dir, script);
  ASSERT_EQ(r.status, 0) << r.trace;
  Shots s{dir};
  EXPECT_FALSE(s.same("tab.png", "p1.png"));
  EXPECT_TRUE(s.same("tab.png", "m1.png")) << "menu 1 item 1 shows pitcher row 0";
  EXPECT_TRUE(s.same("b0.png", "m0.png")) << "menu 1 item 0 shows batter row 0";
  EXPECT_FALSE(s.same("b0.png", "b1.png"));
  int about = scenario::find_line(r, "menu answer=\"" + std::to_string(te_menu::kAbout) + "\"");
  ASSERT_GE(about, 0) << r.trace;
  EXPECT_EQ(scenario::find_line(r, "box-open", about),
            scenario::find_line(r, "title=\"About ...\"", about));
  int quit =
      scenario::find_line(r, "menu answer=\"" + std::to_string(te_menu::kExit) + "\"", about);
  ASSERT_GE(quit, 0) << r.trace;
  EXPECT_EQ(scenario::find_line(r, "box-open", quit),
            scenario::find_line(r, "title=\"Exit Program\"", quit));
  EXPECT_GE(scenario::find_line(r, "exec program=\"ZYRGM.EXE\" args=\"RELOAD\"", quit), 0);
}

// Down from item 5 of menu 1 reaches the injury report only when it is
// enabled; otherwise it wraps to item 0.
TEST(Keys, InjuryItemOnlyForLeagueTeams) {
  struct Case {
    int year;            // button of the season question: ATL94, -, ATL94_FARM, ATL94_A
    bool then_major;     // load ATL94 afterwards
    const char* answer;  // the menu code Down x6 reaches
  } cases[] = {{0, false, "1"}, {2, false, "1"}, {3, false, "1537"}, {3, true, "1"}};
  for (const Case& c : cases) {
    std::string dir = te::FixtureDir("keys-injury-" + std::to_string(c.year) + c.answer);
    std::vector<std::string> script = te::LoadTeam(0, c.year);
    if (c.then_major) script = Keys(script, {"key F5", "key Enter", "key Enter"});
    std::string answer = c.answer;
    script.push_back("key A-E");
    for (int i = 0; i < 6; ++i) script.push_back("key Down");
    script = Keys(script, {"key Enter", "key Esc", "key Enter"});
    auto r = te::Run(dir, script);
    EXPECT_TRUE(has_line(r, "menu answer=\"" + answer + "\"")) << c.year << r.trace;
  }
}

}  // namespace
