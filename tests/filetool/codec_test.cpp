// Export and import give back every record byte for byte: every team of the
// sample data through the files, and records of random bytes in-process.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "filetool/code_page.h"
#include "filetool/game_dir.h"
#include "filetool/team_csv.h"
#include "filetool/team_json.h"
#include "tests/filetool/tool_run.h"
#include "tests/support/scenario.h"

namespace {

namespace fs = std::filesystem;

// Fills every byte of the record, padding included, so the whole-object memcmp in the tests below
// has defined bytes to compare. Each generator call gives one byte, its low eight bits. The
// standard fixes mt19937's sequence, so a seed printed by SCOPED_TRACE rebuilds the same record
// anywhere.
BB_TFB random_record(unsigned seed) {
  std::mt19937 rng(seed);
  BB_TFB tfb;
  auto* bytes = reinterpret_cast<unsigned char*>(&tfb);
  for (std::size_t i = 0; i < sizeof tfb; ++i) bytes[i] = static_cast<unsigned char>(rng());
  return tfb;
}

TEST(RoundTrip, EveryTeamOfTheSampleInBothFormatsLeavesEveryFileAsItWas) {
  const std::string dir = scenario::make_game_dir("roundtrip");
  const std::string out = scenario::make_empty_dir("roundtrip-exports");
  const auto before = tool::files_of(dir);
  const filetool::Teams teams = filetool::list_teams(dir);
  // Without a floor on the count, an empty or short team list would let the loop pass having
  // tested little or nothing.
  ASSERT_GT(teams.places.size(), 100u);
  for (const filetool::Place& p : teams.places) {
    SCOPED_TRACE(p.key);
    const std::string json = out + "/" + p.key + ".json", prefix = out + "/" + p.key;
    ASSERT_EQ(tool::run(dir, {"export", p.key, "-o", json}).status, 0);
    ASSERT_EQ(tool::run(dir, {"export", p.key, "--format", "csv", "-o", prefix}).status, 0);
    // The CSV import is given the pitchers table alone, while the damaged-record test below gives
    // the batters table, so either file of a pair gets its turn as the argument.
    for (const std::string& in : {json, prefix + "-pitchers.csv"}) {
      const tool::Result r = tool::run(dir, {"import", in});
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, p.key + ": no changes\n");
    }
  }
  EXPECT_TRUE(tool::files_of(dir) == before);
}

TEST(RoundTrip, RecordsOfRandomBytesComeBackWhole) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    const BB_TFB damaged = random_record(seed);
    BB_TFB back{};
    std::string key;
    std::vector<std::string> problems;
    // back starts zeroed, so the match below has to come from what the import wrote. The message
    // operand is evaluated only on failure, and allows for an import that fails without listing a
    // problem.
    ASSERT_TRUE(filetool::import_json(filetool::export_json(damaged, "ATL94"), "t.json", damaged,
                                      back, key, problems))
        << (problems.empty() ? "" : problems[0]);
    EXPECT_EQ(std::memcmp(&back, &damaged, sizeof back), 0);
    const filetool::CsvTables t = filetool::export_csv(damaged, "ATL94");
    ASSERT_TRUE(filetool::import_csv(t.batters, t.pitchers, damaged, back, problems))
        << problems[0];
    EXPECT_EQ(std::memcmp(&back, &damaged, sizeof back), 0);
  }
}

TEST(RoundTrip, TheJsonExportIsLaidOutAsTheJsonLibraryLaysItOut) {
  // The export is written straight, without a document in memory: parsed
  // and dumped again by the library it must come out the same, byte for
  // byte, damaged texts and control characters included.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    const std::string text = filetool::export_json(random_record(seed), "ATL94");
    // ordered_json keeps the keys in document order, where plain json would sort them and the
    // texts would differ. dump(2) ends without a newline, so one is added. Both parse and dump
    // throw on invalid UTF-8, so random text bytes must already have been exported as valid UTF-8.
    EXPECT_EQ(nlohmann::ordered_json::parse(text).dump(2) + "\n", text);
  }
}

TEST(RoundTrip, DamagedRecordsInTheFilesComeBackWhole) {
  // The keys live in the indexes and the league's front, so the teams are
  // still found by them when their records are nothing but random bytes.
  const std::string dir = scenario::make_game_dir("roundtrip-damaged");
  const std::string out = scenario::make_empty_dir("roundtrip-damaged-exports");
  const filetool::Teams teams = filetool::list_teams(dir);
  const char* keys[] = {"ATL94", "ATL94_F", "BAL94_A"};
  unsigned seed = 100;
  for (const char* key : keys) {
    const filetool::Place* p = filetool::find_place(teams, key);
    ASSERT_NE(p, nullptr);
    const BB_TFB damaged = random_record(++seed);
    // The file is read anew for each team, so damage already written to a file two teams share
    // would be kept. Only sizeof damaged bytes at the team's offset change, and the file keeps its
    // length.
    std::string bytes = scenario::read_file(p->path);
    std::memcpy(bytes.data() + p->offset, &damaged, sizeof damaged);
    scenario::write_file(p->path, bytes);
  }
  // Taken after the damage, so the final comparison demands the random bytes back, not the
  // sample's.
  const auto before = tool::files_of(dir);
  for (const std::string key : keys) {
    SCOPED_TRACE(key);
    ASSERT_EQ(tool::run(dir, {"export", key, "-o", out + "/" + key + ".json"}).status, 0);
    // Here -o is a directory and the tables are named from the key, as ATL94-batters.csv; the
    // first test passes a path prefix instead.
    ASSERT_EQ(tool::run(dir, {"export", key, "--format", "csv", "-o", out}).status, 0);
    for (const std::string& in : {out + "/" + key + ".json", out + "/" + key + "-batters.csv"}) {
      const tool::Result r = tool::run(dir, {"import", in, "--as", key});
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, key + ": no changes\n");
    }
  }
  EXPECT_TRUE(tool::files_of(dir) == before);
}

TEST(CodePage, EveryByteButNulTravelsAndOnlyItsLettersComeBack) {
  std::string all;
  // The counter is an int because an unsigned char could never reach 256 and the loop would not
  // end.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string back, problem;
  ASSERT_TRUE(filetool::from_utf8(filetool::to_utf8(all), back, problem)) << problem;
  EXPECT_EQ(back, all);
  // Pins actual letters: the round trip above would also pass with any other one-to-one table.
  EXPECT_EQ(filetool::to_utf8("\x82\xA5"), "é\u00D1");
  struct Bad {
    // text is a std::string so that the last case can carry its NUL: built with length 3, it holds
    // all of a, NUL, b, where a plain literal would stop after the a.
    std::string text, problem;
  } bad[] = {
      {"Zoë €", "holds '€', which the game's code page cannot hold"},
      {"\xC3", "is not valid UTF-8"},
      {"\xC0\xAF", "is not valid UTF-8"},  // an overlong '/'
      {std::string("a\0b", 3), "holds a NUL character"},
  };
  for (const Bad& b : bad) {
    EXPECT_FALSE(filetool::from_utf8(b.text, back, problem)) << b.text;
    EXPECT_EQ(problem, b.problem);
  }
}

}  // namespace
