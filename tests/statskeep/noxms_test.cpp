// Without extended memory every off-screen picture comes out of the small
// conventional pool: every command of the stats keeper still works, each
// reached and then left through the window's close request (whose question
// is one more box on top of it).
#include <gtest/gtest.h>

#include "tests/statskeep/run.h"
#include "tests/support/reached_and_closed.h"

namespace {

struct Command {
  const char* name;
  std::string reach;  // after choosing league A
  // What shows the command was reached: a trace line, else a screen that
  // differs from the menu loop's.
  const char* traced = nullptr;
};

TEST(StatsKeeperNoXms, EveryCommandWorks) {
  const Command commands[] = {
      {"about", sk::kAbout, "title=\"About Stats Keeper...\""},
      {"back-up", std::string(sk::kBackUp) + "key Enter\n", "file-write name=\"LEAGUE_A.BAK"},
      {"league again", sk::kLeagueAgain, nullptr},
      {"extract", std::string(sk::kExtract) + "key Down\n"},
      {"extract written", std::string(sk::kExtract) + "key Enter\nkey Enter\n",
       "title=\"Team Extract Completed.\""},
      {"overwrite", std::string(sk::kOverwrite) + "key Down\n"},
      {"descriptions", sk::kDescriptions, "title=\"Descriptions\""},
      {"memory report", "key A-F9\n", "title=\"Virtual Buffer Memory Report\""},
      {"exit question", "key Esc\n", "title=\"Exit Program\""},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    const std::string dir = sk::game_dir("noxms");
    auto r = sk::run(dir,
                     std::string(sk::kPickA) + "shot menu.png\n" + c.reach +
                         "shot reached.png\nclose\nkey Enter\n",
                     {"nogm", "noxms"});
    scenario::expect_reached_and_closed(r, dir, c.traced, "menu.png");
  }
}

}  // namespace
