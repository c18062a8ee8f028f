// In a real window: the wheel scrolls the team list box a row a notch, and
// a double-click on a row chooses it as Accept does (two clicks further
// apart only select it).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/scenario.h"
#include "tests/support/tools.h"
#include "tests/support/xdisplay.h"

namespace {

// The team editor at its team list box, in a window at scale 1.
class TeamList {
 public:
  TeamList(const xdisplay::Display& display, const std::string& name) : display_(display) {
    dir_ = scenario::make_game_dir(name);
    trace_ = dir_ + "/trace.log";
    pid_ = xdisplay::spawn(
        {"sh", "-c",
         "cd '" + dir_ + "' && exec '" + scenario::env("ZYRTE_BIN") + "' --scale 1 nogm"},
        {"DISPLAY=" + display.name(), "ZYR_TRACE=" + trace_, "ZYR_SCRIPT=", "SDL_AUDIODRIVER=dummy",
         "XDG_CONFIG_HOME=" + dir_, "ASAN_OPTIONS=detect_leaks=0"});
    window_ = display.window("Team Editor");
    if (window_.empty()) return;
    display.xdotool("windowfocus --sync " + window_);
    display.xdotool("key Return");  // Load: the list of teams
    ready_ = xdisplay::wait_for([&] { return traced().find("Team Data") != std::string::npos; });
    ready_ = ready_ && xdisplay::wait_idle(pid_);  // the list box is drawn
  }
  ~TeamList() {
    kill(pid_, SIGTERM);
    xdisplay::finish(pid_, 5);
  }
  bool ready() const { return ready_; }
  std::string traced() const { return scenario::read_file(trace_); }
  // The pointer onto row r of the list, then the xdotool actions.
  void at_row(int r, const std::string& actions) const {
    display_.xdotool("mousemove --window " + window_ + " 300 " + std::to_string(100 + 14 * r) +
                     " " + actions);
  }
  // The list box's answer once it is traced, "" when none comes.
  std::string answer(int seconds = 30) const {
    std::string line;
    xdisplay::wait_for(
        [&] {
          const std::string t = traced();
          const size_t at = t.find("listbox title=\"Select A Team\"");
          if (at == std::string::npos) return false;
          line = t.substr(at, t.find('\n', at) - at);
          return true;
        },
        seconds);
    const size_t a = line.find("answer=\"");
    return a == std::string::npos ? "" : line.substr(a + 8, line.find('"', a + 8) - a - 8);
  }

 private:
  const xdisplay::Display& display_;
  std::string dir_, trace_, window_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

TEST(ListMouse, TheWheelScrollsARowANotch) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  xdisplay::Display display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  TeamList list(display, "list-wheel");
  ASSERT_TRUE(list.ready()) << list.traced();
  // 18 notches down (past the 15 rows shown, so the list scrolls), 2 up.
  list.at_row(5,
              "click --repeat 18 --delay 30 5 sleep 0.3 click --repeat 2 --delay 30 4 sleep 0.3");
  display.xdotool("key Return");
  EXPECT_EQ(list.answer(), "16") << list.traced();
}

// Notches that come close together (faster than the list is redrawn) each
// move a row, and Enter after them answers the row they led to.
TEST(ListMouse, EveryWheelNotchCounts) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  struct Case {
    int notches;
    int delay_ms;
  } cases[] = {{5, 1}, {5, 0}, {12, 5}, {30, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.notches) + " notches " + std::to_string(c.delay_ms) +
                 " ms apart");
    xdisplay::Display display;
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    TeamList list(display, "list-notches");
    ASSERT_TRUE(list.ready()) << list.traced();
    list.at_row(0, "click --repeat " + std::to_string(c.notches) + " --delay " +
                       std::to_string(c.delay_ms) + " 5 key Return");
    EXPECT_EQ(list.answer(), std::to_string(c.notches)) << list.traced();
  }
}

TEST(ListMouse, ADoubleClickOnARowChoosesIt) {
  ZYR_REQUIRE_TOOL("Xvfb");
  ZYR_REQUIRE_TOOL("xdotool");
  xdisplay::Display display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  TeamList list(display, "list-double");
  ASSERT_TRUE(list.ready()) << list.traced();
  list.at_row(4, "click 1 sleep 1 click 1");  // two clicks a second apart
  EXPECT_EQ(list.answer(1), "") << "two single clicks chose the row";
  list.at_row(6, "click --repeat 2 --delay 80 1");
  EXPECT_EQ(list.answer(), "6") << list.traced();
}

}  // namespace
