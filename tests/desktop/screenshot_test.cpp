// In a real window: Print Screen writes the frame as a PNG into zyr/ of the
// pictures folder (as user-dirs.dirs names it), the same picture the script
// backend's shot gives, and names the file in the window's title a while.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/scenario.h"
#include "tests/support/tools.h"
#include "tests/support/xdisplay.h"

namespace fs = std::filesystem;

namespace {

std::string only_png(const std::string& folder) {
  std::string found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".png") found = found.empty() ? e.path().string() : "several";
  return found;
}

TEST(WindowShot, PrintScreenWritesTheFrameIntoThePicturesFolder) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  xdisplay::Display display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  const std::string dir = scenario::make_game_dir("screenshot");
  const std::string home = scenario::make_empty_dir("screenshot-home");
  fs::create_directories(home + "/.config");
  scenario::write_file(home + "/.config/user-dirs.dirs",
                       "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  const std::string folder = home + "/Bilder/zyr";
  const std::string trace = dir + "/trace.log";
  const pid_t pid = xdisplay::spawn(
      {"sh", "-c", "cd '" + dir + "' && exec '" + scenario::env("ZYRTE_BIN") + "' --scale 1 nogm"},
      {"DISPLAY=" + display.name(), "ZYR_TRACE=" + trace, "ZYR_SCRIPT=", "SDL_AUDIODRIVER=dummy",
       "HOME=" + home, "XDG_CONFIG_HOME=", "ASAN_OPTIONS=detect_leaks=0"});
  auto traced = [&] { return scenario::read_file(trace); };
  const std::string window = display.window("Team Editor");
  ASSERT_FALSE(window.empty()) << "window not found";
  display.xdotool("windowfocus --sync " + window);
  ASSERT_TRUE(xdisplay::wait_for(
      [&] { return traced().find("title=\"Team Data\"") != std::string::npos; }));
  ASSERT_TRUE(xdisplay::wait_idle(pid));

  display.xdotool("key Print");
  ASSERT_TRUE(xdisplay::wait_for([&] {
    return traced().find("screenshot file=") != std::string::npos;
  })) << traced();
  const std::string file = only_png(folder);
  ASSERT_NE(file, "");
  ASSERT_NE(file, "several");
  const std::string name = fs::path(file).filename().string();
  EXPECT_EQ(name.rfind("zyrte-", 0), 0u) << name;
  EXPECT_NE(traced().find("screenshot file=\"" + name + "\""), std::string::npos) << traced();
  EXPECT_NE(display.xdotool("getwindowname " + window).find(name + " saved"), std::string::npos);
  // The title is the window's own again after a few seconds.
  EXPECT_TRUE(xdisplay::wait_for(
      [&] { return display.xdotool("getwindowname " + window) == "Team Editor\n"; }, 10));
  // No key reached the program: the first question still waits.
  EXPECT_EQ(traced().find("box-close"), std::string::npos) << traced();

  // The script backend's shot of the same moment.
  const std::string other = scenario::make_game_dir("screenshot-script");
  auto r = scenario::run(scenario::env("ZYRTE_BIN"), other, {"nogm"}, "shot first.png\n");
  const scenario::Png window_shot = scenario::load_png(file);
  const scenario::Png script_shot = scenario::load_png(other + "/first.png");
  EXPECT_EQ(window_shot.width, 640);
  EXPECT_EQ(window_shot.height, 480);
  EXPECT_TRUE(window_shot.rgb == script_shot.rgb) << "the screenshot is not the frame";

  // A second shot never writes over the first.
  display.xdotool("key Print");
  EXPECT_TRUE(xdisplay::wait_for([&] {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder)) n += e.path().extension() == ".png";
    return n == 2;
  }));
  kill(pid, SIGTERM);
  xdisplay::finish(pid, 5);
}

}  // namespace
