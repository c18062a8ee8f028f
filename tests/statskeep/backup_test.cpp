// Back-up: header, league data and sections 0 to 3 back to back in
// LEAGUE_%c.BAK, replacing an earlier back-up only when complete.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "formats/field.h"
#include "tests/statskeep/league_bytes.h"
#include "tests/statskeep/run.h"
#include "tests/support/temporaries.h"

using scenario::find_line;
using scenario::has_line;

namespace {

const char* kYes = "key Enter\n";

// What a back-up of l must hold: everything up to the end of the team blocks.
std::vector<uint8_t> backed_up(const sk::LeagueBytes& l) {
  return l.range(0, l.block_at(l.data.teamcnt));
}

int count_lines(const scenario::Result& r, const std::string& s) {
  int n = 0;
  for (const auto& line : r.lines) n += line.find(s) != std::string::npos;
  return n;
}

TEST(StatsKeeperBackUp, CopiesTheSectionsBackToBackOverAnEarlierBackUp) {
  std::string dir = sk::game_dir("backup");
  sk::LeagueBytes l = sk::read_league(dir + "/LEAGUE_A.BLR");
  // The league keeps a fifth section after the team blocks, not copied.
  ASSERT_GT(l.bytes.size(), static_cast<size_t>(l.block_at(l.data.teamcnt)));
  scenario::write_file(dir + "/league_a.bak", "an earlier back-up");
  // Two back-ups in one run: the second replaces the first.
  auto r =
      sk::run(dir, std::string(sk::kPickA) + sk::kBackUp + kYes + sk::kBackUp + kYes + sk::kQuit);
  EXPECT_EQ(r.status, 0) << r.trace;
  EXPECT_EQ(sk::files_with_extension(dir, ".BAK"), std::vector<std::string>{"league_a.bak"});
  EXPECT_TRUE(scenario::no_temporaries(dir));
  EXPECT_EQ(scenario::read_bytes(dir + "/league_a.bak"), backed_up(l));
  EXPECT_EQ(scenario::read_bytes(dir + "/LEAGUE_A.BLR"), l.bytes);

  int ask = find_line(r,
                      "box-open kind=\"alert\" title=\"Back Up League ?\" lines=\"You may back "
                      "the active league file.\\nIt will be given a file extension of "
                      "(.BAK).\" buttons=\"YES|NO\"");
  int wait = find_line(r,
                       "box-open kind=\"message\" title=\"** Please Wait **\" "
                       "lines=\"Creating 'League_A.BAK' file.\" buttons=\"\"");
  int first = find_line(r, "file-write name=\"LEAGUE_A.BAK\" offset=\"0\" length=\"50\"");
  EXPECT_GE(ask, 0) << r.trace;
  EXPECT_GT(wait, ask);
  EXPECT_GT(first, wait);
  EXPECT_EQ(count_lines(r, "file-write name=\"LEAGUE_A.BAK\" offset=\"0\""), 2);
  EXPECT_FALSE(has_line(r, "file-write name=\"LEAGUE_A.BLR\""));
  // No completion message: the wait box closes and the next box is the second question.
  EXPECT_FALSE(has_line(r, "title=\"** MESSAGE **\""));
}

TEST(StatsKeeperBackUp, ALeagueOfNoTeamsGivesTheGridAndSectionZero) {
  std::string dir = sk::game_dir("backup-empty");
  constexpr int kRecords = 5;
  BB_LEAGUE_HEADER h{};
  std::memcpy(h.hdr, "QUARNELBROOK LEAGUE RESOURCE", 28);
  h.eof = 0x1A;
  h.offset[0] = 982;
  h.offset[1] = 982 + 11 * kRecords;
  h.offset[2] = h.offset[1];
  h.offset[3] = h.offset[2] + 81648;
  h.offset[4] = h.offset[3];
  BB_LEAGUE_DATA d{};
  d.teamcnt = 0;
  sk::LeagueBytes l;
  l.header = h;
  l.data = d;
  l.bytes.resize(static_cast<size_t>(h.offset[4]) + 64);  // and a fifth section
  for (size_t i = 982; i < l.bytes.size(); ++i) l.bytes[i] = static_cast<uint8_t>(i % 251);
  l.store_front();
  sk::write_league(dir + "/LEAGUE_C.BLR", l);

  // The team list is empty: the extract list offers nothing, then the back-up.
  auto r = sk::run(
      dir, std::string(sk::kPickC) + sk::kExtract + "key Enter\n" + sk::kBackUp + kYes + sk::kQuit);
  EXPECT_EQ(r.status, 0) << r.trace;
  int list =
      find_line(r, "listbox title=\"Choose a Team to Extract Data\" items=\"0\" answer=\"-1\"");
  EXPECT_GE(list, 0) << r.trace;
  EXPECT_EQ(find_line(r, "box-open", list), find_line(r, "title=\"Back Up League ?\""));
  auto bak = scenario::read_bytes(dir + "/LEAGUE_C.BAK");
  EXPECT_EQ(bak.size(), 82630u + 11 * kRecords);
  EXPECT_EQ(bak, l.range(0, 82630 + 11 * kRecords));
}

struct Refusal {
  const char* name;
  void (*spoil)(sk::LeagueBytes& l);
  const char* says;
};

// Shown by GoogleTest in place of the row's bytes.
void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.name;
}

class StatsKeeperBackUpRefused : public testing::TestWithParam<Refusal> {};

// A source the back-up cannot copy faithfully: a message, the earlier
// back-up left as it was, the program goes on.
TEST_P(StatsKeeperBackUpRefused, KeepsTheEarlierBackUp) {
  const Refusal& c = GetParam();
  std::string dir = sk::game_dir(std::string("backup-") + c.name);
  sk::LeagueBytes l = sk::read_league(dir + "/LEAGUE_A.BLR");
  c.spoil(l);
  sk::write_league(dir + "/LEAGUE_A.BLR", l);
  scenario::write_file(dir + "/LEAGUE_A.BAK", "an earlier back-up");
  auto r = sk::run(dir, std::string(sk::kPickA) + sk::kBackUp + kYes + "key Enter\n" + sk::kQuit);
  EXPECT_EQ(r.status, 0) << r.trace;
  EXPECT_EQ(scenario::read_file(dir + "/LEAGUE_A.BAK"), "an earlier back-up");
  EXPECT_TRUE(scenario::no_temporaries(dir));
  int box =
      find_line(r, "box-open kind=\"dialog\" title=\"** MESSAGE **\" lines=\"'LEAGUE_A.BLR' ");
  EXPECT_GE(box, 0) << r.trace;
  EXPECT_NE(r.lines[box].find(c.says), std::string::npos) << r.lines[box];
  EXPECT_FALSE(has_line(r, "file-write"));
  EXPECT_GT(find_line(r, "title=\"Exit Program\"", box), box);
}

INSTANTIATE_TEST_SUITE_P(Sources, StatsKeeperBackUpRefused,
                         testing::Values(Refusal{"gap",
                                                 [](sk::LeagueBytes& l) {
                                                   l.header.offset[2] += 36;
                                                   l.header.offset[3] += 36;
                                                   l.store_front();
                                                 },
                                                 "back to back"},
                                         Refusal{"cut",
                                                 [](sk::LeagueBytes& l) {
                                                   l.bytes.resize(
                                                       static_cast<size_t>(l.block_at(2)) + 100);
                                                 },
                                                 "shorter than its header says"}),
                         [](const testing::TestParamInfo<Refusal>& i) {
                           return std::string(i.param.name);
                         });

TEST(StatsKeeperBackUp, NoReadsNothingAndWritesNothing) {
  std::string dir = sk::game_dir("backup-no");
  auto r = sk::run(dir, std::string(sk::kPickA) + sk::kBackUp + "key Tab\nkey Enter\n" + sk::kQuit);
  EXPECT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(sk::files_with_extension(dir, ".BAK").empty());
  EXPECT_FALSE(has_line(r, "Creating 'League_A.BAK' file."));
}

}  // namespace

namespace {

// A back-up that cannot be put in place is reported, not shown as success.
TEST(StatsKeeperBackUp, AFailedBackUpIsReported) {
  std::string dir = sk::game_dir("backup-fails");
  std::filesystem::create_directory(dir + "/LEAGUE_A.BAK");  // in the way of the rename
  auto r = sk::run(dir, std::string(sk::kPickA) + sk::kBackUp + kYes + "key Enter\n" + sk::kQuit);
  EXPECT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(has_line(r,
                       "box-open kind=\"dialog\" title=\"** MESSAGE **\" "
                       "lines=\"Writing 'LEAGUE_A.BAK' failed"))
      << r.trace;
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/LEAGUE_A.BAK"));
  EXPECT_TRUE(scenario::no_temporaries(dir));
}

}  // namespace
