// Edit mode as a user meets it: keys typed into the fields of the shown
// player, the record checked in the data file after F4 saved it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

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
  std::vector<std::string> keys = {"key Enter", "type Zed",                        // field 0
                                   "key Enter", "key Enter", "type ab",            // field 2, bats
                                   "key Enter", "key Up",                          // 3 -> 0
                                   "type Q",    "key Down"};                       // 0 -> 5
  keys = Keys(keys, Repeat("key Enter", 5));                                       // 10
  keys = Keys(keys, {"key Down", "type 0077", "key Up",                            // 10 -> 20 -> 10
                     "type 0055", "key Enter"});                                   // 11
  keys = Keys(keys, Repeat("key Down", 4));                                        // 51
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
  keys = Keys(keys, {"type zz", "key Enter", "type xyz", "key Enter", "key Esc"});  // and field 5
  bytes::Bytes b = EditAndSave(dir, keys);
  bytes::StatMap map = bytes::ReadStatMap(dir);
  EXPECT_EQ(bytes::BatterStat(b, kAtl94, 3, map.bat[0]), 0);  // a statistic typed as text
  EXPECT_EQ(BatterName(b, 1), "xatter 1");                    // the name is never upper-cased
  EXPECT_EQ(b[bytes::Batter(kAtl94, 1) + 23], 9);             // "dh" is DH
  EXPECT_EQ(b[bytes::Batter(kAtl94, 2) + 23], 12);            // blank is the empty position
  EXPECT_EQ(b[bytes::Batter(kAtl94, 3) + 23], 1);  // stored as 0, shown (and kept) as "C"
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
  std::string at =
      "move " + std::to_string((f6.x1 + f6.x2) / 2) + " " + std::to_string((f6.y1 + f6.y2) / 2);
  std::vector<std::string> keys = {"key Tab", "key Enter", "key Down"};  // 0 -> 5
  keys = Keys(keys, Repeat("key Down", 3));                              // 35
  keys = Keys(keys, Repeat("key Enter", 5));                             // 40
  keys = Keys(keys, {"key Down", "type Z", "key Enter", "key Esc",       // 40 -> 0
                     at, at, "press", at, at, "release", "type 0066", "key Enter", "key Esc"});
  bytes::Bytes b = EditAndSave(dir, keys);
  EXPECT_EQ(bytes::Text(b, bytes::Pitcher(kAtl94, 0), 20), "Zitcher 0");
  EXPECT_EQ(bytes::PitcherStat(b, kAtl94, 0, map.pit[1]), 66);
}

// A field typed full leaves its cursor one cell past the text; once the
// entry ends that cell shows what it showed before edit mode.
TEST(EditMode, NoCursorLeftPastAFullField) {
  struct Case {
    const char* name;
    int field;
    std::vector<std::string> keys;  // from field 0 to the end of the entry
  } cases[] = {{"gp", 5, {"key Down", "type 0012", "key Enter", "key Down"}},
               {"team", 1, {"key Enter", "type ROWX", "key Enter"}}};
  for (const Case& c : cases) {
    std::string dir = te::FixtureDir(std::string("edit-cursor-") + c.name);
    bytes::Rect r = bytes::ReadFieldMap(dir)[c.field];
    auto keys = Keys(te::LoadTeam(0, 0), {"shot before.png", "key Enter"});
    keys = Keys(keys, c.keys);
    keys = Keys(keys, {"shot after.png", "key Esc", "key Esc", "key Enter", "key Enter"});
    auto run = te::Run(dir, keys);
    ASSERT_EQ(run.status, 0) << run.trace;
    auto before = scenario::load_png(dir + "/before.png");
    auto after = scenario::load_png(dir + "/after.png");
    const int past = r.x1 + 1 + 4 * 8;  // the cell after four 8-pixel characters
    int changed = 0;
    for (int y = r.y1; y < r.y1 + 14; ++y)
      for (int x = past; x < past + 8; ++x) changed += before.at(x, y) != after.at(x, y);
    EXPECT_EQ(changed, 0) << c.name;
  }
}

// Del and "Delete": the rows below move up; the current row is then checked
// by typing a name over it in edit mode.
TEST(Delete, BatterRowsMoveUp) {
  struct Case {
    int row;      // of the fixture's 10 batters
    int current;  // the row edit mode then names
  } cases[] = {{2, 2}, {9, 8}};
  for (const Case& c : cases) {
    std::string dir = te::FixtureDir("delete-batter-" + std::to_string(c.row));
    bytes::Bytes before = scenario::read_bytes(dir + "/ZYR_94.BTR");
    bytes::StatMap map = bytes::ReadStatMap(dir);
    bytes::Bytes b = EditAndSave(
        dir, Keys(Repeat("key Down", c.row),
                  {"key Del", "key Enter", "key Enter", "type Q", "key Enter", "key Esc"}));
    for (int k = 0; k < 9; ++k) {
      int old = k < c.row ? k : k + 1;
      std::string name = "Batter " + std::to_string(old);
      if (k == c.current) name[0] = 'Q';
      EXPECT_EQ(BatterName(b, k), name) << c.row << " " << k;
      EXPECT_EQ(bytes::BatterStat(b, kAtl94, k, map.bat[1]), 1000 + 50 * old + map.bat[1]);
    }
    EXPECT_EQ(BatterName(b, 9), "");
    EXPECT_EQ(bytes::BatterStat(b, kAtl94, 9, 42), -1);  // photo number of an empty slot
    // Lineups, rotation and the team blocks after them are untouched.
    EXPECT_TRUE(std::equal(b.begin() + 8705, b.begin() + 9263, before.begin() + 8705));
  }
}

TEST(Delete, PitcherFromAFullStaff) {
  std::string dir = te::FixtureDir("delete-pitcher");
  BB_TFB t = bytes::TidyTeam("ATL94", 10, 15, 7);
  for (int n = 0; n < 6; ++n)
    for (int k = 0; k < 9; ++k) {
      int16_t entry[2] = {static_cast<int16_t>(k), static_cast<int16_t>(1 + k)};
      std::memcpy(reinterpret_cast<char*>(&t) + offsetof(BB_TFB, lineup) + 36 * n + 4 * k, entry,
                  4);
    }
  for (int i = 0; i < 15; ++i) {  // already in order, so the save keeps it
    int16_t entry[3] = {static_cast<int16_t>(i + 1), static_cast<int16_t>(15 - i), 2};
    std::memcpy(reinterpret_cast<char*>(&t) + offsetof(BB_TFB, rot) + 6 * i, entry, 6);
  }
  fixture::WriteDatabase(dir, "ZYR_94.MAP", "ZYR_94.BTR", {t});
  bytes::Bytes before = scenario::read_bytes(dir + "/ZYR_94.BTR");
  bytes::Bytes b = EditAndSave(dir, {"key Tab", "key Del", "key Enter"});
  for (int k = 0; k < 14; ++k)
    EXPECT_EQ(bytes::Text(b, bytes::Pitcher(kAtl94, k), 20), "Pitcher " + std::to_string(k + 1));
  const size_t last = bytes::Pitcher(kAtl94, 14);
  EXPECT_EQ(b[last + 20], 7);  // the team byte of the team's first batter
  EXPECT_EQ(bytes::PitcherStat(b, kAtl94, 14, 30), -1);
  for (size_t i = 0; i < 191; ++i) {
    if (i != 20 && i != 29 + 60 && i != 29 + 61) {
      EXPECT_EQ(b[last + i], 0) << i;
    }
  }
  EXPECT_TRUE(std::equal(b.begin() + 8705, b.begin() + 9263, before.begin() + 8705));
}

// Refused without a word: a blank row, and the only player of a page.
TEST(Delete, RefusedSilently) {
  struct Case {
    const char* name;
    int batters, pitchers;
    std::vector<std::string> keys;
  } cases[] = {{"blank-row", 10, 8, Repeat("key Down", 10)},
               {"only-batter", 1, 3, {}},
               {"only-pitcher", 3, 1, {"key Tab"}}};
  for (const Case& c : cases) {
    std::string dir = te::FixtureDir(std::string("delete-refused-") + c.name);
    fixture::WriteDatabase(dir, "ZYR_94.MAP", "ZYR_94.BTR",
                           {bytes::TidyTeam("ATL94", c.batters, c.pitchers, 0)});
    auto r = te::Run(dir, Keys(Keys(te::LoadTeam(0, 0), c.keys),
                               {"key Del", "key Enter", "key Esc", "key Enter"}));
    ASSERT_EQ(r.status, 0) << r.trace;
    EXPECT_NE(te::BoxLine(r, "Delete Player")
                  .find("lines=\"Delete Current Player?\" buttons=\"Delete|Cancel\""),
              std::string::npos)
        << c.name;
    EXPECT_EQ(scenario::find_line(r, "box-open", scenario::find_line(r, "Delete Player") + 1),
              scenario::find_line(r, "title=\"Exit Program\""))
        << c.name << r.trace;  // no message, and no "Leaving ..." question
    EXPECT_FALSE(has_line(r, "title=\"Leaving ...\"")) << c.name;
  }
}

}  // namespace
