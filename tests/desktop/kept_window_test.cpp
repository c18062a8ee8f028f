// In a real window: the team editor whose window another X client destroys
// while a team has unsaved edits keeps them in the history folder (and
// writes no data file), as it does on an end signal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/scenario.h"
#include "tests/support/tools.h"
#include "tests/support/xdisplay.h"

namespace {

TEST(WindowKept, ADestroyedWindowKeepsTheUnsavedEdits) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  xdisplay::Display display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  const std::string dir = scenario::make_game_dir("kept-window");
  const std::string data = scenario::read_file(dir + "/ZYR_94.BTR");
  const std::string trace = dir + ".trace", err = dir + ".stderr";
  pid_t pid = xdisplay::spawn(
      {"sh", "-c",
       "cd '" + dir + "' && exec '" + scenario::env("ZYRTE_BIN") + "' --scale 1 nogm 2>'" + err +
           "'"},
      {"DISPLAY=" + display.name(), "ZYR_TRACE=" + trace, "ZYR_SCRIPT=", "SDL_AUDIODRIVER=dummy",
       "XDG_CONFIG_HOME=" + dir, "ASAN_OPTIONS=detect_leaks=0"});
  auto traced = [&] { return scenario::read_file(trace); };
  const std::string window = display.window("Team Editor");
  ASSERT_FALSE(window.empty()) << "window not found";
  display.xdotool("windowfocus --sync " + window);
  // Load, the first franchise, its first season (ATL91); then a new name.
  for (const char* key : {"Return", "Return", "Return"}) display.xdotool(std::string("key ") + key);
  ASSERT_TRUE(xdisplay::wait_for([&] {
    return traced().find("box-close answer=\"\"") != std::string::npos;
  })) << traced();
  ASSERT_TRUE(xdisplay::wait_idle(pid)) << "the program does not settle";
  display.xdotool("key Return");
  display.xdotool("type Zed");
  display.xdotool("key Return Escape");
  ASSERT_TRUE(xdisplay::wait_idle(pid)) << "the program does not settle";
  display.xdotool("windowclose " + window);
  EXPECT_EQ(xdisplay::finish(pid, 10), 0) << scenario::read_file(err);
  EXPECT_NE(traced().find("window-gone"), std::string::npos) << traced();
  EXPECT_NE(traced().find("unsaved-kept key=\"ATL91\" name=\"ZYRHIST/ATL91.UNS\""),
            std::string::npos)
      << traced();
  EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/ZYRHIST/ATL91.UNS"));
  EXPECT_TRUE(scenario::read_file(dir + "/ZYR_94.BTR") == data) << "the data file changed";
}

}  // namespace
