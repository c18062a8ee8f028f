// The real window on a virtual X display: a key and a click sent as a user
// would reach the program, the click in frame coordinates although the
// window is shown at twice the size.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/support/scenario.h"
#include "tests/support/tools.h"
#include "tests/support/xdisplay.h"

namespace {

// Every path below dir, sorted: what a test compares before and after a run.
std::vector<std::string> paths_below(const std::string& dir) {
  std::vector<std::string> n;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    n.push_back(e.path().string());
  std::sort(n.begin(), n.end());
  return n;
}

using xdisplay::Display;
using xdisplay::spawn;
using xdisplay::wait_for;

TEST(Window, KeyAndClickArriveInFrameCoordinates) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  ZYR_REQUIRE_TOOL("import");
  Display display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";

  std::string dir = scenario::make_empty_dir("window");
  std::string trace = dir + "/trace.log";
  pid_t probe = spawn({IO_PROBE_BIN, "echo"}, {"DISPLAY=" + display.name(), "ZYR_TRACE=" + trace,
                                               "ZYR_SCRIPT=", "SDL_AUDIODRIVER=dummy",
                                               // the display libraries leak at exit, not we
                                               "ASAN_OPTIONS=detect_leaks=0"});
  auto traced = [&](const std::string& s) {
    return scenario::read_file(trace).find(s) != std::string::npos;
  };
  ASSERT_TRUE(wait_for([&] { return traced("probe-ready"); })) << "the probe did not start";

  const std::string window = display.window("io probe window");
  ASSERT_FALSE(window.empty()) << "window not found";
  display.xdotool("windowfocus --sync " + window);
  display.xdotool("key F11 a alt+f shift+Tab");
  display.xdotool("mousemove --window " + window + " 200 100 click 1");
  bool arrived = wait_for([&] { return traced("probe-click"); });

  // Our pointer, drawn at the window's scale over the yellow block at
  // (100, 50) while the driver shows it: its black tip covers (100, 50),
  // its white inside (101, 52). Hidden, the block shows again.
  const std::string shot = dir + "/window.png";
  auto pixel = [&](int x, int y) {
    display.run("import -window " + window + " '" + shot + "'");
    scenario::Png png = scenario::load_png(shot);
    return png.width == 1280 && png.height == 960 ? png.at(x, y) : 0xdeadu;
  };
  bool pointer_drawn = wait_for([&] { return pixel(200, 100) == 0x000000u; });
  EXPECT_TRUE(pointer_drawn) << std::hex << pixel(200, 100);
  EXPECT_EQ(pixel(203, 105), 0xffffffu);
  EXPECT_EQ(pixel(216, 100), 0xffff55u);  // the block beside the tip
  display.xdotool("key h");
  bool pointer_gone = wait_for([&] { return pixel(200, 100) == 0xffff55u; });
  EXPECT_TRUE(pointer_gone) << std::hex << pixel(200, 100);
  display.xdotool("key q");
  int status = -1;
  if (!wait_for([&] { return waitpid(probe, &status, WNOHANG) == probe; })) {
    kill(probe, SIGKILL);
    waitpid(probe, &status, 0);
  }
  std::string text = scenario::read_file(trace);
  EXPECT_TRUE(arrived) << text;
  EXPECT_NE(text.find("probe-key code=\"0 133\""), std::string::npos) << text;
  EXPECT_NE(text.find("probe-key code=\"97\""), std::string::npos) << text;
  EXPECT_NE(text.find("probe-key code=\"0 33\" shift=\"8\""), std::string::npos) << text;
  EXPECT_EQ(text.find("probe-key code=\"102\""), std::string::npos) << "Alt+F also typed an f";
  EXPECT_NE(text.find("probe-key code=\"0 15\""), std::string::npos) << text;
  EXPECT_NE(text.find("probe-click x=\"100\" y=\"50\""), std::string::npos) << text;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
}

// SIGTERM, SIGHUP and SIGINT end a program waiting in its window at once,
// by that same signal, with the window gone and nothing left in the game
// directory.
TEST(Window, EndSignalsEndAWaitingProgramByTheSameSignal) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  Display display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  struct Row {
    const char* name;
    const char* bin;
    const char* title;
    int sig;
    const char* traced;
  };
  const Row rows[] = {
      {"keeper-term", "ZYRSK_BIN", "League Stats Keeper", SIGTERM, "signal name=\"SIGTERM\""},
      {"editor-hup", "ZYRTE_BIN", "Team Editor", SIGHUP, "signal name=\"SIGHUP\""},
      {"editor-int", "ZYRTE_BIN", "Team Editor", SIGINT, "signal name=\"SIGINT\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string dir = scenario::make_game_dir(std::string("signal-") + row.name);
    const std::vector<std::string> before = paths_below(dir);
    const std::string trace = dir + ".trace";
    pid_t pid =
        spawn({"/bin/sh", "-c", "cd '" + dir + "' && exec '" + scenario::env(row.bin) + "' nogm"},
              {"DISPLAY=" + display.name(), "ZYR_TRACE=" + trace, "SDL_AUDIODRIVER=dummy"});
    const std::string find = std::string("search --onlyvisible --name '") + row.title + "'";
    EXPECT_FALSE(display.window(row.title).empty());
    kill(pid, row.sig);
    int status = 0;
    if (!wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 10)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == row.sig) << std::hex << status;
    EXPECT_NE(scenario::read_file(trace).find(row.traced), std::string::npos)
        << scenario::read_file(trace);
    EXPECT_EQ(display.xdotool(find), "");
    EXPECT_EQ(paths_below(dir), before);
  }
}

// The window manager's close (Alt+F4 under openbox sends the window its
// delete request) asks the exit question; a second close while it is up
// asks nothing more; "No" stays, "Yes" leaves with status 0.
TEST(Window, CloseButtonAsksTheExitQuestion) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  ZYR_REQUIRE_TOOL("openbox");
  Display display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  // The close keys reach the window only once the manager has taken it.
  ASSERT_TRUE(display.start_window_manager()) << "openbox did not start";

  std::string dir = scenario::make_game_dir("window-close");
  std::string trace = dir + "/trace.log";
  pid_t editor =
      spawn({"sh", "-c", "cd '" + dir + "' && exec \"$0\" nogm", scenario::env("ZYRTE_BIN")},
            {"DISPLAY=" + display.name(), "ZYR_TRACE=" + trace,
             "ZYR_SCRIPT=", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
  auto count = [&](const std::string& s) {
    const std::string text = scenario::read_file(trace);
    int n = 0;
    for (size_t at = text.find(s); at != std::string::npos; at = text.find(s, at + 1)) ++n;
    return n;
  };
  const std::string question = "title=\"Exit Program\"";
  ASSERT_TRUE(wait_for([&] { return count("title=\"Team Data\"") == 1; })) << "no first box";
  const std::string window = display.window("Team Editor");
  ASSERT_FALSE(window.empty()) << "window not found";
  display.xdotool("windowfocus --sync " + window);
  display.xdotool("key alt+F4");
  EXPECT_TRUE(wait_for([&] { return count(question) == 1; })) << scenario::read_file(trace);
  display.xdotool("key alt+F4");
  display.xdotool("key Tab Return");  // "No"
  EXPECT_TRUE(wait_for([&] { return count("box-close answer=\"1\"") == 1; }));
  EXPECT_EQ(count(question), 1) << "the second close asked again";
  display.xdotool("key alt+F4");
  EXPECT_TRUE(wait_for([&] { return count(question) == 2; })) << scenario::read_file(trace);
  display.xdotool("key Return");  // "Yes"
  int status = -1;
  if (!wait_for([&] { return waitpid(editor, &status, WNOHANG) == editor; })) {
    kill(editor, SIGKILL);
    waitpid(editor, &status, 0);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << scenario::read_file(trace);
}

// A window destroyed by another X client (xdotool windowclose) ends the
// program waiting in it at once, with status 0, no X error on the terminal
// and nothing left in the game directory.
TEST(Window, DestroyedWindowEndsTheProgramCleanly) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  Display display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  const struct {
    const char* bin;
    const char* title;
  } rows[] = {{"ZYRTE_BIN", "Team Editor"}, {"ZYRSK_BIN", "League Stats Keeper"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.bin);
    const std::string dir = scenario::make_game_dir(std::string("destroyed-") + row.bin);
    const std::vector<std::string> before = paths_below(dir);
    const std::string trace = dir + ".trace", err = dir + ".stderr";
    pid_t pid = spawn({"/bin/sh", "-c", "cd '" + dir + "' && exec \"$0\" nogm 2>'" + err + "'",
                       scenario::env(row.bin)},
                      {"DISPLAY=" + display.name(), "ZYR_TRACE=" + trace,
                       "ZYR_SCRIPT=", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    const std::string window = display.window(row.title);
    ASSERT_FALSE(window.empty()) << "window not found";
    ASSERT_TRUE(xdisplay::wait_idle(pid)) << "the program did not come to wait";
    display.xdotool("windowclose " + window);
    EXPECT_EQ(xdisplay::finish(pid, 5), 0) << scenario::read_file(err);
    const std::string stderr_text = scenario::read_file(err);
    EXPECT_EQ(stderr_text.find("X Error"), std::string::npos) << stderr_text;
    EXPECT_EQ(stderr_text.find("BadWindow"), std::string::npos) << stderr_text;
    EXPECT_NE(scenario::read_file(trace).find("window-gone"), std::string::npos);
    EXPECT_EQ(paths_below(dir), before);
  }
}

}  // namespace

namespace {

// The probe's window at scale 2 on a display with or without a window
// manager: Alt+Enter and back give the same picture, with the drawn pointer
// where the real one is; a window smaller than the frame shows all of it,
// scaled down with its shape kept; one of the frame's size shows it as it
// is, and back at scale 2 the picture is as before. `renderer` is SDL's
// render driver, or empty for the one SDL picks.
void full_screen_and_back(bool with_window_manager, const std::string& renderer = "") {
  Display display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  if (with_window_manager) {
    ASSERT_TRUE(display.start_window_manager()) << "openbox did not start";
  }
  std::string dir = scenario::make_empty_dir("window-full");
  std::string trace = dir + "/trace.log";
  std::vector<std::string> env = {"DISPLAY=" + display.name(), "ZYR_TRACE=" + trace,
                                  "ZYR_SCRIPT=", "SDL_AUDIODRIVER=dummy",
                                  "ASAN_OPTIONS=detect_leaks=0"};
  if (!renderer.empty()) env.push_back("SDL_RENDER_DRIVER=" + renderer);
  pid_t probe = spawn({IO_PROBE_BIN, "echo"}, env);
  auto traced = [&](const std::string& s) {
    return scenario::read_file(trace).find(s) != std::string::npos;
  };
  ASSERT_TRUE(wait_for([&] { return traced("probe-ready"); })) << "the probe did not start";
  const std::string window = display.window("io probe window");
  ASSERT_FALSE(window.empty()) << "window not found";
  display.xdotool("windowfocus --sync " + window);
  const std::string shot = dir + "/shot.png";
  auto picture = [&] {
    xdisplay::wait_idle(probe);
    display.run("import -window " + window + " '" + shot + "'");
    return scenario::load_png(shot);
  };
  display.xdotool("mousemove --window " + window + " 200 100");
  EXPECT_TRUE(wait_for([&] { return picture().at(200, 100) == 0x000000u; })) << "no pointer";
  const scenario::Png before = picture();
  ASSERT_EQ(before.width, 1280);

  display.xdotool("key alt+Return");
  EXPECT_TRUE(wait_for([&] { return picture().width == 1600; })) << "not full screen";
  const scenario::Png full = picture();
  // The frame at twice its size in the middle of the screen.
  EXPECT_EQ(full.at(160 + 2 * 10, 120 + 2 * 400), 0x0000aau) << "the blue half";
  EXPECT_EQ(full.at(160 + 2 * 630, 120 + 2 * 470), 0xffffffu) << "the white half";
  EXPECT_EQ(full.at(80, 600), 0x000000u) << "the bar";
  display.xdotool("key alt+Return");
  EXPECT_TRUE(wait_for([&] { return picture().width == 1280; })) << "not back";

  // The same picture, the drawn pointer over the real one, and a click
  // there in the right place of the frame.
  display.xdotool("mousemove --window " + window + " 200 100 click 1");
  EXPECT_TRUE(wait_for([&] { return traced("probe-click x=\"100\" y=\"50\""); }))
      << scenario::read_file(trace);
  EXPECT_TRUE(picture().rgb == before.rgb) << "the picture changed";

  display.xdotool("key h");  // the pointer hidden: the whole picture shows
  // 400 x 240: the frame at half size, centred between bars 40 px wide.
  display.xdotool("windowsize " + window + " 400 240");
  EXPECT_TRUE(wait_for([&] { return picture().width == 400; }));
  const scenario::Png small = picture();
  ASSERT_EQ(small.height, 240);
  EXPECT_EQ(small.at(40 + 52, 27), 0xffff55u) << "the block";
  EXPECT_EQ(small.at(40 + 10, 200), 0x0000aau) << "the blue half";
  EXPECT_EQ(small.at(40 + 300, 200), 0xffffffu) << "the white half, not cropped";
  EXPECT_EQ(small.at(20, 120), 0x000000u) << "the bar";

  // 640 x 480: the frame as it is, the drawn pointer over it.
  display.xdotool("windowsize " + window + " 640 480");
  EXPECT_TRUE(wait_for([&] { return picture().width == 640; }));
  const scenario::Png same = picture();
  ASSERT_EQ(same.height, 480);
  EXPECT_EQ(same.at(105, 55), 0xffff55u) << "the block";
  EXPECT_EQ(same.at(10, 400), 0x0000aau) << "the blue half";
  EXPECT_EQ(same.at(630, 470), 0xffffffu) << "the white half";
  display.xdotool("key s");  // the pointer shown again
  display.xdotool("mousemove --window " + window + " 100 50");
  EXPECT_TRUE(wait_for([&] { return picture().at(100, 50) == 0x000000u; })) << "no pointer";
  EXPECT_EQ(picture().at(101, 52), 0xffffffu) << "the pointer's inside";

  // Back at scale 2, with the pointer where it was: the first picture.
  display.xdotool("windowsize " + window + " 1280 960");
  EXPECT_TRUE(wait_for([&] { return picture().width == 1280; }));
  display.xdotool("mousemove --window " + window + " 200 100");
  EXPECT_TRUE(wait_for([&] { return picture().rgb == before.rgb; })) << "the picture changed";
  display.xdotool("key q");
  EXPECT_EQ(xdisplay::finish(probe), 0);
}

TEST(Window, FullScreenAndBackWithoutAWindowManager) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  ZYR_REQUIRE_TOOL("import");
  full_screen_and_back(false);
}

// SDL's software renderer, whose window surface takes a frame of its own
// size straight.
TEST(Window, FullScreenAndBackWithTheSoftwareRenderer) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  ZYR_REQUIRE_TOOL("import");
  full_screen_and_back(false, "software");
}

TEST(Window, FullScreenAndBackUnderAWindowManager) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  ZYR_REQUIRE_TOOL("import");
  ZYR_REQUIRE_TOOL("openbox");
  ZYR_REQUIRE_TOOL("xprop");
  full_screen_and_back(true);
}

}  // namespace
