// A shot right after a step of a script shows the screen that the step led
// to, finished: the same picture as after many more passes of the program's
// input loop, and not the picture from before the step.
#include "tests/support/finished_screen.h"

#include <gtest/gtest.h>

#include "tests/statskeep/run.h"

namespace {

struct Case {
  const char* name;
  std::string before;  // steps that lead to the starting screen
  std::string step;    // the step under test
  std::string after;   // steps that close what the step opened
};

TEST(StatsKeeperFinishedScreens, AShotRightAfterEachKindOfStep) {
  const std::string a = sk::kPickA;
  const std::vector<Case> cases = {
      {"league load", "", sk::kPickA, ""},
      {"menu by keys", a, sk::kAbout, "key Enter\n"},
      {"click on a menu title", a, "click 40 10\n", "key Esc\n"},
      {"back-up asked", a, sk::kBackUp, "key Tab\nkey Enter\n"},
      {"back-up done", a + sk::kBackUp, "key Enter\n", ""},
      {"extract list", a, sk::kExtract, "key Esc\n"},
      {"extract done", a + sk::kExtract, "key Enter\nkey Enter\n", "key Enter\n"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    std::string dir = sk::game_dir("finished-" + std::to_string(i));
    std::string s = c.before + "shot before.png\n" + c.step + "shot now.png\n";
    for (int k = 0; k < 20; ++k) s += "wait 1\n";
    s += "shot later.png\n" + c.after + sk::kQuit;
    auto r = sk::run(dir, s);
    ASSERT_EQ(r.status, 0) << r.trace;
    scenario::expect_finished_screen(dir);
  }
}

}  // namespace
