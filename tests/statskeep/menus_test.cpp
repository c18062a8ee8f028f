// The menu loop: hot keys, the information boxes, the memory report and the
// mouse on and below the menu bar.
#include <gtest/gtest.h>

#include "tests/statskeep/run.h"

using scenario::find_line;
using scenario::has_line;

namespace {

TEST(StatsKeeperMenus, HotKeysOpenTheThreeMenus) {
  std::string dir = sk::game_dir("menus");
  auto r = sk::run(dir, std::string(sk::kPickA) +
                            "key A-F\nkey Esc\nkey A-O\nkey Esc\n"
                            "key A-H\nkey Esc\n" +
                            sk::kQuit);
  EXPECT_EQ(r.status, 0) << r.trace;
  int n = 0;
  // Leaving a menu with Esc is traced as answer -1. Comparing the whole line counts just those
  // exits, one for each of the three hot keys.
  for (const auto& line : r.lines) n += line == "menu answer=\"-1\"";
  EXPECT_EQ(n, 3) << r.trace;
}

TEST(StatsKeeperMenus, AboutAndDescriptionsBoxes) {
  std::string dir = sk::game_dir("menus-info");
  auto r = sk::run(dir, std::string(sk::kPickA) + sk::kAbout + "key Enter\n" + sk::kDescriptions +
                            "key Enter\n" + sk::kQuit);
  EXPECT_EQ(r.status, 0) << r.trace;
  const std::string rule = "_______________________";
  int about = find_line(r,
                        "box-open kind=\"alert\" title=\"About Stats Keeper...\" "
                        "lines=\"Baseball League Stats  \\n  Keeper Utility.      \\n" +
                            rule + "\\nVersion 1994.4\\n" + rule + "\\n");
  // Must be an ASSERT: the index is used on r.lines below, and -1 would read outside the vector.
  ASSERT_GE(about, 0) << r.trace;
  // The search above matches only the start of the box line, up to the second rule. The rest is
  // looked for piece by piece, so text between these pieces is not pinned down.
  EXPECT_NE(r.lines[about].find("\\n" + rule + "\\nReleased on 4.25.94\\n" + rule + "\\n"),
            std::string::npos);
  EXPECT_NE(r.lines[about].find("buttons=\"OK\""), std::string::npos);
  EXPECT_GT(find_line(r,
                      "box-open kind=\"alert\" title=\"Descriptions\" lines=\""
                      "Extract   -   Extract Team Data and Create an (.RLD) file.\\n"
                      "Overwrite -   Overwrite League Team slot with an (.RLD) file.\\n"
                      "Back Up   -   Create a Back Up Copy of League with a (.BAK) extension.\\n"
                      "League    -   Select a League A thru D.\" buttons=\"OK\""),
            about);
}

TEST(StatsKeeperMenus, AltF9ShowsTheThreeLineMemoryReport) {
  for (bool xms : {true, false}) {
    std::string dir = sk::game_dir(xms ? "memrpt-xms" : "memrpt-conv");
    std::vector<std::string> args;
    // The argument makes the report name conventional memory as its storage; without it the first
    // line says Extended. The two lines below it appear in both runs, and their amounts are not
    // compared.
    if (!xms) args = {"NOXMS"};
    auto r = sk::run(dir, std::string(sk::kPickA) + "key A-F9\nkey Enter\n" + sk::kQuit, args);
    EXPECT_EQ(r.status, 0) << r.trace;
    int box = find_line(r, std::string("box-open kind=\"alert\" title=\"Virtual Buffer Memory "
                                       "Report\" lines=\"Storage Memory: ") +
                               (xms ? "Extended" : "Conventional") + "\\nConventional: ");
    ASSERT_GE(box, 0) << r.trace;
    EXPECT_NE(r.lines[box].find("\\nExtended    : "), std::string::npos);
  }
}

std::string click_at(int y) {
  return "click 300 " + std::to_string(y) + "\n";
}

TEST(StatsKeeperMenus, AClickAtRow22OpensTheMenuDriverAndAtRow23DoesNothing) {
  std::string dir = sk::game_dir("menus-click");
  auto low = sk::run(dir, std::string(sk::kPickA) + click_at(23) + sk::kQuit);
  EXPECT_EQ(low.status, 0) << low.trace;
  // This also relies on the quit script tracing no menu answer of its own, which is what lets the
  // held-press test expect exactly one.
  EXPECT_FALSE(has_line(low, "menu answer"));
  auto bar = sk::run(dir, std::string(sk::kPickA) + click_at(22) + sk::kQuit);
  EXPECT_EQ(bar.status, 0) << bar.trace;
  // Column 300 lies away from the menu titles, so the driver starts but nothing is chosen and it
  // answers -1.
  EXPECT_TRUE(has_line(bar, "menu answer=\"-1\""));
}

// A press on the bar away from any menu, held over many polls: the loop
// waits for the release instead of running the menu driver again.
TEST(StatsKeeperMenus, APressHeldOnTheBarRunsTheMenuDriverOnce) {
  std::string dir = sk::game_dir("menus-hold");
  std::string hold = "move 300 22\npress\n";
  // Thirty waits with the button down give the loop many chances to see the same press; starting
  // the driver again for it would raise the count above 1.
  for (int i = 0; i < 30; ++i) hold += "wait 1\n";
  auto r = sk::run(dir, std::string(sk::kPickA) + hold + "release\n" + sk::kQuit);
  EXPECT_EQ(r.status, 0) << r.trace;
  int n = 0;
  // rfind with position 0 tests for a prefix, so a menu answer of any value is counted, not just
  // -1.
  for (const auto& line : r.lines) n += line.rfind("menu answer", 0) == 0;
  EXPECT_EQ(n, 1) << r.trace;
}

}  // namespace
