// In a real window, with and without a window manager: a click on a menu
// title of any length, down to a press and release in one go, opens that
// menu every time; the window carries the icon picture.
#include <gtest/gtest.h>

#include <cstdio>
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

// A click as a press and a release held_ms apart (0: both in one go).
std::string click(int held_ms) {
  if (held_ms == 0) return "mousedown 1 mouseup 1";
  char pause[16];
  std::snprintf(pause, sizeof pause, "%.3f", held_ms / 1000.0);
  return std::string("mousedown 1 sleep ") + pause + " mouseup 1";
}

void every_click_opens_its_menu(const std::vector<int>& lengths_ms) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  ZYR_REQUIRE_TOOL("import");
  const Program programs[] = {
      {"ZYRTE_BIN",
       "Team Editor",
       {"Return", "Return", "Return"},
       "box-close answer=\"\"",
       {50, 97, 147}},
      {"ZYRSK_BIN", "ZYRSK", {"Return"}, "box-close answer=\"\"", {50, 112, 175}},
  };
  constexpr int kRounds = 2;
  for (const bool manager : {false, true}) {
    for (const Program& p : programs) {
      SCOPED_TRACE(std::string(p.title) + (manager ? " with" : " without") + " a window manager");
      xdisplay::Display display;
      ASSERT_TRUE(display.ready()) << "Xvfb did not start";
      if (manager && !display.start_window_manager()) GTEST_SKIP() << "openbox did not start";
      std::string dir = scenario::make_game_dir(std::string("menu-click-") + p.bin_env);
      std::string trace = dir + "/trace.log";
      pid_t pid = xdisplay::spawn(
          {"sh", "-c",
           "cd '" + dir + "' && exec '" + scenario::env(p.bin_env) + "' --scale 1 nogm"},
          {"DISPLAY=" + display.name(), "ZYR_TRACE=" + trace, "ZYR_SCRIPT=",
           "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + dir, "ASAN_OPTIONS=detect_leaks=0"});
      auto traced = [&] { return scenario::read_file(trace); };
      std::string window = display.window(p.title);
      ASSERT_FALSE(window.empty()) << "window not found";
      // A digest of the window's picture where the menus open, below the
      // pointer standing on a title.
      auto below_the_bar = [&] {
        return display.run("sh -c 'import -window " + window +
                           " -crop 320x170+0+30 rgb:- | md5sum'");
      };
      display.xdotool("windowactivate --sync " + window);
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
      int opened = 0, clicks = 0;
      std::string missed;
      for (int round = 0; round < kRounds; ++round) {
        for (const int held : lengths_ms) {
          for (const int x : p.title_x) {
            ASSERT_TRUE(xdisplay::wait_idle(pid)) << "the program does not settle";
            ++clicks;
            const std::string before = below_the_bar();
            display.xdotool("mousemove --window " + window + " " + std::to_string(x) + " 10 " +
                            click(held));
            // Escape once the menu is on the screen: it closes the menu,
            // which traces its answer. A menu that does not open leaves
            // Escape to the page.
            const bool drawn = xdisplay::wait_for([&] { return below_the_bar() != before; }, 20);
            ASSERT_TRUE(xdisplay::wait_idle(pid)) << "the program does not settle";
            display.xdotool("key Escape");
            if (xdisplay::wait_for(
                    [&] { return count_lines(traced(), "menu answer=\"-1\"") > opened; }, 20)) {
              ++opened;
            } else {
              missed = "title at x " + std::to_string(x) + ", " + std::to_string(held) + " ms" +
                       (drawn ? " (drawn, then Escape went elsewhere)" : " (never drawn)");
              break;  // Escape went to the page instead
            }
          }
          if (!missed.empty()) break;
        }
        if (!missed.empty()) break;
      }
      EXPECT_EQ(opened, clicks) << "first missed: " << missed << "\n" << traced();
      kill(pid, SIGTERM);
      xdisplay::finish(pid, 5);
    }
  }
}

TEST(MenuClick, EveryClickOnEveryTitleOpensItsMenu) {
  every_click_opens_its_menu({0, 2, 10, 30});
}

}  // namespace
