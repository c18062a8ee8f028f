// A close request of the window, wherever the stats keeper waits: the exit
// question over what is shown; "No" gives back exactly that screen and
// state, "Yes" leaves through the normal exit.
#include <gtest/gtest.h>

#include "tests/statskeep/run.h"

namespace {

struct Case {
  const char* name;
  std::string reach;      // leads to the waiting loop under test
  std::string continue_;  // typed after "No": must act as it would have before
};

int Count(const scenario::Result& r, const std::string& part) {
  int n = 0;
  for (const auto& l : r.lines) n += l.find(part) != std::string::npos;
  return n;
}

TEST(StatsKeeperCloseRequest, NoGivesBackEveryKindOfLoopAndYesLeavesFromIt) {
  const std::string a = sk::kPickA;
  const std::vector<Case> cases = {
      {"the league question", "", "key Tab\n"},
      {"the page", a, ""},
      {"an open menu", a + "key A-F\n", "key Down\n"},
      {"a menu held open by a click", a + "click 40 10\n", "key Down\n"},
      {"an alert", a + sk::kAbout, ""},
      {"a list box", a + sk::kExtract + "key Down\n", "key Down\n"},
      {"the back-up question", a + sk::kBackUp, "key Tab\n"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string dir = sk::game_dir("close-" + std::to_string(i));
    const std::string ref_dir = sk::game_dir("close-ref-" + std::to_string(i));
    auto r = sk::run(dir, c.reach +
                              "shot before.png\nclose\nshot asked.png\nclose\nkey Tab\nkey Enter\n"
                              "shot after.png\n" +
                              c.continue_ + "shot went-on.png\nclose\nkey Enter\n");
    ASSERT_EQ(r.status, 0) << r.trace;
    auto ref = sk::run(ref_dir, c.reach + c.continue_ + "shot went-on.png\nclose\nkey Enter\n");
    ASSERT_EQ(ref.status, 0) << ref.trace;
    const auto before = scenario::load_png(dir + "/before.png");
    EXPECT_NE(scenario::load_png(dir + "/asked.png").rgb, before.rgb);
    EXPECT_EQ(scenario::load_png(dir + "/after.png").rgb, before.rgb);
    EXPECT_EQ(scenario::load_png(dir + "/went-on.png").rgb,
              scenario::load_png(ref_dir + "/went-on.png").rgb);
    EXPECT_EQ(Count(r, "box-open kind=\"alert\" title=\"Exit Program\""), 2) << r.trace;
    EXPECT_TRUE(scenario::has_line(r, "exec program=\"ZYRGM.EXE\"")) << r.trace;
  }
}

}  // namespace
