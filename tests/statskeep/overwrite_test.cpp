// Overwrite: a slot's standings record and block replaced from an .RLD file
// of the same club, and nothing else in the league file changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "formats/field.h"
#include "tests/statskeep/league_bytes.h"
#include "tests/statskeep/run.h"

using scenario::find_line;
using scenario::has_line;

namespace {

// League A with slot 0 (and its standings record) keyed ABC94.
sk::LeagueBytes prepare_league(const std::string& dir) {
  sk::LeagueBytes l = sk::read_league(dir + "/LEAGUE_A.BLR");
  int j = l.standings_of(l.keys[0]);
  EXPECT_GE(j, 0);
  formats::set_field(l.data.teamdata[0].fname, "ABC94");
  l.store_front();
  l.set_standings_key(j, "ABC94");
  sk::write_league(dir + "/LEAGUE_A.BLR", l);
  l.keys[0] = "ABC94";
  return l;
}

// An extract file of the given size: a standings record named ABC93 and a
// team block unlike any of the league's.
std::vector<uint8_t> extract_bytes(size_t size = 9305) {
  std::vector<uint8_t> b(9305);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
  std::memset(b.data(), 0, 16);
  std::memcpy(b.data(), "ABC93", 5);
  b.resize(size);
  return b;
}

std::string overwrite_script(const std::string& answers) {
  return std::string(sk::kPickA) + sk::kOverwrite + "key Enter\n" + answers + sk::kQuit;
}

struct Case {
  const char* file;
  size_t size;
  bool allowed;
};

// Shown by GoogleTest in place of the row's bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.file << " of " << c.size << " bytes";
}

class StatsKeeperOverwrite : public testing::TestWithParam<Case> {};

TEST_P(StatsKeeperOverwrite, ReplacesOnlyTheSlotsTwoRecordsOfTheSameClub) {
  const Case& c = GetParam();
  std::string dir = sk::game_dir(std::string("overwrite-") + c.file + std::to_string(c.size));
  sk::LeagueBytes l = prepare_league(dir);
  const std::vector<uint8_t> rld = extract_bytes(c.size);
  scenario::write_bytes(dir + "/" + c.file, rld);
  const bool complete = c.size == 9305;

  std::string answers = "key Enter\n";  // the file
  answers += c.allowed && complete ? "key Enter\nkey Enter\n" : "key Enter\n";
  auto r = sk::run(dir, overwrite_script(answers));
  EXPECT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(has_line(r, "listbox title=\"Choose a Team SLOT to Overwrite Data\""));
  EXPECT_TRUE(has_line(r,
                       "listbox title=\"Choose an RLD file to Overwrite Team\" items=\"1\" "
                       "answer=\"0\""));
  const auto after = scenario::read_bytes(dir + "/LEAGUE_A.BLR");
  if (!c.allowed) {
    int bell = find_line(r, "bell");
    int box = find_line(r,
                        "box-open kind=\"alert\" title=\"** ERROR - Invalid Selection **\" "
                        "lines=\"Team Name of SLOT selected and RLD file must be the same "
                        "team.\\nHowever the year of the Team may be different.\" "
                        "buttons=\"OK\"");
    EXPECT_GE(bell, 0) << r.trace;
    EXPECT_GT(box, bell);
    EXPECT_FALSE(has_line(r, "title=\"Overwrite Team ?\""));
    EXPECT_EQ(after, l.bytes);
  } else if (!complete) {
    EXPECT_TRUE(has_line(r, "title=\"** MESSAGE **\"")) << r.trace;
    EXPECT_FALSE(has_line(r, "title=\"Overwrite Team ?\""));
    EXPECT_EQ(after, l.bytes);
  } else {
    int j = l.standings_of("ABC94");
    std::vector<uint8_t> want = l.bytes;
    std::memcpy(want.data() + l.standings_at(j), rld.data(), 42);
    std::memcpy(want.data() + l.block_at(0), rld.data() + 42, 9263);
    EXPECT_EQ(after, want);
    int ask = find_line(r,
                        "box-open kind=\"alert\" title=\"Overwrite Team ?\" lines=\"Overwriting "
                        "Team File data selected with RLD file.\" buttons=\"YES|NO\"");
    int w1 = find_line(r, "file-write name=\"LEAGUE_A.BLR\" offset=\"" +
                              std::to_string(l.standings_at(j)) + "\" length=\"42\"");
    int w2 = find_line(r, "file-write name=\"LEAGUE_A.BLR\" offset=\"" +
                              std::to_string(l.block_at(0)) + "\" length=\"9263\"");
    int done = find_line(r,
                         "box-open kind=\"alert\" title=\"Team Overwrite Completed.\" "
                         "lines=\"Team Data from RLD replaces existing Team.\" buttons=\"OK\"");
    EXPECT_GE(ask, 0) << r.trace;
    EXPECT_GT(w1, ask);
    EXPECT_GT(w2, w1);
    EXPECT_GT(done, w2);
  }
  if (!c.allowed || !complete) {
    EXPECT_FALSE(has_line(r, "file-write"));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, StatsKeeperOverwrite,
                         testing::Values(Case{"ABC93.RLD", 9305, true},
                                         Case{"abc93.rld", 9305, true},
                                         Case{"ABD94.RLD", 9305, false},
                                         Case{"ABC93.RLD", 9304, true}),
                         [](const testing::TestParamInfo<Case>& i) {
                           std::string n = i.param.file;
                           for (char& ch : n)
                             if (ch == '.') ch = '_';
                           return n + "_" + std::to_string(i.param.size);
                         });

// Under a file-size limit at the slot's block (ulimit -f), the write past it
// fails with an error rather than killing the program: the user is told and
// the league keeps its bytes.
TEST(StatsKeeperOverwrite, PastTheFileSizeLimitLeavesTheSlotAsItWas) {
  std::string dir = sk::game_dir("overwrite-fsize");
  sk::LeagueBytes l = sk::read_league(dir + "/LEAGUE_A.BLR");
  const int slot = l.data.teamcnt - 1;
  const int j = l.standings_of(l.keys[slot]);
  ASSERT_GE(j, 0);
  formats::set_field(l.data.teamdata[slot].fname, "ABC94");
  l.store_front();
  l.set_standings_key(j, "ABC94");
  sk::write_league(dir + "/LEAGUE_A.BLR", l);
  scenario::write_bytes(dir + "/ABC93.RLD", extract_bytes());
  const int64_t limit = l.block_at(slot);
  ASSERT_LT(l.standings_at(j) + 42, limit);

  // The slot, the file, "YES", then the message.
  auto r = scenario::run("/usr/bin/prlimit", dir,
                         {"--fsize=" + std::to_string(limit), "--", scenario::env("ZYRSK_BIN")},
                         std::string(sk::kPickA) + sk::kOverwrite + sk::downs(slot) +
                             "key Enter\nkey Enter\nkey Enter\nkey Enter\n" + sk::kQuit);
  EXPECT_EQ(r.status, 0) << r.trace;  // not ended by SIGXFSZ
  EXPECT_TRUE(has_line(r, "Writing 'LEAGUE_A.BLR' failed")) << r.trace;
  EXPECT_FALSE(has_line(r, "Team Overwrite Completed."));
  EXPECT_TRUE(scenario::read_bytes(dir + "/LEAGUE_A.BLR") == l.bytes);
}

TEST(StatsKeeperOverwrite, NoFileMeansNoQuestionAndNoWrite) {
  std::string dir = sk::game_dir("overwrite-none");
  sk::LeagueBytes l = prepare_league(dir);
  auto r = sk::run(dir, overwrite_script(""));
  EXPECT_EQ(r.status, 0) << r.trace;
  int list = find_line(r, "listbox title=\"Choose a Team SLOT to Overwrite Data\"");
  ASSERT_GE(list, 0);
  // The next box is the quit confirmation: no message, no second list.
  int next = find_line(r, "box-open", list);
  EXPECT_EQ(next, find_line(r, "title=\"Exit Program\""));
  EXPECT_FALSE(has_line(r, "Choose an RLD file"));
  EXPECT_EQ(scenario::read_bytes(dir + "/LEAGUE_A.BLR"), l.bytes);
}

TEST(StatsKeeperOverwrite, OffersTheFirst99Files) {
  std::string dir = sk::game_dir("overwrite-many");
  sk::LeagueBytes l = prepare_league(dir);
  // Only ABC098.RLD, the 99th by name, is complete: choosing another one is
  // refused as too short.
  for (int i = 0; i < 120; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "ABC%03d.RLD", i);
    scenario::write_bytes(dir + "/" + name, extract_bytes(i == 98 ? 9305 : 100));
  }
  // Last page, last row, accept; then YES and OK.
  auto r = sk::run(dir, overwrite_script("key C-PgDn\nkey End\nkey Enter\nkey Enter\nkey Enter\n"));
  EXPECT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(has_line(r,
                       "listbox title=\"Choose an RLD file to Overwrite Team\" items=\"99\" "
                       "answer=\"98\""))
      << r.trace;
  const auto after = scenario::read_bytes(dir + "/LEAGUE_A.BLR");
  const auto rld = extract_bytes();
  EXPECT_TRUE(std::equal(rld.begin() + 42, rld.end(), after.begin() + l.block_at(0)));
}

}  // namespace

namespace {

// After an overwrite from another season the slot's standings record carries
// the extract's key: a second overwrite finds none and writes only the block.
TEST(StatsKeeperOverwrite, ASecondOverwriteWritesOnlyTheBlock) {
  std::string dir = sk::game_dir("overwrite-twice");
  sk::LeagueBytes l = prepare_league(dir);
  scenario::write_bytes(dir + "/ABC93.RLD", extract_bytes());
  std::string once = std::string(sk::kOverwrite) + "key Enter\nkey Enter\nkey Enter\nkey Enter\n";
  auto r = sk::run(dir, std::string(sk::kPickA) + once + once + sk::kQuit);
  EXPECT_EQ(r.status, 0) << r.trace;
  int second =
      find_line(r, "title=\"Overwrite Team ?\"", find_line(r, "Team Overwrite Completed.") + 1);
  ASSERT_GT(second, 0) << r.trace;
  EXPECT_EQ(find_line(r,
                      "file-write name=\"LEAGUE_A.BLR\" offset=\"" + std::to_string(l.block_at(0)) +
                          "\" length=\"9263\"",
                      second),
            second + 3);  // the box's close, the journal, then the block
  EXPECT_EQ(find_line(r, "length=\"42\"", second), -1);
}

}  // namespace

namespace {

// Two slots carry one key (in other letter case) and so do two standings
// records: the extract takes the first standings record and the last slot's
// block; the overwrite replaces the first standings record and every block.
TEST(StatsKeeperOverwrite, AKeyOfTwoSlotsTakesTheLastBlockAndWritesEvery) {
  std::string dir = sk::game_dir("overwrite-two-slots");
  sk::LeagueBytes l = prepare_league(dir);
  const int first = l.standings_of("ABC94");
  const int second = l.standings_of(l.keys[5]);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  formats::set_field(l.data.teamdata[5].fname, "abc94");
  l.store_front();
  l.set_standings_key(second, "abc94");
  sk::write_league(dir + "/LEAGUE_A.BLR", l);
  const int j = std::min(first, second);  // the first in section order

  auto r = sk::run(dir, std::string(sk::kPickA) + sk::kExtract +
                            "key Enter\nkey Enter\nkey Enter\n" + sk::kQuit);
  EXPECT_EQ(r.status, 0) << r.trace;
  std::vector<uint8_t> want = l.range(l.standings_at(j), 42);
  std::vector<uint8_t> block = l.range(l.block_at(5), 9263);
  want.insert(want.end(), block.begin(), block.end());
  EXPECT_EQ(scenario::read_bytes(dir + "/ABC94.RLD"), want);

  std::filesystem::remove(dir + "/ABC94.RLD");
  const std::vector<uint8_t> rld = extract_bytes();
  scenario::write_bytes(dir + "/ABC93.RLD", rld);
  r = sk::run(dir, overwrite_script("key Enter\nkey Enter\nkey Enter\n"));
  EXPECT_EQ(r.status, 0) << r.trace;
  std::vector<uint8_t> after = l.bytes;
  std::memcpy(after.data() + l.standings_at(j), rld.data(), 42);
  std::memcpy(after.data() + l.block_at(0), rld.data() + 42, 9263);
  std::memcpy(after.data() + l.block_at(5), rld.data() + 42, 9263);
  EXPECT_EQ(scenario::read_bytes(dir + "/LEAGUE_A.BLR"), after);
}

}  // namespace

// A league whose team blocks start where its standings do: an overwrite
// would tear the standings and results with the block, and an extract would
// take standings bytes for the block. Both refuse and write nothing.
TEST(StatsKeeperOverlappingSections, OverwriteAndExtractRefuse) {
  std::string dir = sk::game_dir("overlap");
  sk::LeagueBytes l = prepare_league(dir);
  l.header.offset[3] = l.header.offset[1];
  l.store_front();
  sk::write_league(dir + "/LEAGUE_A.BLR", l);
  scenario::write_bytes(dir + "/ABC93.RLD", extract_bytes());

  auto r = sk::run(dir, std::string(sk::kPickA) + sk::kOverwrite +
                            "key Enter\nkey Enter\nkey Enter\nkey Enter\n" + sk::kExtract +
                            "key Enter\nkey Enter\nkey Enter\n" + sk::kQuit);
  EXPECT_EQ(r.status, 0) << r.trace;
  const std::string says = "does not hold its sections back to back.";
  int first = find_line(r, says + "\\nNothing was written.");
  EXPECT_GE(first, 0) << r.trace;
  EXPECT_GT(find_line(r, says + "\\nNo file was written.", first), first) << r.trace;
  EXPECT_FALSE(has_line(r, "title=\"Team Overwrite Completed.\""));
  EXPECT_FALSE(has_line(r, "file-write"));
  EXPECT_EQ(scenario::read_bytes(dir + "/LEAGUE_A.BLR"), l.bytes);
  EXPECT_EQ(sk::files_with_extension(dir, ".RLD"), std::vector<std::string>{"ABC93.RLD"});
}
