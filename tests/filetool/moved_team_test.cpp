// A team moved to another club's place with import --as loads in the team
// editor there: the record carries the key of the place it was written to.
#include <gtest/gtest.h>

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

}  // namespace
