/*
 * Checks the fixed tables and small helpers around team records: number formatting, position and
 * team codes, key forms, text fields and the order of the pitching rotation. Much of it concerns
 * input out of range, which has to give an empty text or a fallback value instead of reading past
 * a table. The rotation tests build a record with rotation_with_gs, sort it and read it back
 * through rows.
 */
#include "formats/tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "formats/field.h"
#include "formats/team_record.h"

using namespace formats;

// The input is in thousandths and the result is five characters wide, with a blank in place of a
// leading zero so that columns line up.
TEST(Format, Averages) {
  EXPECT_EQ(FormatAvg(1000), "1.000");
  EXPECT_EQ(FormatAvg(287), " .287");
  EXPECT_EQ(FormatAvg(0), " .000");
  EXPECT_EQ(FormatAvg(5), " .005");
}

TEST(Format, EarnedRunAverages) {
  EXPECT_EQ(FormatEra(0), " 0.00");
  EXPECT_EQ(FormatEra(345), " 3.45");
  EXPECT_EQ(FormatEra(1234), "12.34");
  // The input is in hundredths. In C++ -345 / 100 is -3 and -345 % 100 is -45, so the sign must be
  // shown once, in front, and not again in the decimals.
  EXPECT_EQ(FormatEra(-345), "-3.45");
  EXPECT_EQ(FormatEra(99), " 0.99");
}

TEST(Tables, PositionCodeFromText) {
  struct Case {
    const char* text;
    int code;
  } cases[] = {{"C", 1},    {"  SS", 5}, {"DH xyz", 9}, {"PR", 11}, {"", 12},
               {"   ", 12}, {"ss", 0},   {"CFX", 0},    {"P", 0}};
  // The first word must match a position name whole and in capitals. Blank text gives 12, while a
  // word that is not in the table gives 0.
  for (const Case& c : cases) EXPECT_EQ(position_code(c.text), c.code) << '"' << c.text << '"';
}

TEST(Tables, BadCodesShowAsEmpty) {
  EXPECT_STREQ(posname_of(7), "CF");
  EXPECT_STREQ(posname_of(200), "");
  EXPECT_STREQ(posname_of(-1), "");
  EXPECT_STREQ(teamabbr_of(37), "WAS");
  EXPECT_STREQ(teamcity_of(14), "Kansas City (A)");
  EXPECT_STREQ(teamabbr_of(-5), "");
  EXPECT_STREQ(teamcity_of(38), "");
  EXPECT_STREQ(teamcity_of(300), "");
  EXPECT_EQ(titlecolor_of(25), 10);
  EXPECT_EQ(titleshadow_of(25), 14);
  // A code out of range takes the colour of the kNoFranchise entry, whose abbreviation is empty.
  EXPECT_EQ(titlecolor_of(-5), titlecolor[kNoFranchise]);
  EXPECT_STREQ(teamabbr[kNoFranchise], "");
}

TEST(Tables, TeamCodeOfKey) {
  EXPECT_EQ(team_code_of_key("ATL94"), 0);
  EXPECT_EQ(team_code_of_key("WAS27_F"), 37);
  EXPECT_EQ(team_code_of_key("SEP69_B"), 32);
  // The first three letters pick the team and must be capitals; a key with fewer than three has no
  // team.
  EXPECT_EQ(team_code_of_key("atl94"), kNoFranchise);
  EXPECT_EQ(team_code_of_key("AT"), kNoFranchise);
  EXPECT_EQ(team_code_of_key(""), kNoFranchise);
}

TEST(Tables, KeyForms) {
  EXPECT_EQ(key_kind("ATL94"), KeyKind::major);
  EXPECT_EQ(key_kind("ATL94_F"), KeyKind::farm);
  EXPECT_EQ(key_kind("ATL94_C"), KeyKind::league);
  EXPECT_EQ(key_kind("ATL94X"), KeyKind::major);
  // The letter after the underscore counts from A, so C is league 2. E is past the last league,
  // and F marks a farm team.
  EXPECT_EQ(key_league("ATL94_C"), 2);
  EXPECT_EQ(key_league("ATL94_E"), -1);
  EXPECT_EQ(key_league("ATL94_"), -1);
  EXPECT_EQ(key_league("ATL94_F"), -1);
}

TEST(Fields, StringsStayWithinTheirArrays) {
  struct {
    char name[8];
    char after[4];
  } rec;
  // The second array sits right behind the first, so a read that ran past the eight bytes would
  // pick up XYZ.
  std::memcpy(rec.name, "ABCDEFGH", 8);  // fills the array, no terminator
  std::memcpy(rec.after, "XYZ", 4);
  EXPECT_EQ(field_string(rec.name), "ABCDEFGH");
  set_field(rec.name, "LONGER THAN EIGHT");
  // Seven characters fit, because set_field keeps the eighth byte for the terminator.
  EXPECT_EQ(field_string(rec.name), "LONGER ");
  EXPECT_EQ(rec.name[7], '\0');
  EXPECT_EQ(field_string(rec.after), "XYZ");
  EXPECT_TRUE(equal_nocase("atl94", "ATL94"));
  EXPECT_FALSE(equal_nocase("ATL94", "ATL9"));
}

namespace {
BB_TFB rotation_with_gs(std::initializer_list<int> gs) {
  BB_TFB tfb;
  std::memset(&tfb, 0, sizeof tfb);
  int i = 0;
  for (int g : gs) {
    tfb.rot[i][0] = static_cast<int16_t>(i + 1);
    tfb.rot[i][1] = static_cast<int16_t>(g);
    // The third value records the entry's original place, so the tests can see whether whole
    // entries move and in which order equal ones end up.
    tfb.rot[i][2] = static_cast<int16_t>(100 + i);
    ++i;
  }
  // The remaining entries keep their pitcher number but have no starts.
  for (; i < kRotationEntries; ++i) tfb.rot[i][0] = static_cast<int16_t>(i + 1);
  return tfb;
}
}  // namespace

// The rotation as {pitcher number, GS, AG} rows (values copied out of the
// packed record).
static std::vector<std::array<int, 3>> rows(const BB_TFB& tfb, int n) {
  std::vector<std::array<int, 3>> out;
  for (int i = 0; i < n; ++i) out.push_back({tfb.rot[i][0], tfb.rot[i][1], tfb.rot[i][2]});
  return out;
}

TEST(Rotation, EqualStartsTakeTheExchangeOrder) {
  BB_TFB tfb = rotation_with_gs({5, 5, 7});
  // The 7 changes places with the first 5, which lands behind the second one. A stable sort would
  // leave 100 before 101, so it cannot simply be put in here.
  SortRotation(tfb);
  // Whole entries 2, 1, 0: the fives come out as entry 1, entry 0.
  EXPECT_EQ(rows(tfb, 3), (std::vector<std::array<int, 3>>{{3, 7, 102}, {2, 5, 101}, {1, 5, 100}}));
}

TEST(Rotation, DescendingByGamesStarted) {
  BB_TFB tfb = rotation_with_gs({3, 9, 9, 1});
  SortRotation(tfb);
  EXPECT_EQ(rows(tfb, 5), (std::vector<std::array<int, 3>>{
                              {2, 9, 101}, {3, 9, 102}, {1, 3, 100}, {4, 1, 103}, {5, 0, 0}}));
  // The first five rows do not show the rest, so the whole rotation is checked for falling order.
  std::vector<std::array<int, 3>> all = rows(tfb, kRotationEntries);
  for (int i = 0; i < kRotationEntries - 1; ++i) EXPECT_GE(all[i][1], all[i + 1][1]);
}
