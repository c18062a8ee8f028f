// A league team whose slot another program changed after the load: the save
// asks before writing over it. "Don't Save" keeps the other program's bytes
// and the unsaved changes; "Save" writes the team over them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/platform.h"
#include "teamedit/save.h"
#include "teamedit/select.h"
#include "teamedit/startup.h"
#include "teamedit/state.h"
#include "tests/support/scenario.h"

namespace {

TEST(SlotChanged, TheSaveAsksBeforeWritingOverIt) {
  const std::string dir = scenario::make_game_dir("slot-changed");
  // The question twice: "Don't Save", then "Save".
  scenario::write_file(dir + ".script", "key Tab\nkey Enter\nkey Enter\n");
  setenv("ZYR_SCRIPT", (dir + ".script").c_str(), 1);
  setenv("ZYR_TRACE", (dir + ".trace").c_str(), 1);
  const auto home = std::filesystem::current_path();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  rungm = 0;
  platform::init("Team Editor");
  program_init();
  LoadTeam("ATL94_A");
  ASSERT_TRUE(leagueteam);
  const std::size_t at = static_cast<std::size_t>(teamoffset) + 5000;
  std::string league = scenario::read_file("LEAGUE_A.BLR");
  const char loaded = league[at];
  league[at] = static_cast<char>(loaded ^ 0x55);  // another program's change
  scenario::write_file("LEAGUE_A.BLR", league);
  teamchanged = 1;

  SaveTeam();
  EXPECT_EQ(scenario::read_file("LEAGUE_A.BLR"), league);
  EXPECT_EQ(teamchanged, 1);
  SaveTeam();
  EXPECT_EQ(scenario::read_file("LEAGUE_A.BLR")[at], loaded);
  EXPECT_EQ(teamchanged, 0);
  ASSERT_EQ(chdir(home.c_str()), 0);
  const std::string trace = scenario::read_file(dir + ".trace");
  std::size_t asked = 0;
  for (std::size_t p = 0; (p = trace.find("title=\"Team Changed\"", p)) != std::string::npos; ++p)
    ++asked;
  EXPECT_EQ(asked, 2u) << trace;
}

}  // namespace
