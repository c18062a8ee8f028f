// The stat order map and the line reader of the editor's text files.
#include "formats/statorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/team_record.h"
#include "formats/textline.h"
#include "tests/support/scenario.h"

namespace {

// The map of a game directory, read as the editor reads it.
statorder::StatMap ReadMap(const std::string& path) {
  statorder::StatMap m;
  FILE* f = std::fopen(path.c_str(), "r");
  // EXPECT is used because ASSERT returns without a value, which a function with a result does not
  // allow.
  EXPECT_NE(f, nullptr);
  std::string line;
  // One stream holds both parts, the 50 batting lines first and the 40 pitching lines after them,
  // so the two loops cannot change places.
  for (int j = 0; j < 50; ++j) {
    EXPECT_TRUE(textline::Next(f, line));
    EXPECT_TRUE(statorder::ParseMapLine(line, m.batlabel[j], m.batmap[j])) << line;
  }
  for (int j = 0; j < 40; ++j) {
    EXPECT_TRUE(textline::Next(f, line));
    EXPECT_TRUE(statorder::ParseMapLine(line, m.pitlabel[j], m.pitmap[j])) << line;
  }
  std::fclose(f);
  return m;
}

TEST(StatOrder, GameMapRoundTripsEveryRecordByteForByte) {
  std::string dir = scenario::make_game_dir("statorder");
  statorder::StatMap m = ReadMap(dir + "/TEREMAP.MAP");
  ASSERT_TRUE(statorder::IsPermutation(m.batmap, 50));
  ASSERT_TRUE(statorder::IsPermutation(m.pitmap, 40));
  bool identity = true;
  for (int j = 0; j < 50; ++j) identity = identity && m.batmap[j] == j;
  // With an identity map both conversions would change nothing, and the round trip would pass
  // without testing them.
  ASSERT_FALSE(identity) << "the game's map should exercise a real permutation";

  std::vector<uint8_t> btr = scenario::read_bytes(dir + "/ZYR_94.BTR");
  ASSERT_GE(btr.size(), sizeof(BB_TFB));
  // Records stand back to back; a remainder shorter than one record is not looked at.
  for (size_t off = 0; off + sizeof(BB_TFB) <= btr.size(); off += sizeof(BB_TFB)) {
    BB_TFB t;
    std::memcpy(&t, &btr[off], sizeof t);
    statorder::ToWorkingOrder(t, m);
    // Working slot j holds the statistic of file index batmap[j].
    int16_t file_value, working_value;
    // The first player starts 40 bytes into the record and his statistics 30 bytes further on, two
    // bytes each. If batmap[1] were 16, the value would be at 40 + 30 + 32 = 102. It is copied
    // with memcpy because the address need not be aligned.
    std::memcpy(&file_value, &btr[off + 40 + 30 + 2 * m.batmap[1]], 2);
    working_value = t.bd[0].pstat[1];
    EXPECT_EQ(working_value, file_value);
    // Going back must restore the record exactly, or saving an unedited team would change its
    // file.
    statorder::ToFileOrder(t, m);
    ASSERT_EQ(std::memcmp(&t, &btr[off], sizeof t), 0) << "record at " << off;
  }
}

TEST(StatOrder, MapLines) {
  char cap[statorder::kCaptionBytes];
  int16_t index = -5;
  // Blanks between the comma and the number are skipped.
  EXPECT_TRUE(statorder::ParseMapLine("HR,  16", cap, index));
  EXPECT_STREQ(cap, "HR");
  EXPECT_EQ(index, 16);
  // The comma is what ends the caption, so a line without one is refused.
  EXPECT_FALSE(statorder::ParseMapLine("HR 16", cap, index));
  EXPECT_TRUE(statorder::ParseMapLine("ABCDEFGHIJKLMN,3", cap, index));
  EXPECT_STREQ(cap, "ABCDEFGHIJK");  // at most 11 characters
}

TEST(StatOrder, RefusesMapsThatAreNoPermutation) {
  // Each row but the last breaks one rule: dup has 1 twice and lacks 2, out has 4 where 3 is the
  // highest index, and neg goes below 0. Converting to working order and back only works if each
  // index appears exactly once.
  int16_t dup[4] = {0, 1, 1, 3}, out[4] = {0, 1, 2, 4}, neg[4] = {0, -1, 2, 3},
          ok[4] = {3, 2, 0, 1};
  EXPECT_FALSE(statorder::IsPermutation(dup, 4));
  EXPECT_FALSE(statorder::IsPermutation(out, 4));
  EXPECT_FALSE(statorder::IsPermutation(neg, 4));
  EXPECT_TRUE(statorder::IsPermutation(ok, 4));
}

TEST(StatOrder, FindSlot) {
  statorder::StatMap m;
  // The reversed map keeps slot and file index apart: file index 42 is in slot 7, since 49 - 7 =
  // 42.
  for (int j = 0; j < 50; ++j) m.batmap[j] = static_cast<int16_t>(49 - j);
  for (int j = 0; j < 40; ++j) m.pitmap[j] = static_cast<int16_t>(j);
  EXPECT_EQ(statorder::FindSlot(m, 'b', 42), 7);
  EXPECT_EQ(statorder::FindSlot(m, 'B', 42), 7);
  EXPECT_EQ(statorder::FindSlot(m, 'P', 30), 30);
  // Both an unknown list letter and an index that is not in the map give -1.
  EXPECT_EQ(statorder::FindSlot(m, 'x', 3), -1);
  EXPECT_EQ(statorder::FindSlot(m, 'b', 99), -1);
}

TEST(TextLine, TidiesDosAndUnixLines) {
  struct Case {
    const char* raw;
    const char* want;
  } cases[] = {{"  12  \r\n", "12"}, {"12\n", "12"},    {"12", "12"},    {"\r\n", ""},
               {"   ", ""},          {"a b \r", "a b"}, {"x\t\n", "x\t"}};
  // Blanks at both ends and the line end go, while blanks inside the text and a tab stay.
  for (const Case& c : cases) EXPECT_EQ(textline::Tidy(c.raw), c.want) << c.raw;
}

TEST(TextLine, OnlyAReallyMissingLineIsTheEnd) {
  FILE* f = std::tmpfile();
  // The file has both a DOS line end and a last line with none, and that last line must still be
  // returned.
  std::fputs("7\r\n8", f);  // the last line has no line end
  std::rewind(f);
  std::string line;
  EXPECT_TRUE(textline::Next(f, line));
  EXPECT_EQ(line, "7");
  EXPECT_TRUE(textline::Next(f, line));
  EXPECT_EQ(line, "8");
  EXPECT_FALSE(textline::Next(f, line));
  // At the end of the file the string is emptied, so the previous line does not linger in it.
  EXPECT_EQ(line, "");
  std::fclose(f);
  EXPECT_EQ(textline::LeadingNumber("  -12abc"), -12);
  // Text without a number gives 0, so the result alone cannot tell it from a real zero.
  EXPECT_EQ(textline::LeadingNumber("abc"), 0);
}

}  // namespace
