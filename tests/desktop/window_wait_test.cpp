// In a real window: a click that waited while the program could not look
// (stopped, busy) acts as soon as the program runs again, not at the next
// whole second; a scale larger than the screen is cut down to one that
// fits, and said.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/scenario.h"
#include "tests/support/tools.h"
#include "tests/support/xdisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

// The team editor's first question ("Team Data": Load, New) in a window at
// scale 1; "New" is at (378, 204) of the frame.
TEST(WindowWait, AClickMadeWhileStoppedActsWhenTheProgramGoesOn) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  xdisplay::Display display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  const std::string dir = scenario::make_game_dir("wait-stopped");
  const std::string trace = dir + "/trace.log";
  const pid_t pid = xdisplay::spawn(
      {"sh", "-c", "cd '" + dir + "' && exec '" + scenario::env("ZYRTE_BIN") + "' --scale 1 nogm"},
      {"DISPLAY=" + display.name(), "ZYR_TRACE=" + trace, "ZYR_SCRIPT=", "SDL_AUDIODRIVER=dummy",
       "XDG_CONFIG_HOME=" + dir, "ASAN_OPTIONS=detect_leaks=0"});
  auto traced = [&] { return scenario::read_file(trace); };
  const std::string window = display.window("Team Editor");
  ASSERT_FALSE(window.empty()) << "window not found";
  ASSERT_TRUE(xdisplay::wait_for(
      [&] { return traced().find("title=\"Team Data\"") != std::string::npos; }));
  ASSERT_TRUE(xdisplay::wait_idle(pid));

  kill(pid, SIGSTOP);
  display.xdotool("mousemove --window " + window + " 378 204 mousedown 1 sleep 0.02 mouseup 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Going on just past a whole second of the wall clock: a program that
  // sleeps until the next one would take most of a second.
  for (;;) {
    timeval now{};
    gettimeofday(&now, nullptr);
    if (now.tv_usec >= 50000 && now.tv_usec < 150000) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const Clock::time_point resumed = Clock::now();
  kill(pid, SIGCONT);
  bool closed = false;
  while (!closed && Clock::now() - resumed < std::chrono::seconds(5)) {
    closed = traced().find("box-close answer=\"1\"") != std::string::npos;
    if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - resumed).count();
  ASSERT_TRUE(closed) << traced();
  // Waiting for the next whole second would take 850 ms or more; a busy
  // machine may take a while to run the program at all.
  EXPECT_LT(took, 500) << "the click acted " << took << " ms after the program went on";
  kill(pid, SIGTERM);
  xdisplay::finish(pid, 5);
}

// Started from a desktop menu (standard error no terminal), an error that
// ends the program before its window opens is shown in a window too: a
// game directory that cannot be used, then OK ends with status 1.
TEST(WindowWait, AnErrorBeforeTheWindowIsShownInOneWhenStderrIsNoTerminal) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  xdisplay::Display display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  const std::string dir = scenario::make_empty_dir("wait-early-error");
  const std::string err = dir + "/stderr.txt";
  const std::string trace = dir + "/trace.log";
  const pid_t pid = xdisplay::spawn(
      {"sh", "-c",
       "cd '" + dir + "' && exec '" + scenario::env("ZYRTE_BIN") + "' -C '" + dir +
           "/gone' --scale 1 nogm 2>'" + err + "'"},
      {"DISPLAY=" + display.name(), "ZYR_TRACE=" + trace, "ZYR_SCRIPT=", "SDL_AUDIODRIVER=dummy",
       "XDG_CONFIG_HOME=" + dir, "ASAN_OPTIONS=detect_leaks=0"});
  const std::string window = display.window("Team editor of the baseball game");
  ASSERT_FALSE(window.empty()) << "no window: " << scenario::read_file(err);
  ASSERT_TRUE(xdisplay::wait_for([&] {
    return scenario::read_file(trace).find("title=\"ERROR\" lines=\"The game directory\\n" + dir +
                                           "/gone\\ncannot be used: No such file or directory.") !=
           std::string::npos;
  })) << scenario::read_file(trace);
  EXPECT_NE(scenario::read_file(err).find("cannot use the game directory"), std::string::npos);
  display.xdotool("windowfocus --sync " + window);
  display.xdotool("key Return");
  EXPECT_EQ(xdisplay::finish(pid, 10), 1);
}

// The display is 1600x1200: scale 2 is the largest that fits.
TEST(WindowWait, AScaleLargerThanTheScreenIsCutDown) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  xdisplay::Display display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  const std::string dir = scenario::make_game_dir("wait-scale");
  const std::string err = dir + "/stderr.txt";
  const pid_t pid =
      xdisplay::spawn({"sh", "-c",
                       "cd '" + dir + "' && exec '" + scenario::env("ZYRTE_BIN") +
                           "' --scale 5 nogm 2>'" + err + "'"},
                      {"DISPLAY=" + display.name(), "ZYR_SCRIPT=", "SDL_AUDIODRIVER=dummy",
                       "XDG_CONFIG_HOME=" + dir, "ASAN_OPTIONS=detect_leaks=0"});
  const std::string window = display.window("Team Editor");
  ASSERT_FALSE(window.empty()) << "window not found";
  EXPECT_NE(display.xdotool("getwindowgeometry " + window).find("Geometry: 1280x960"),
            std::string::npos)
      << display.xdotool("getwindowgeometry " + window);
  EXPECT_NE(scenario::read_file(err).find(
                "zyrte: scale 5 does not fit the screen (1600x1200 usable): the window opens at "
                "scale 2"),
            std::string::npos)
      << scenario::read_file(err);
  kill(pid, SIGTERM);
  xdisplay::finish(pid, 5);
}

}  // namespace
