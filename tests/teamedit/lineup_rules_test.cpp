// The lineup editor's rules without its screen.
#include "teamedit/lineup_rules.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/teamedit/fixture.h"

namespace {

// Ten batters at C 1B 2B 3B SS LF CF RF, then C and SS (no DH).
BB_TFB Team() {
  BB_TFB t = fixture::Team("ATL94", 10, 5, 0);
  // Codes 1 to 8 run C, 1B, 2B, 3B, SS, LF, CF, RF, so slots 8 and 9 duplicate the catcher and the
  // shortstop; 9 is the DH.
  const int positions[] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 5};
  for (int b = 0; b < 10; ++b) t.bd[b].position = static_cast<signed char>(positions[b]);
  return t;
}

// Leaves every position name blank, so the counts Judge reports for these lineups come from the
// roster's positions.
lineup::Working Players(std::vector<int> slots) {
  lineup::Working w{};
  // Entries past the list need -1, because 0 is a real batter slot and zeroed entries would all
  // name batter 0.
  for (int k = 0; k < lineup::kEntries; ++k)
    w.player[k] = k < static_cast<int>(slots.size()) ? slots[k] : -1;
  return w;
}

// The last line gets a bar too, so every expected text ends in one.
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "|";
  return s;
}

// The uncovered positions follow, then "and", then those held more than once or not wanted; with
// none of these the text ends at "and|".
const std::string kCoverage =
    "** ILLEGAL LINEUP **|You have not covered all of the|positions.  You have assigned:| |";

TEST(LineupRules, LengthFollowsTheListedDesignatedHitters) {
  BB_TFB t = Team();
  EXPECT_EQ(lineup::Length(t, 10), 8);
  t.bd[9].position = 9;
  EXPECT_EQ(lineup::Length(t, 10), 9);
  EXPECT_EQ(lineup::Length(t, 9), 8);  // the DH is not listed
}

TEST(LineupRules, Judgement) {
  struct Case {
    const char* what;
    std::vector<int> players;
    // Slot 9 is the spare shortstop until this makes him the DH.
    int dh_slot;  // a batter made DH, or -1
    // Given apart from the roster: a team with a DH can still be judged at eight, and the DH is
    // then refused.
    int length;
    std::vector<std::string> messages;  // each joined by "|"
  } cases[] = {
      {"legal eight", {0, 1, 2, 3, 4, 5, 6, 7}, -1, 8, {}},
      {"two catchers, no shortstop",
       {0, 1, 2, 3, 8, 5, 6, 7},
       -1,
       8,
       {kCoverage + "0 SS|and|2 C |"}},
      {"a DH team without a DH",
       {0, 1, 2, 3, 4, 5, 6, 7, 8},
       9,
       9,
       {"You have selected to use|'Designated Hitters' in your|pregame setup; therefore, you|"
        "must include a 'Designated|Hitter' in this lineup.|",
        kCoverage + "0 DH|and|2 C |"}},
      {"a DH in an eight-man lineup",
       {0, 1, 2, 3, 4, 5, 6, 9},
       9,
       8,
       {"You have selected not to use|'Designated Hitters' in your|pregame setup; therefore, all|"
        "'Designated Hitters' must be|removed from this lineup.|",
        kCoverage + "0 RF|and|1 DH|"}},
      // An eight-entry lineup of a team that now uses a DH: entry 9 is empty
      // and counts as nobody.
      {"empty entry below the length",
       {0, 1, 2, 3, 4, 5, 6, 7},
       9,
       9,
       {"You have selected to use|'Designated Hitters' in your|pregame setup; therefore, you|"
        "must include a 'Designated|Hitter' in this lineup.|",
        kCoverage + "0 DH|and|"}},
  };
  for (const Case& c : cases) {
    // A fresh team each time, so one case's DH does not reach the next.
    BB_TFB t = Team();
    if (c.dh_slot >= 0) t.bd[c.dh_slot].position = 9;
    auto got = lineup::Judge(t, Players(c.players), c.length);
    std::vector<std::string> joined;
    for (const auto& m : got) joined.push_back(Joined(m));
    EXPECT_EQ(joined, c.messages) << c.what;
  }
}

TEST(LineupRules, PositionsOutsideTheTableCountNowhere) {
  BB_TFB t = Team();
  t.bd[4].position = 12;  // a new team's batter
  t.bd[8].position = 0;
  // Batter 4 was the only shortstop listed, so code 12 leaves SS at 0 and adds no surplus; batter
  // 8 is not in the lineup.
  auto got = lineup::Judge(t, Players({0, 1, 2, 3, 4, 5, 6, 7}), 8);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(Joined(got[0]), kCoverage + "0 SS|and|");
}

TEST(LineupRules, EligibleBatters) {
  BB_TFB t = Team();
  std::strcpy(t.bd[3].name, "3rd");  // not a letter first: never eligible
  // Byte 200 is no ASCII letter and is negative where char is signed; slot 20 must stay out of the
  // list.
  t.bd[20].name[0] = static_cast<char>(200);
  t.bd[9].position = 9;
  lineup::Working w = Players({0, 5, 7});
  // A count of 2 takes only entries 0 and 1, batters 0 and 5; batter 7 in entry 2 is still
  // eligible.
  EXPECT_EQ(lineup::Eligible(t, w, 2), (std::vector<int>{1, 2, 4, 6, 7, 8, 9}));
  w.player[8] = 9;  // a DH who is the ninth entry, whatever the count says
  EXPECT_EQ(lineup::Eligible(t, w, 0), (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8}));
}

TEST(LineupRules, UnsetLineupsCopyTheFirstAndBadSlotsLoadEmpty) {
  BB_TFB t = Team();
  // All zeros puts batter 0 in both entries 0 and 1, which marks a lineup as never set.
  std::memset(t.lineup, 0, sizeof t.lineup);
  for (int k = 0; k < 9; ++k) {
    t.lineup[0][k][0] = static_cast<int16_t>(k);
    t.lineup[0][k][1] = static_cast<int16_t>(k + 1);
  }
  t.lineup[2][0][0] = 4;  // set: entries 0 and 1 differ
  lineup::CopyUnsetLineup(t, 3);
  lineup::CopyUnsetLineup(t, 2);
  EXPECT_EQ(std::memcmp(t.lineup[3], t.lineup[0], sizeof t.lineup[0]), 0);
  // A copy would have left 0 and 1 here.
  EXPECT_EQ(int{t.lineup[2][0][0]}, 4);
  EXPECT_EQ(int{t.lineup[2][1][0]}, 0);

  // Slots 25 and -7 load as -1, and position code 40 as a blank name.
  t.lineup[3][2][0] = 25;
  t.lineup[3][3][0] = -7;
  t.lineup[3][4][1] = 40;
  lineup::Working w = lineup::Load(t, 3);
  EXPECT_EQ(w.player[2], -1);
  EXPECT_EQ(w.player[3], -1);
  EXPECT_STREQ(w.posname[4], "");
  EXPECT_STREQ(w.posname[8], "DH");

  std::strcpy(w.posname[0], "");
  std::strcpy(w.posname[1], "XX");
  lineup::Store(t, 5, w);
  EXPECT_EQ(int{t.lineup[5][0][1]}, 12);  // no name
  EXPECT_EQ(int{t.lineup[5][1][1]}, 0);   // no position
  EXPECT_EQ(int{t.lineup[5][8][0]}, 8);
  EXPECT_EQ(int{t.lineup[5][8][1]}, 9);
  // The entry that held 25 is stored as empty.
  EXPECT_EQ(int{t.lineup[5][2][0]}, -1);
}

}  // namespace
