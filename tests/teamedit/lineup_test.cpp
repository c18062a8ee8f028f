// The lineup editor (menu 1, item 4): the choice, the selection screen,
// the checks and what Accept stores.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/teamedit/editor_fixture.h"
#include "tests/teamedit/run.h"

namespace {

using edfix::Click;
using edfix::Concat;
using scenario::find_line;
using scenario::has_line;
using Script = std::vector<std::string>;

// Batters 0..7 at C 1B 2B 3B SS LF CF RF, batter 8 a second catcher and
// batter 9 a shortstop (dh: a designated hitter); lineup 1 is batters 0..7
// at their positions, lineup 2 is empty, the others were never set.
BB_TFB Team(bool dh = false) {
  BB_TFB t = edfix::Team(10, 5);
  t.bd[8].position = 1;
  t.bd[9].position = dh ? 9 : 5;
  edfix::SetLineup(t, 0, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}});
  edfix::SetLineup(t, 1, {});
  return t;
}

// The menu item, then lineup button k (1..6, 7 Cancel) of the choice.
Script Lineup(int k) {
  Script s = edfix::EditMenu(4);
  for (int i = 1; i < k; ++i) s.push_back("key Tab");
  s.push_back("key Enter");
  return s;
}

Script Keys(const std::string& key, int times) {
  return Script(times, "key " + key);
}

// Buttons of the selection screen by number (0 Catcher .. 12 Cancel).
Script Button(int i) {
  return Click(570, (i < 9 ? 52 : 82) + 20 * i + 9);
}
Script EligibleRow(int r) {
  return Click(30, 57 + 11 * r);
}
Script Entry(int k) {
  return Click(40, 363 + 11 * k);
}
const int kDeleteLast = 10, kAccept = 11, kCancel = 12;

scenario::Result RunLoaded(const std::string& dir, const Script& s) {
  return te::Run(dir, edfix::Open(s));
}

const std::string kIncomplete =
    "lines=\"You must complete the lineup\\nselection before continuing.\"";

TEST(Lineup, ChoiceAndNeverSetLineups) {
  std::string dir = edfix::Dir("lineup-choice", Team());
  Script s = Concat(Lineup(4), {"shot four.png", "key Esc"});
  s = Concat(s, Concat(Lineup(1), {"shot one.png", "key Esc"}));
  s = Concat(s, Concat(Lineup(7), edfix::Quit()));
  auto r = RunLoaded(dir, s);
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_NE(te::BoxLine(r, "Edit Lineup")
                .find("lines=\"Select a lineup to edit.\" buttons=\"1|2|3|4|5|6|Cancel\""),
            std::string::npos);
  auto four = scenario::load_png(dir + "/four.png"), one = scenario::load_png(dir + "/one.png");
  EXPECT_TRUE(edfix::SameArea(four, one, 10, 22, 639, 470));  // lineup 4 is lineup 1
  // Eight numbered rows; the ninth is the pitcher's line, without a button.
  const uint32_t black = one.at(15, 30);
  EXPECT_GT(edfix::PixelsOtherThan(one, black, 30, 436, 55, 445), 0);
  EXPECT_EQ(edfix::PixelsOtherThan(one, black, 30, 448, 55, 457), 0);
  EXPECT_GT(edfix::PixelsOtherThan(one, black, 60, 448, 190, 457), 0);
  EXPECT_FALSE(has_line(r, "title=\"Leaving ...\""));  // choosing changes nothing
}

// A DH team's lineup has nine rows; Accept on a legal one asks, and
// Re-Enter goes back to the choice without storing anything.
TEST(Lineup, NineRowsWithADesignatedHitterAndReEnter) {
  BB_TFB team = Team(true);
  edfix::SetLineup(team, 0,
                   {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {9, 9}});
  std::string dir = edfix::Dir("lineup-nine", team);
  Script s = Concat(Lineup(1), {"shot nine.png"});
  s = Concat(s, Button(kAccept));
  s = Concat(s, {"key Tab", "key Enter"});  // Re-Enter: the choice again, Cancel
  s = Concat(s, Concat(Keys("Tab", 6), {"key Enter"}));
  s = Concat(s, edfix::Quit());
  auto r = RunLoaded(dir, s);
  ASSERT_EQ(r.status, 0) << r.trace;
  auto nine = scenario::load_png(dir + "/nine.png");
  const uint32_t black = nine.at(15, 30);
  EXPECT_GT(edfix::PixelsOtherThan(nine, black, 30, 448, 55, 457), 0);
  int confirm = find_line(r,
                          "lines=\"You have chosen your lineup #1.\\nDo you want to ACCEPT "
                          "this\\nlineup, or would you like to\\nRE-ENTER your lineup?\" "
                          "buttons=\"Accept|Re-Enter\"");
  ASSERT_GE(confirm, 0) << r.trace;
  EXPECT_GE(find_line(r, "title=\"Edit Lineup\"", confirm), 0);
  EXPECT_FALSE(has_line(r, "ILLEGAL"));
  EXPECT_FALSE(has_line(r, "title=\"Leaving ...\""));
}

// Batters join in the order chosen, from Enter or a click on their button;
// Re-Enter throws the working copy away; Accept and "Accept" store every
// entry with its position code (12 for the empty ninth).
TEST(Lineup, AcceptStoresTheEntries) {
  std::string dir = edfix::Dir("lineup-accept", Team());
  Script s = Concat(Lineup(2), {"shot empty.png"});
  s = Concat(s, Keys("Enter", 8));
  s = Concat(s, Button(kAccept));
  s = Concat(s, {"key Tab", "key Enter", "key Tab", "key Enter", "shot again.png"});
  s = Concat(s, Keys("Enter", 4));
  s = Concat(s, EligibleRow(1));  // eligible now 4 5 6 7 8 9: batter 5
  s = Concat(s, {"key Home", "key Enter", "key Enter", "key Enter"});
  s = Concat(s, Button(kAccept));
  s = Concat(s, {"key Enter"});
  s = Concat(s, edfix::SaveAndQuit());
  auto r = RunLoaded(dir, s);
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(edfix::SameArea(scenario::load_png(dir + "/empty.png"),
                              scenario::load_png(dir + "/again.png"), 0, 0, 639, 479));
  EXPECT_TRUE(has_line(r, "title=\"Leaving ...\""));
  BB_TFB saved = edfix::SavedTeam(dir);
  const int want[9][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {5, 6}, {4, 5}, {6, 7}, {7, 8}, {-1, 12}};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(int{saved.lineup[1][k][0]}, want[k][0]) << k;
    EXPECT_EQ(int{saved.lineup[1][k][1]}, want[k][1]) << k;
  }
  EXPECT_EQ(int{saved.lineup[0][7][0]}, 7);  // lineup 1 untouched
}

TEST(Lineup, AcceptRefusals) {
  struct Case {
    const char* name;
    bool dh;
    Script adding;                      // on the empty lineup 2
    std::vector<std::string> messages;  // the boxes shown, in order
  } cases[] = {
      {"seven of eight", false, Keys("Enter", 7), {kIncomplete}},
      // 0 1 2 3, then 5 6 7 and the second catcher 8.
      {"two catchers, no shortstop",
       false,
       Concat(Keys("Enter", 4), {"key Down", "key Enter", "key Enter", "key Enter", "key Enter"}),
       {"lines=\"** ILLEGAL LINEUP **\\nYou have not covered all of the\\npositions.  You have "
        "assigned:\\n \\n0 SS\\nand\\n2 C \" buttons=\"OK\"",
        kIncomplete}},
      // Nine without the DH: 0..7 and the second catcher.
      {"DH team without a DH",
       true,
       Keys("Enter", 9),
       {"lines=\"You have selected to use\\n'Designated Hitters' in your\\npregame setup; "
        "therefore, you\\nmust include a 'Designated\\nHitter' in this lineup.\"",
        "lines=\"** ILLEGAL LINEUP **\\nYou have not covered all of the\\npositions.  You have "
        "assigned:\\n \\n0 DH\\nand\\n2 C \"",
        kIncomplete}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = edfix::Dir(
        std::string("lineup-refuse-") + (c.dh ? "dh" : "") + std::to_string(c.adding.size()),
        Team(c.dh));
    Script s = Concat(Lineup(2), c.adding);
    s = Concat(s, Button(kAccept));
    s = Concat(s, Keys("Enter", static_cast<int>(c.messages.size())));
    s = Concat(s, Button(kCancel));
    auto r = RunLoaded(dir, Concat(s, edfix::Quit()));
    ASSERT_EQ(r.status, 0) << r.trace;
    int from = find_line(r, "title=\"Edit Lineup\"");
    for (const auto& m : c.messages) {
      int at = find_line(r, "box-open kind=\"alert\"", from + 1);
      ASSERT_GE(at, 0) << m << r.trace;
      EXPECT_NE(r.lines[at].find(m), std::string::npos) << r.lines[at];
      from = at;
    }
    EXPECT_EQ(find_line(r, "box-open kind=\"alert\" title=\"\"", from + 1), -1) << r.trace;
  }
}

// A position given with a button is the batter's roster position at once
// and stays after Cancel; a button without a chosen entry, or after Delete
// Last took the chosen entry away, gives no position.
TEST(Lineup, PositionButtons) {
  std::string dir = edfix::Dir("lineup-positions", Team());
  Script s = Lineup(1);
  s = Concat(s, Entry(1));   // batter 1, 1B ...
  s = Concat(s, Button(4));  // ... plays short stop
  s = Concat(s, {"key Tab", "key Down", "key Down", "key Enter", "key Tab", "key Enter"});
  s = Concat(s, Button(5));  // nothing chosen
  s = Concat(s, {"key Enter"});
  s = Concat(s, Entry(7));  // batter 7, RF ...
  s = Concat(s, Button(kDeleteLast));
  s = Concat(s, Button(0));  // ... is gone: no catcher
  s = Concat(s, {"key Enter"});
  s = Concat(s, Button(kCancel));
  auto r = RunLoaded(dir, Concat(s, edfix::SaveAndQuit()));
  ASSERT_EQ(r.status, 0) << r.trace;
  const std::string refusal =
      "lines=\"You must select a player\\nto fill the position, "
      "then\\nselect the position.\"";
  int first = find_line(r, refusal);
  ASSERT_GE(first, 0) << r.trace;
  EXPECT_GE(find_line(r, refusal, first + 1), 0);
  BB_TFB saved = edfix::SavedTeam(dir);
  EXPECT_EQ(int{saved.bd[1].position}, 5);   // short stop, after Cancel
  EXPECT_EQ(int{saved.bd[2].position}, 1);   // catcher, from the keyboard
  EXPECT_EQ(int{saved.bd[7].position}, 8);   // unchanged
  EXPECT_EQ(int{saved.lineup[0][1][1]}, 2);  // the lineup was cancelled
  EXPECT_EQ(int{saved.lineup[0][7][0]}, 7);
}

// With every batter in the lineup the eligible list is empty: Enter adds
// nothing, also after Tab and Shift-Tab back into the list, so the lineup
// stays one short.
TEST(Lineup, EmptyEligibleListAddsNothing) {
  BB_TFB team = Team(true);
  std::memset(team.bd[8].name, 0, sizeof team.bd[8].name);  // eight batters, the DH last
  std::memset(team.bd[9].name, 0, sizeof team.bd[9].name);
  team.bd[7].position = 9;
  std::string dir = edfix::Dir("lineup-noneleft", team);
  Script s = Concat(Lineup(2), Keys("Enter", 8));
  s = Concat(s, {"key Enter", "key Tab", "key S-Tab", "key Enter", "key Down", "key Enter"});
  s = Concat(s, Button(kAccept));
  s = Concat(s, {"key Enter"});
  s = Concat(s, Button(kCancel));
  auto r = RunLoaded(dir, Concat(s, edfix::Quit()));
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(has_line(r, kIncomplete));
  EXPECT_FALSE(has_line(r, "Designated"));
  EXPECT_FALSE(has_line(r, "ILLEGAL"));
}

}  // namespace
