// In a real window: a click on a menu title as short as the pointer device
// makes it (pressed and released in one go) opens that menu every time; the
// window carries the icon picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scenario.h"
#include "tests/support/tools.h"
#include "tests/support/xdisplay.h"

namespace {

int count_lines(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Program {
  const char* bin_env;
  const char* title;
  std::vector<std::string> to_the_page;  // keys from the start to the page
  const char* page_reached;              // the trace line that says so
  std::vector<int> title_x;              // each menu title's middle, frame pixels
};

TEST(MenuClick, AQuickClickOnEachTitleOpensItsMenu) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  const Program programs[] = {
      {"ZYRTE_BIN",
       "Team Editor",
       {"Return", "Return", "Return"},
       "box-close answer=\"\"",
       {50, 97, 147}},
      {"ZYRSK_BIN", "ZYRSK", {"Return"}, "box-close answer=\"\"", {50, 112, 175}},
  };
  for (const Program& p : programs) {
    SCOPED_TRACE(p.title);
    xdisplay::Display display;
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    std::string dir = scenario::make_game_dir(std::string("menu-click-") + p.bin_env);
    std::string trace = dir + "/trace.log";
    pid_t pid = xdisplay::spawn(
        {"sh", "-c", "cd '" + dir + "' && exec '" + scenario::env(p.bin_env) + "' --scale 1 nogm"},
        {"DISPLAY=" + display.name(), "ZYR_TRACE=" + trace, "ZYR_SCRIPT=", "SDL_AUDIODRIVER=dummy",
         "XDG_CONFIG_HOME=" + dir, "ASAN_OPTIONS=detect_leaks=0"});
    auto traced = [&] { return scenario::read_file(trace); };
    std::string window = display.window(p.title);
    ASSERT_FALSE(window.empty()) << "window not found";
    display.xdotool("windowfocus --sync " + window);
    // The window carries the programs' own icon picture.
    EXPECT_NE(display.run("xprop -id " + window + " _NET_WM_ICON").find("Icon (25 x 18)"),
              std::string::npos);
    for (const std::string& key : p.to_the_page) display.xdotool("key " + key);
    ASSERT_TRUE(xdisplay::wait_for([&] {
      return traced().find(p.page_reached) != std::string::npos;
    })) << traced();

    // A click while the page is being drawn is not looked at, as it never
    // was: each click comes once the program waits for the user.
    int opened = 0;
    for (int i = 0; i < 20; ++i) {
      ASSERT_TRUE(xdisplay::wait_idle(pid)) << "the program does not settle";
      const int x = p.title_x[i % p.title_x.size()];
      display.xdotool("mousemove --window " + window + " " + std::to_string(x) + " 10 click 1");
      display.xdotool("key Escape");  // closes an open menu, which traces its answer
      if (xdisplay::wait_for([&] { return count_lines(traced(), "menu answer=\"-1\"") > opened; },
                             3))
        ++opened;
      else
        break;  // Escape went to the page instead
    }
    EXPECT_EQ(opened, 20) << traced();
    kill(pid, SIGTERM);
    xdisplay::finish(pid, 5);
  }
}

}  // namespace
