/*
 * Checks the single-team extract file: how its name is derived from a team key, which names fit a
 * slot, and how the standings entry and team record are written and read back. The file tests
 * share fill, which gives each structure its own byte pattern so that mixed-up or stale data is
 * visible. Failure cases also check what must stay untouched: the caller's buffers, the target and
 * the folder around it.
 */
#include "formats/extract_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "formats/field.h"
#include "tests/support/scratch_dir.h"

using namespace formats;

// The whole key is checked, not just the part used: "NYA27 X/" is refused for a slash after the
// space. A key starting with a space leaves no name at all. The control character's literal is
// split because B is a hex digit and would otherwise join the \x01 escape.
TEST(ExtractName, KeyUpToItsFirstSpace) {
  struct Case {
    std::string key;
    std::string name;
  } cases[] = {{"ATL94", "ATL94.RLD"},
               {"AB 94", "AB.RLD"},
               {"abc93", "abc93.RLD"},
               {"NYA27 X/", ""},
               {"../x", ""},
               {"a..b", ""},
               {"a/b", ""},
               {"a\\b", ""},
               {std::string("A\x01"
                            "B"),
                ""},
               {"AB\x7f", ""},
               {" 94", ""},
               {".hidden", ""},
               {"", ""}};
  for (const Case& c : cases) {
    // A stale value shows that a refusal empties the name; an empty expected name also marks the
    // rows that must fail.
    std::string name = "stale";
    Error e = extract_file_name(c.key, name);
    EXPECT_EQ(e, c.name.empty() ? Error::invalid_data : Error::none) << c.key;
    EXPECT_EQ(name, c.name) << c.key;
  }
}

// Letter case and the differing year digits do not matter, but the club letters do. A two-letter
// name is refused even against itself.
TEST(ExtractName, SameClubRule) {
  EXPECT_TRUE(extract_matches_slot("ABC93.RLD", "ABC94"));
  EXPECT_TRUE(extract_matches_slot("abc93.rld", "ABC94"));
  EXPECT_FALSE(extract_matches_slot("ABD94.RLD", "ABC94"));
  EXPECT_FALSE(extract_matches_slot("AB", "AB"));
}

namespace {
void fill(STANDINGS& sd, BB_TFB& tfb, int seed) {
  std::memset(&sd, seed, sizeof sd);
  // The team record gets seed + 1, so its bytes never equal those of the standings entry.
  std::memset(&tfb, seed + 1, sizeof tfb);
  set_field(sd.name, "ATL94");
  set_field(tfb.fname, "ATL94");
}
}  // namespace

TEST(ExtractFile, WriteThenReadBack) {
  ScratchDir d;
  STANDINGS sd;
  BB_TFB tfb;
  fill(sd, tfb, 3);
  ASSERT_TRUE(write_extract(d.path("ATL94.RLD"), sd, tfb).ok());
  std::vector<uint8_t> bytes = d.read("ATL94.RLD");
  // 42 bytes of standings followed by 9263 of team record, with nothing between or after.
  ASSERT_EQ(bytes.size(), 9305u);
  EXPECT_EQ(std::memcmp(bytes.data(), &sd, 42), 0);
  EXPECT_EQ(std::memcmp(bytes.data() + 42, &tfb, 9263), 0);
  EXPECT_EQ(d.writes, (std::vector<std::string>{"ATL94.RLD 0 42", "ATL94.RLD 42 9263"}));

  // A new seed changes the contents, so reading back the first version would fail.
  fill(sd, tfb, 7);  // replacing an existing file
  ASSERT_TRUE(write_extract(d.path("ATL94.RLD"), sd, tfb).ok());
  STANDINGS sd2;
  BB_TFB tfb2;
  ASSERT_EQ(read_extract(d.path("ATL94.RLD"), sd2, tfb2), Error::none);
  EXPECT_EQ(std::memcmp(&sd2, &sd, sizeof sd), 0);
  EXPECT_EQ(std::memcmp(&tfb2, &tfb, sizeof tfb), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.dir),
                          std::filesystem::directory_iterator()),
            1);  // no temporary left behind
}

TEST(ExtractFile, ShortFileIsRefusedAndBuffersKept) {
  ScratchDir d;
  STANDINGS sd;
  BB_TFB tfb;
  fill(sd, tfb, 3);
  // One byte short of a full extract.
  std::vector<uint8_t> bytes(9304, 0xAA);
  d.write("SHORT.RLD", bytes);
  EXPECT_EQ(read_extract(d.path("SHORT.RLD"), sd, tfb), Error::short_read);
  EXPECT_EQ(field_string(sd.name), "ATL94");
  // Seed 3 filled the record with bytes of 4, so an untouched two-byte salary reads 0x0404.
  EXPECT_EQ(int{tfb.bd[24].salary}, 0x0404);
  EXPECT_EQ(read_extract(d.path("NONE.RLD"), sd, tfb), Error::cannot_open);

  bytes.resize(9400, 0xBB);  // a longer foreign file is read as its first 9305 bytes
  d.write("LONG.RLD", bytes);
  EXPECT_EQ(read_extract(d.path("LONG.RLD"), sd, tfb), Error::none);
  EXPECT_EQ(static_cast<uint8_t>(sd.name[0]), 0xAA);
}

TEST(ExtractFile, FailedWriteKeepsTheEarlierFile) {
  ScratchDir d;
  STANDINGS sd;
  BB_TFB tfb;
  fill(sd, tfb, 3);
  // The parent folder does not exist, so nothing can be created there.
  EXPECT_EQ(write_extract(d.path("NO_DIR/ATL94.RLD"), sd, tfb).error, Error::cannot_open);
  // A directory of the target's name cannot be replaced: the rename fails.
  std::filesystem::create_directory(d.path("BUSY.RLD"));
  // The inner folder keeps BUSY.RLD from being empty, so a plain remove could not clear it out of
  // the way either.
  std::filesystem::create_directory(d.path("BUSY.RLD/inner"));
  EXPECT_EQ(write_extract(d.path("BUSY.RLD"), sd, tfb).error, Error::write_failed);
  EXPECT_TRUE(std::filesystem::is_directory(d.path("BUSY.RLD")));
  // No temporary is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.dir),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_TRUE(d.writes.empty());
}
