// Commands driven in-process, where the virtual clock, the open boxes and
// the pointer's visibility can be read directly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dos.h"
#include "platform/input.h"
#include "statskeep/rldata.h"
#include "tests/support/scenario.h"
#include "ui/message.h"

namespace {

TEST(StatsKeeperInProcess, WaitBoxesCloseAndThePointerComesBack) {
  const std::string dir = scenario::make_game_dir("inprocess");
  const std::string script = dir + ".script";
  const std::string trace_file = dir + ".trace";
  scenario::write_file(script,
                       "key Enter\n"                  // back-up: YES
                       "key Enter\nkey Enter\n");     // back-up of a missing file: YES, OK
  setenv("ZYR_SCRIPT", script.c_str(), 1);
  setenv("ZYR_TRACE", trace_file.c_str(), 1);
  const auto home = std::filesystem::current_path();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  rungm = 0;
  program_init();

  // The loading notice stays two seconds on the clock, then goes.
  const uint64_t before = dos::clock_ms();
  LoadLeagueFile(0);
  EXPECT_GE(dos::clock_ms() - before, 2000u);
  EXPECT_EQ(_currentmessage, 0);
  EXPECT_TRUE(input::mouse_visible());

  BackUp(0);
  EXPECT_TRUE(scenario::file_exists(dir + "/LEAGUE_A.BAK"));
  EXPECT_EQ(_currentmessage, 0);
  EXPECT_TRUE(input::mouse_visible());

  // A league file gone since it was loaded: a message, and the program goes on.
  std::filesystem::remove(dir + "/LEAGUE_A.BLR");
  BackUp(0);
  EXPECT_EQ(_currentmessage, 0);
  EXPECT_TRUE(input::mouse_visible());
  EXPECT_NE(scenario::read_file(trace_file)
                .find("box-open kind=\"dialog\" title=\"** MESSAGE **\" "
                      "lines=\"There is no 'LEAGUE_A.BLR'\""),
            std::string::npos);
  ASSERT_EQ(chdir(home.c_str()), 0);
}

}  // namespace
