// Extract: a team's standings record and team block out into an .RLD file.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "formats/field.h"
#include "tests/statskeep/league_bytes.h"
#include "tests/statskeep/run.h"
#include "tests/support/temporaries.h"

using scenario::find_line;
using scenario::has_line;

namespace {

// Slots count from zero, so this is the fourth team. The first test also spells it out as
// answer="3" in its expected list box line, which has to change along with this value.
constexpr int kSlot = 3;

// Moving down slot rows from the top and pressing Enter picks the team; answer then holds the keys
// for every box that follows, up to the quit script.
std::string extract_script(int slot, const std::string& answer) {
  return std::string(sk::kPickA) + sk::kExtract + sk::downs(slot) + "key Enter\n" + answer +
         sk::kQuit;
}

// Sets the key of a slot and of its standings record in the league file.
void rekey(const std::string& dir, int slot, const std::string& key) {
  // The key lives in two places: the team data, edited as a record and copied into the bytes by
  // store_front, and the standings record, edited straight in the bytes. Both must change together
  // or the extract finds no standings for the team.
  sk::LeagueBytes l = sk::read_league(dir + "/LEAGUE_A.BLR");
  // Looked up by the old key, so this has to come before either copy is renamed.
  int j = l.standings_of(l.keys[slot]);
  // A failed ASSERT in a void helper returns from the helper alone; the calling test carries on
  // with the league file as it was.
  ASSERT_GE(j, 0);
  formats::set_field(l.data.teamdata[slot].fname, key);
  l.store_front();
  l.set_standings_key(j, key);
  sk::write_league(dir + "/LEAGUE_A.BLR", l);
}

TEST(StatsKeeperExtract, WritesTheStandingsRecordAndTheBlockByteForByte) {
  std::string dir = sk::game_dir("extract");
  const std::string league_path = dir + "/LEAGUE_A.BLR";
  sk::LeagueBytes l = sk::read_league(league_path);
  ASSERT_GT(l.data.teamcnt, kSlot);
  const std::string key = l.keys[kSlot];
  // The standings record carries the key in other letter case: still found.
  int j = l.standings_of(key);
  ASSERT_GE(j, 0);
  // Stops at the name's zero byte or after 16 bytes. The change is made in l.bytes and then
  // written out, so l.bytes is also the expected league image when the file is compared after the
  // run.
  for (int i = 0; i < 16 && l.bytes[l.standings_at(j) + i]; ++i)
    l.bytes[l.standings_at(j) + i] =
        static_cast<uint8_t>(std::tolower(l.bytes[l.standings_at(j) + i]));
  sk::write_league(league_path, l);

  // The first Enter of the answer says YES to creating the file, the second closes the completion
  // box.
  auto r = sk::run(dir, extract_script(kSlot, "key Enter\nkey Enter\n"));
  EXPECT_EQ(r.status, 0);
  const std::string file = key + ".RLD";
  // The expected file is the 42-byte standings record followed by the 9263-byte team block, 9305
  // bytes in all. The record comes from index j and the block from kSlot, because standings need
  // not be in slot order.
  std::vector<uint8_t> want = l.range(l.standings_at(j), 42);
  std::vector<uint8_t> block = l.range(l.block_at(kSlot), 9263);
  want.insert(want.end(), block.begin(), block.end());
  ASSERT_TRUE(scenario::file_exists(dir + "/" + file)) << r.trace;
  EXPECT_EQ(scenario::read_bytes(dir + "/" + file), want);
  EXPECT_EQ(scenario::read_bytes(league_path), l.bytes);
  EXPECT_EQ(sk::files_with_extension(dir, ".RLD"), std::vector<std::string>{file});
  EXPECT_TRUE(scenario::no_temporaries(dir));

  int list = find_line(r, "listbox title=\"Choose a Team to Extract Data\" items=\"" +
                              std::to_string(l.data.teamcnt) + "\" answer=\"3\"");
  int ask = find_line(r,
                      "box-open kind=\"alert\" title=\"Create Team RLD file ?\" "
                      "lines=\"The filename for the Team extracted is '" +
                          file + "'\" buttons=\"YES|NO\"");
  int w1 = find_line(r, "file-write name=\"" + file + "\" offset=\"0\" length=\"42\"");
  int w2 = find_line(r, "file-write name=\"" + file + "\" offset=\"42\" length=\"9263\"");
  int done = find_line(r,
                       "box-open kind=\"alert\" title=\"Team Extract Completed.\" "
                       "lines=\"This team RLD file may later be recalled for overwrite.      \" "
                       "buttons=\"OK\"");
  // Each index is the first matching trace line, so this chain fixes the order: list, question,
  // record at offset 0, block at offset 42, completion box. A line that is missing gives a
  // negative index and breaks the chain.
  EXPECT_GE(list, 0) << r.trace;
  EXPECT_GT(ask, list);
  EXPECT_GT(w1, ask);
  EXPECT_GT(w2, w1);
  EXPECT_GT(done, w2);
  EXPECT_FALSE(has_line(r, "file-write name=\"LEAGUE_A.BLR\""));
}

TEST(StatsKeeperExtract, ReplacesAnEarlierFileOfTheSameNameInAnyCase) {
  std::string dir = sk::game_dir("extract-again");
  sk::LeagueBytes l = sk::read_league(dir + "/LEAGUE_A.BLR");
  std::string lower = l.keys[0] + ".rld";
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  scenario::write_file(dir + "/" + lower, "old");
  auto r = sk::run(dir, extract_script(0, "key Enter\nkey Enter\n"));
  EXPECT_EQ(r.status, 0);
  // A single entry, still in lower case, shows that the existing name was reused and no upper-case
  // twin was made beside it.
  EXPECT_EQ(sk::files_with_extension(dir, ".RLD"), std::vector<std::string>{lower});
  // 42 + 9263 bytes, so nothing of the three-byte old file is left in front or behind.
  EXPECT_EQ(scenario::read_bytes(dir + "/" + lower).size(), 9305u);
}

struct NoFileCase {
  const char* name;
  // Runs before the league file is read for comparison, so damage done here counts as the starting
  // state that the run must preserve.
  std::function<void(const std::string& dir)> prepare;
  std::string answers;  // after the team list
  const char* box;      // a box that must have been shown ("" none)
};

// Shown by GoogleTest in place of the row's bytes.
void PrintTo(const NoFileCase& c, std::ostream* os) {
  *os << c.name;
}

class StatsKeeperExtractNoFile : public testing::TestWithParam<NoFileCase> {};

// Every way an extract ends without a file: nothing written anywhere and the
// league file unchanged.
TEST_P(StatsKeeperExtractNoFile, LeavesNoFileAndTheLeagueUnchanged) {
  const NoFileCase& c = GetParam();
  std::string dir = sk::game_dir(std::string("extract-") + c.name);
  c.prepare(dir);
  const auto before = scenario::read_bytes(dir + "/LEAGUE_A.BLR");
  // Built by hand because extract_script always presses Enter on the list, while the cancel row
  // must leave it with Esc. The answers here therefore include the key that picks or leaves the
  // team.
  std::string script =
      std::string(sk::kPickA) + sk::kExtract + sk::downs(kSlot) + c.answers + sk::kQuit;
  auto r = sk::run(dir, script);
  EXPECT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(sk::files_with_extension(dir, ".RLD").empty());
  EXPECT_TRUE(scenario::no_temporaries(dir));
  EXPECT_EQ(scenario::read_bytes(dir + "/LEAGUE_A.BLR"), before);
  // Covers writes to every file name, so a file that was written and then removed would also be
  // caught.
  EXPECT_FALSE(has_line(r, "file-write")) << r.trace;
  if (*c.box) {
    EXPECT_TRUE(has_line(r, c.box)) << r.trace;
  }
  // The exit question shows that the program went on after the refusal and reached the quit
  // script.
  EXPECT_TRUE(has_line(r, "title=\"Exit Program\""));
}

void nothing(const std::string&) {}

// In the first row Enter picks the team, Tab moves from YES to NO and the last Enter confirms it.
// In the rows that expect a message, the second Enter closes that message.
INSTANTIATE_TEST_SUITE_P(
    Ways, StatsKeeperExtractNoFile,
    testing::Values(NoFileCase{"no", nothing, "key Enter\nkey Tab\nkey Enter\n",
                               "title=\"Create Team RLD file ?\""},
                    NoFileCase{"cancel", nothing, "key Esc\n", "answer=\"-1\""},
                    // The slot's standings record carries another key.
                    NoFileCase{"no-standings",
                               [](const std::string& dir) {
                                 sk::LeagueBytes l = sk::read_league(dir + "/LEAGUE_A.BLR");
                                 int j = l.standings_of(l.keys[kSlot]);
                                 // Six bytes are copied so that the zero after ZZZ99 ends the
                                 // name. The team data keeps its old key, which leaves the slot
                                 // without a matching standings record.
                                 std::memcpy(l.bytes.data() + l.standings_at(j), "ZZZ99\0", 6);
                                 sk::write_league(dir + "/LEAGUE_A.BLR", l);
                               },
                               "key Enter\nkey Enter\n", "title=\"** MESSAGE **\""},
                    // A key that would name a file in another directory.
                    NoFileCase{"slash", [](const std::string& dir) { rekey(dir, kSlot, "../A94"); },
                               "key Enter\nkey Enter\n", "title=\"** MESSAGE **\""},
                    NoFileCase{"control",
                               [](const std::string& dir) {
                                 // The literal is split because a hex escape takes in every hex
                                 // digit after it: unsplit, the 9 and 4 would become part of the
                                 // escape instead of two characters of the key.
                                 rekey(dir, kSlot,
                                       "AB\x01"
                                       "94");
                               },
                               "key Enter\nkey Enter\n", "title=\"** MESSAGE **\""}),
    [](const testing::TestParamInfo<NoFileCase>& i) {
      // GoogleTest allows only letters, digits and underscores in a parameter name, so
      // "no-standings" becomes "no_standings".
      std::string n = i.param.name;
      for (char& ch : n)
        if (ch == '-') ch = '_';
      return n;
    });

// A plain key other than Enter and Esc leaves the list box's highlight where
// it was: the team offered is the one of the row chosen before the key.
TEST(StatsKeeperExtract, PlainKeysInTheTeamListAreIgnored) {
  std::string dir = sk::game_dir("extract-plain-keys");
  const std::string file = sk::read_league(dir + "/LEAGUE_A.BLR").keys[kSlot] + ".RLD";
  for (const char* key : {"x", "Q", "7", "0", "Space", ",", "-", "/", "Tab", "Bksp"}) {
    SCOPED_TRACE(key);
    // After the plain key, Enter picks the highlighted row, then Tab and Enter answer NO. No run
    // leaves a file, so all ten keys can share one directory.
    auto r = sk::run(dir, std::string(sk::kPickA) + sk::kExtract + sk::downs(kSlot) + "key " + key +
                              "\nkey Enter\nkey Tab\nkey Enter\n" + sk::kQuit);
    EXPECT_EQ(r.status, 0) << r.trace;
    const int list = find_line(r, "listbox title=\"Choose a Team to Extract Data\"");
    ASSERT_GE(list, 0) << r.trace;
    EXPECT_NE(r.lines[list].find(" answer=\"" + std::to_string(kSlot) + "\""), std::string::npos)
        << r.lines[list];
    EXPECT_TRUE(has_line(r, "is '" + file + "'\" buttons=\"YES|NO\"")) << r.trace;
    EXPECT_TRUE(sk::files_with_extension(dir, ".RLD").empty()) << r.trace;
  }
}

TEST(StatsKeeperExtract, AKeyWithASpaceNamesTheFileAfterItsFirstPart) {
  std::string dir = sk::game_dir("extract-space");
  // The file name is cut at the space: "AB 94" gives AB.RLD, and the comparison with a one-element
  // list rules out a second file under the full key.
  rekey(dir, kSlot, "AB 94");
  auto r = sk::run(dir, extract_script(kSlot, "key Enter\nkey Enter\n"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(sk::files_with_extension(dir, ".RLD"), std::vector<std::string>{"AB.RLD"});
}

}  // namespace
