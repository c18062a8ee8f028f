// Edit mode as a user meets it: keys typed into the fields of the shown
// player, the record checked in the data file after F4 saved it.
#include <gtest/gtest.h>

#include "tests/teamedit/bytes.h"
#include "tests/teamedit/run.h"

namespace {

using scenario::has_line;

// The fixture's ATL94 is the first record of ZYR_94.BTR: 10 batters, 8 pitchers.
constexpr size_t kAtl94 = 0;

std::vector<std::string> Keys(std::vector<std::string> s, const std::vector<std::string>& more) {
  s.insert(s.end(), more.begin(), more.end());
  return s;
}

std::vector<std::string> Repeat(const std::string& line, int n) {
  return std::vector<std::string>(static_cast<size_t>(n), line);
}

// Loads ATL94, runs `keys`, saves with F4 and leaves; the saved data file.
bytes::Bytes EditAndSave(const std::string& dir, const std::vector<std::string>& keys) {
  auto r = te::Run(dir, Keys(Keys(te::LoadTeam(0, 0), keys), {"key F4", "key Esc", "key Enter"}));
  EXPECT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(has_line(r, "file-write name=\"ZYR_94.BTR\" offset=\"0\" length=\"9263\""))
      << r.trace;
  return scenario::read_bytes(dir + "/ZYR_94.BTR");
}

std::string BatterName(const bytes::Bytes& b, int slot) {
  return bytes::Text(b, bytes::Batter(kAtl94, slot), 20);
}

TEST(EditMode, TypingAndTheGrid) {
  std::string dir = te::FixtureDir("edit-grid");
  bytes::StatMap map = bytes::ReadStatMap(dir);
  std::vector<std::string> keys = {"key Enter", "type Zed",  // field 0
                                   "key Enter", "key Enter", "type ab",  // field 2, bats
                                   "key Enter", "key Up",  // 3 -> 0
                                   "type Q",    "key Down"};  // 0 -> 5
  keys = Keys(keys, Repeat("key Enter", 5));                 // 10
  keys = Keys(keys, {"key Down", "type 0077", "key Up",      // 10 -> 20 -> 10
                     "type 0055", "key Enter"});             // 11
  keys = Keys(keys, Repeat("key Down", 4));                  // 51
  keys = Keys(keys, {"key Enter", "key Down", "type W", "key Enter", "key Esc"});  // 52 -> 0
  bytes::Bytes b = EditAndSave(dir, keys);
  EXPECT_EQ(BatterName(b, 0), "Wedter 0");  // Up from 3 and Down from 52 both reach the name
  EXPECT_EQ(b[bytes::Batter(kAtl94, 0) + 21], 'A');  // "ab" in bats: the first letter, upper case
  EXPECT_EQ(b[bytes::Batter(kAtl94, 0) + 22], 'L');  // throws passed over, unchanged
  EXPECT_EQ(bytes::BatterStat(b, kAtl94, 0, map.bat[15]), 77);  // field 20
  EXPECT_EQ(bytes::BatterStat(b, kAtl94, 0, map.bat[5]), 55);   // field 10, reached by Up from 20
  EXPECT_EQ(bytes::BatterStat(b, kAtl94, 0, map.bat[0]), 1000 + map.bat[0]);
}

TEST(EditMode, PlayersChangeAndEscDiscardsOneField) {
  std::string dir = te::FixtureDir("edit-pages");
  bytes::StatMap map = bytes::ReadStatMap(dir);
  bytes::Bytes b = EditAndSave(dir, {"key Enter", "key Down", "type 0011",  // row 0, field 5
                                     "key PgUp", "type 0033",               // row 24, field 5
                                     "key PgDn", "key Enter",               // row 0 again
                                     "type 0099", "key Esc"});              // field 6 discarded
  EXPECT_EQ(bytes::BatterStat(b, kAtl94, 0, map.bat[0]), 11);
  EXPECT_EQ(bytes::BatterStat(b, kAtl94, 24, map.bat[0]), 33);
  EXPECT_EQ(bytes::BatterStat(b, kAtl94, 0, map.bat[1]), 1000 + map.bat[1]);
  EXPECT_EQ(BatterName(b, 0), "Batter 0");
}

TEST(EditMode, PositionTexts) {
  std::string dir = te::FixtureDir("edit-positions");
  std::vector<std::string> to_position = Keys({"key Enter"}, Repeat("key Enter", 4));
  std::vector<std::string> keys = {"key Down", "key Enter", "type x"};  // row 1: name in lower case
  keys = Keys(keys, Repeat("key Enter", 4));
  keys = Keys(keys, {"type dh", "key Enter", "key Esc", "key Down"});  // row 2: blanked
  keys = Keys(keys, to_position);
  keys = Keys(keys, Repeat("key Del", 4));
  keys = Keys(keys, {"key Enter", "key Esc", "key Down"});  // row 3: no position name
  keys = Keys(keys, to_position);
  keys = Keys(keys, {"type zz", "key Enter", "key Esc"});
  bytes::Bytes b = EditAndSave(dir, keys);
  EXPECT_EQ(BatterName(b, 1), "xatter 1");  // the name is never upper-cased
  EXPECT_EQ(b[bytes::Batter(kAtl94, 1) + 23], 9);   // "dh" is DH
  EXPECT_EQ(b[bytes::Batter(kAtl94, 2) + 23], 12);  // blank is the empty position
  EXPECT_EQ(b[bytes::Batter(kAtl94, 3) + 23], 1);   // stored as 0, shown (and kept) as "C"
}

// A statistic retyped as it stands is no change; "012" for 12 is one.
TEST(EditMode, OnlyChangedTextCounts) {
  struct Case {
    const char* typed;
    bool asks;
  } cases[] = {{"12", false}, {"012", true}};
  for (const Case& c : cases) {
    std::string dir = te::FixtureDir(std::string("edit-retype-") + c.typed);
    bytes::StatMap map = bytes::ReadStatMap(dir);
    auto r = te::Run(dir, Keys(te::LoadTeam(0, 0),
                               {"key Enter", "key Down", "type 12", "key Del", "key Del",
                                "key Enter", "key Esc", "key F4",  // 12 saved, nothing unsaved
                                "key Enter", "key Down", std::string("type ") + c.typed,
                                "key Enter", "key Esc", "key Esc", "key Enter", "key Enter"}));
    EXPECT_EQ(r.status, 0) << r.trace;
    EXPECT_EQ(te::BoxLine(r, "Leaving ...") != "", c.asks) << c.typed << r.trace;
    bytes::Bytes b = scenario::read_bytes(dir + "/ZYR_94.BTR");
    EXPECT_EQ(bytes::BatterStat(b, kAtl94, 0, map.bat[0]), 12) << c.typed;
  }
}

TEST(EditMode, PitcherGridAndAClickOnAField) {
  std::string dir = te::FixtureDir("edit-pitcher");
  bytes::StatMap map = bytes::ReadStatMap(dir);
  bytes::Rect f6 = bytes::ReadFieldMap(dir)[6];
  // The pointer rests on the field for a few polls around the press.
  std::string at = "move " + std::to_string((f6.x1 + f6.x2) / 2) + " " +
                   std::to_string((f6.y1 + f6.y2) / 2);
  std::vector<std::string> keys = {"key Tab", "key Enter", "key Down"};  // 0 -> 5
  keys = Keys(keys, Repeat("key Down", 3));                               // 35
  keys = Keys(keys, Repeat("key Enter", 5));                              // 40
  keys = Keys(keys, {"key Down", "type Z", "key Enter", "key Esc",         // 40 -> 0
                     at, at, "press", at, at, "release", "type 0066", "key Enter", "key Esc"});
  bytes::Bytes b = EditAndSave(dir, keys);
  EXPECT_EQ(bytes::Text(b, bytes::Pitcher(kAtl94, 0), 20), "Zitcher 0");
  EXPECT_EQ(bytes::PitcherStat(b, kAtl94, 0, map.pit[1]), 66);
}

}  // namespace
