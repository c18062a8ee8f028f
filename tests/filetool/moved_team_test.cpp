// A team moved to another club's place with import --as loads in the team
// editor there, and in a league's slot in the stats keeper too: the record
// carries the key of the place it was written to.
#include <gtest/gtest.h>

#include "formats/team_record.h"
#include "tests/filetool/tool_run.h"
#include "tests/teamedit/run.h"

namespace {

constexpr int kCalifornia = 5, kChicagoA = 6;

TEST(MovedTeam, ATeamImportedAsAnotherClubsLoadsInTheEditor) {
  struct Move {
    const char* from;
    const char* to;
    int franchise, year;  // the editor's list row and year button of `to`
    const char* counts;   // what the editor then counts
  } moves[] = {
      {"BAL93", "CAL70", kCalifornia, 10, "actualpitchers=5\\ntotalbatters=25  actualbatters=6"},
      {"ATL95", "CHA93_F", kChicagoA, 0, "actualpitchers=9\\ntotalbatters=25  actualbatters=12"},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.to);
    const std::string dir = te::FixtureDir(std::string("moved-") + m.to);
    const std::string file = dir + "-moved.json";
    ASSERT_EQ(tool::run(dir, {"export", m.from, "-o", file}).status, 0);
    const tool::Result imported = tool::run(dir, {"import", file, "--as", m.to});
    ASSERT_EQ(imported.status, 0) << imported.err;
    auto script = te::LoadTeam(m.franchise, m.year);
    script.insert(script.end(), {"key F12", "key Enter", "key Esc", "key Enter"});
    const scenario::Result r = te::Run(dir, script, {"nogm"});
    EXPECT_EQ(r.status, 0) << r.trace;
    EXPECT_FALSE(scenario::has_line(r, "does not point at its record")) << r.trace;
    EXPECT_TRUE(scenario::has_line(r, m.counts)) << r.trace;
  }
}

TEST(MovedTeam, ATeamMovedIntoALeagueSlotLoadsInTheStatsKeeperAndTheEditor) {
  // ATL95 (12 batters, 9 pitchers) in the place of league A's slot 0, BAL93.
  const std::string dir = te::FixtureDir("moved-league");
  const std::string file = dir + "-moved.json";
  ASSERT_EQ(tool::run(dir, {"export", "ATL95", "-o", file}).status, 0);
  const tool::Result imported = tool::run(dir, {"import", file, "--as", "BAL93_A"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const std::string league = scenario::read_file(dir + "/LEAGUE_A.BLR");

  // The stats keeper loads league A and extracts the slot: its file is
  // named by the slot's key and holds the moved team as the league does.
  const scenario::Result sk = scenario::run(
      scenario::env("ZYRSK_BIN"), dir, {"nogm"},
      "key Enter\nkey A-O\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Esc\nkey Enter\n");
  EXPECT_EQ(sk.status, 0) << sk.trace << sk.err;
  EXPECT_TRUE(scenario::has_line(sk, "title=\"Choose a Team to Extract Data\" items=\"3\""))
      << sk.trace;
  EXPECT_TRUE(scenario::has_line(sk, "The filename for the Team extracted is 'BAL93.RLD'"))
      << sk.trace;
  EXPECT_TRUE(scenario::has_line(sk, "title=\"Team Extract Completed.\"")) << sk.trace;
  const std::string rld = scenario::read_file(dir + "/BAL93.RLD");
  ASSERT_GE(rld.size(), sizeof(BB_TFB));
  const std::string moved = rld.substr(rld.size() - sizeof(BB_TFB));
  EXPECT_NE(league.find(moved), std::string::npos);
  EXPECT_EQ(moved.substr(offsetof(BB_TFB, fname), 6), std::string("BAL93\0", 6));

  // The editor loads it from the league and counts the moved roster.
  auto script = te::LoadTeam(1, 1);
  script.insert(script.end(), {"key F12", "key Enter", "key Esc", "key Enter"});
  const scenario::Result te = te::Run(dir, script, {"nogm"});
  EXPECT_EQ(te.status, 0) << te.trace;
  EXPECT_TRUE(scenario::has_line(te, "lines=\"Loading team file ...\\n(LEAGUE_A.BLR)\""))
      << te.trace;
  EXPECT_FALSE(scenario::has_line(te, "does not point at its record")) << te.trace;
  EXPECT_TRUE(scenario::has_line(te, "actualpitchers=9\\ntotalbatters=25  actualbatters=12"))
      << te.trace;
}

}  // namespace
