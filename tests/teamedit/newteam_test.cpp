// A new team for a season: its key, its title, and how the first save
// appends it to the major database while later saves write it in place.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/teamedit/bytes.h"
#include "tests/teamedit/run.h"

namespace {

using scenario::has_line;

// The fixture's major database: ATL94, ATL95, BAL93 and CAL60..CAL84.
constexpr int kMajorRecords = 28;
constexpr size_t kMajorBytes = 9263 * kMajorRecords;

std::vector<std::string> Keys(std::vector<std::string> s, const std::vector<std::string>& more) {
  s.insert(s.end(), more.begin(), more.end());
  return s;
}

int Count(const scenario::Result& r, const std::string& s) {
  int n = 0;
  for (const auto& l : r.lines) n += l.find(s) != std::string::npos;
  return n;
}

// "New" at the first question, then the franchise in row 0 (Atlanta).
const std::vector<std::string> kNewAtlanta = {"key Tab", "key Enter", "key Enter"};

TEST(NewTeam, FirstSaveAppendsLaterSavesWriteInPlace) {
  std::string dir = te::FixtureDir("new-twice");
  auto r = te::Run(
      dir, Keys(kNewAtlanta, {"type 7", "key Enter", "key F4", "key F4", "key Esc", "key Enter"}));
  ASSERT_EQ(r.status, 0) << r.trace;
  const std::string write = "file-write name=\"ZYR_94.BTR\" offset=\"" +
                            std::to_string(kMajorBytes) + "\" length=\"9263\"";
  EXPECT_EQ(Count(r, write), 2) << r.trace;
  EXPECT_EQ(Count(r, "file-write name=\"ZYR_94.MAP\""), 2);  // one entry, one header
  EXPECT_FALSE(has_line(r, "LEAGUE_"));
  bytes::Bytes map = scenario::read_bytes(dir + "/ZYR_94.MAP");
  ASSERT_EQ(map.size(), 32u + 12 * (kMajorRecords + 1));
  EXPECT_EQ(bytes::Int16(map, 30), kMajorRecords + 1);
  const size_t entry = 32 + 12 * kMajorRecords;
  EXPECT_EQ(bytes::Text(map, entry, 8), "ATL07");
  int32_t offset;
  std::memcpy(&offset, map.data() + entry + 8, 4);
  EXPECT_EQ(offset, static_cast<int32_t>(kMajorBytes));
  bytes::Bytes data = scenario::read_bytes(dir + "/ZYR_94.BTR");
  ASSERT_EQ(data.size(), kMajorBytes + 9263);
  EXPECT_EQ(bytes::Text(data, kMajorBytes, 16), "Atlanta '07");
  EXPECT_EQ(bytes::Text(data, kMajorBytes + 32, 8), "ATL07");
  EXPECT_EQ(data[bytes::Batter(kMajorBytes, 5) + 23], 12);  // every batter slot: the empty position
  // The first save made the rotation data: pitchers 1..15 with no starts.
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(bytes::Int16(data, kMajorBytes + 8921 + 6 * i), i + 1) << i;
}

// An empty entry and one out of range ask again; a year the major index
// holds asks "Retry"; a text without digits is year 00.
TEST(NewTeam, YearEntries) {
  std::string dir = te::FixtureDir("new-years");
  auto r = te::Run(dir, Keys(kNewAtlanta, {"key Enter", "type 123", "key Enter", "type 94",
                                           "key Enter", "key Enter", "type ab", "key Enter",
                                           "key F4", "key Esc", "key Enter"}));
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_EQ(Count(r, "box-open kind=\"prompt\" title=\"Enter Year\""), 4) << r.trace;
  EXPECT_TRUE(has_line(r, "title=\"ALERT\" lines=\"Team file already exists.\" buttons=\"Retry\""));
  bytes::Bytes map = scenario::read_bytes(dir + "/ZYR_94.MAP");
  ASSERT_EQ(map.size(), 32u + 12 * (kMajorRecords + 1));
  EXPECT_EQ(bytes::Text(map, 32 + 12 * kMajorRecords, 8), "ATL00");
}

// mended: Esc at the year prompt cancels the new team (an empty entry first
// only asks again); the team in memory, with its unsaved edit, is the one F4
// then saves in place.
TEST(NewTeam, YearPromptCanBeLeft) {
  std::string dir = te::FixtureDir("new-leave");
  bytes::Bytes map_before = scenario::read_bytes(dir + "/ZYR_94.MAP");
  auto r = te::Run(dir, Keys(te::LoadTeam(0, 0),
                             {"key Enter", "type Q", "key Enter", "key Esc", "key F1", "key Enter",
                              "key Enter", "key Esc", "key F4", "key Esc", "key Enter"}));
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_EQ(Count(r, "box-open kind=\"prompt\" title=\"Enter Year\""), 2) << r.trace;
  EXPECT_TRUE(has_line(r, "file-write name=\"ZYR_94.BTR\" offset=\"0\" length=\"9263\""))
      << r.trace;
  EXPECT_FALSE(has_line(r, "file-write name=\"ZYR_94.MAP\""));
  EXPECT_EQ(scenario::read_bytes(dir + "/ZYR_94.MAP"), map_before);
  bytes::Bytes data = scenario::read_bytes(dir + "/ZYR_94.BTR");
  EXPECT_EQ(data.size(), kMajorBytes);
  EXPECT_EQ(bytes::Text(data, bytes::Batter(0, 0), 20), "Qatter 0");
}

// Made while a league team is loaded, the new team still goes to the major
// database, and a cancelled load keeps it; its long title runs into tname.
TEST(NewTeam, AfterALeagueTeamWithALongTitle) {
  std::string dir = te::FixtureDir("new-league");
  bytes::Bytes league = scenario::read_bytes(dir + "/LEAGUE_A.BLR");
  std::vector<std::string> keys = te::LoadTeam(0, 3);  // ATL94_A
  keys.push_back("key F1");
  for (int i = 0; i < 14; ++i) keys.push_back("key Down");  // Kansas City (A)
  keys = Keys(keys, {"key Enter", "type 94", "key Enter", "key F5", "key Esc", "key F4", "key Esc",
                     "key Enter"});
  auto r = te::Run(dir, keys);
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_EQ(scenario::read_bytes(dir + "/LEAGUE_A.BLR"), league);
  bytes::Bytes data = scenario::read_bytes(dir + "/ZYR_94.BTR");
  ASSERT_EQ(data.size(), kMajorBytes + 9263);
  std::string city(data.begin() + kMajorBytes, data.begin() + kMajorBytes + 16);
  EXPECT_EQ(city, "Kansas City (A) ");
  EXPECT_EQ(bytes::Text(data, kMajorBytes + 16, 16), "'94");
  EXPECT_EQ(data[kMajorBytes + 19], 0);
  EXPECT_EQ(bytes::Text(data, kMajorBytes + 32, 8), "KCA94");
  EXPECT_EQ(data[bytes::Pitcher(kMajorBytes, 0) + 20], 14);  // team byte: Kansas City (A)
}

}  // namespace
