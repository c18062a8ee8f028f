// Saving writes the team back exactly where it came from, and only there.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tests/teamedit/bytes.h"
#include "tests/teamedit/run.h"

namespace {

using scenario::has_line;

// The script is taken by value, so appending leaves shared lists such as kEdit unchanged. Nested
// calls add their keys from the inside out: load, edit, then save and leave.
std::vector<std::string> Keys(std::vector<std::string> s, const std::vector<std::string>& more) {
  s.insert(s.end(), more.begin(), more.end());
  return s;
}

// Edit mode on batter 0: "Zed" over the name, 77 into field 6 (working slot 1).
const std::vector<std::string> kEdit = {"key Enter", "type Zed",  "key Enter", "key Down",
                                        "key Enter", "type 0077", "key Enter", "key Esc"};

bytes::Bytes Read(const std::string& dir, const std::string& name) {
  return scenario::read_bytes(dir + "/" + name);
}

TEST(Save, OnlyTheEditedBytesChange) {
  std::string dir = te::FixtureDir("save-bytes");
  // Loading tidies a record, so an untidy fixture would add its own differences to the byte list
  // below. These records are built tidy already, leaving the edit as the sole cause of change.
  // ATL94 lies at offset 0 and ATL95, the team loaded here, at 9263.
  fixture::WriteDatabase(dir, "ZYR_94.MAP", "ZYR_94.BTR",
                         {bytes::TidyTeam("ATL94", 10, 8, 0), bytes::TidyTeam("ATL95", 12, 9, 0)});
  bytes::Bytes before = Read(dir, "ZYR_94.BTR");
  bytes::StatMap map = bytes::ReadStatMap(dir);
  auto r = te::Run(dir, Keys(Keys(te::LoadTeam(0, 1), kEdit), {"key F4", "key Esc", "key Enter"}));
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(has_line(r, "title=\"Status\" lines=\"Saving edited team file ...\""));
  EXPECT_TRUE(has_line(r, "file-write name=\"ZYR_94.BTR\" offset=\"9263\" length=\"9263\""));
  EXPECT_FALSE(has_line(r, "title=\"Leaving ...\""));  // saved, nothing left to ask about
  const size_t batter0 = bytes::Batter(9263, 0);
  // The edit names a working slot, while the file keeps the statistics in another order;
  // map.bat[1] gives the file position for slot 1. Statistics begin 30 bytes into the batter's
  // record and take two bytes each.
  const size_t stat = batter0 + 30 + 2 * static_cast<size_t>(map.bat[1]);  // file order
  // "Zed" replaces just the first three letters of "Batter 0". Both bytes of the statistic are
  // expected to differ, so the fixture's old value needs a nonzero high byte and a low byte other
  // than 77.
  std::vector<size_t> expected = {batter0, batter0 + 1, batter0 + 2, stat, stat + 1};
  bytes::Bytes after = Read(dir, "ZYR_94.BTR");
  EXPECT_EQ(bytes::Differences(before, after), expected);
  EXPECT_EQ(bytes::Int16(after, stat), 77);
}

TEST(Save, LeagueTeamRewritesOnlyItsBlock) {
  std::string dir = te::FixtureDir("save-league");
  bytes::Bytes before = Read(dir, "LEAGUE_A.BLR");
  // The major database has an ATL94 too. This copy shows at the end that saving the league's ATL94
  // did not reach its namesake.
  bytes::Bytes major = Read(dir, "ZYR_94.BTR");
  // League A holds BAL93, ATL94, ATL96: ATL94's block is slot 1.
  const size_t block = 982 + 42 * 3 + 81648 + 9263;
  auto r = te::Run(dir, Keys(Keys(te::LoadTeam(0, 3), kEdit), {"key F4", "key Esc", "key Enter"}));
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(has_line(r, "file-write name=\"LEAGUE_A.BLR\" offset=\"" + std::to_string(block) +
                              "\" length=\"9263\""));
  bytes::Bytes after = Read(dir, "LEAGUE_A.BLR");
  ASSERT_EQ(after.size(), before.size());
  std::vector<size_t> diff = bytes::Differences(before, after);
  ASSERT_FALSE(diff.empty());
  // This fixture is not built tidy, so the save may change more than the edited fields. The test
  // therefore bounds the first and last difference to 92019 up to, but not including, 101282
  // instead of listing exact bytes.
  EXPECT_GE(diff.front(), block);
  EXPECT_LT(diff.back(), block + 9263);
  EXPECT_EQ(bytes::Text(after, bytes::Batter(block, 0), 20), "Zedter 0");
  EXPECT_EQ(Read(dir, "ZYR_94.BTR"), major);
}

// No edit is made: F4 writes the team even when nothing has changed. The key is read back from the
// file because a save that used the record's own name would store ATL94 and lose the farm suffix.
TEST(Save, FarmTeamKeepsItsFarmKey) {
  std::string dir = te::FixtureDir("save-farm");
  bytes::Bytes major = Read(dir, "ZYR_94.BTR");
  // The farm record of ATL94_F names itself ATL94.
  auto r = te::Run(dir, Keys(te::LoadTeam(0, 2), {"key F4", "key Esc", "key Enter"}));
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(has_line(r, "file-write name=\"ZYR_94FS.BTR\" offset=\"0\" length=\"9263\""));
  EXPECT_EQ(bytes::Text(Read(dir, "ZYR_94FS.BTR"), 32, 8), "ATL94_F");
  EXPECT_EQ(Read(dir, "ZYR_94.BTR"), major);
}

// Esc, "Yes" with unsaved changes asks "Leaving ..." first.
TEST(Save, LeavingQuestion) {
  struct Case {
    const char* name;
    std::vector<std::string> answer;
    // Enter alone takes the focused "Save" button, and Tab moves to "Don't Save" first. The flag
    // decides both whether a file-write line must appear and which batter name must be on disk.
    bool saves;
  } cases[] = {{"save", {"key Enter"}, true}, {"dont", {"key Tab", "key Enter"}, false}};
  for (const Case& c : cases) {
    std::string dir = te::FixtureDir(std::string("save-leaving-") + c.name);
    std::vector<std::string> files = {"ZYR_94.BTR",   "ZYR_94.MAP",   "ZYR_94FS.BTR",
                                      "ZYR_94FS.MAP", "LEAGUE_A.BLR", "LEAGUE_B.BLR",
                                      "LEAGUE_C.BLR", "LEAGUE_D.BLR"};
    std::vector<bytes::Bytes> before;
    for (const auto& f : files) before.push_back(Read(dir, f));
    auto r = te::Run(
        dir, Keys(Keys(Keys(te::LoadTeam(0, 0), kEdit), {"key Esc", "key Enter"}), c.answer));
    ASSERT_EQ(r.status, 0) << r.trace;
    EXPECT_NE(te::BoxLine(r, "Leaving ...")
                  .find("lines=\"You have made changes to the\\ncurrently loaded team file.\\n"
                        "Would you like to save these\\nchanges before exiting?\" "
                        "buttons=\"Save|Don't Save\""),
              std::string::npos)
        << r.trace;
    EXPECT_EQ(has_line(r, "file-write"), c.saves) << c.name;
    EXPECT_EQ(bytes::Text(Read(dir, "ZYR_94.BTR"), bytes::Batter(0, 0), 20),
              c.saves ? "Zedter 0" : "Batter 0");
    // Starts at 1 because files[0], ZYR_94.BTR, is the file the save may change. The rest must
    // match byte for byte after either answer.
    for (size_t i = 1; i < files.size(); ++i) EXPECT_EQ(Read(dir, files[i]), before[i]) << files[i];
    EXPECT_TRUE(has_line(r, "exec program=\"ZYRGM.EXE\" args=\"RELOAD\""));
  }
}

// A new team's save that cannot be made ends with its fatal text, adds no
// index entry and asks nothing more on the way out.
TEST(Save, FailedAppendIsToldAndLeavesTheIndex) {
  struct Case {
    const char* name;
    void (*spoil)(const std::string& dir);
    const char* fatal;
  } cases[] = {
      {"dir",
       [](const std::string& d) {
         // A directory under the data file's name cannot be opened for writing, which yields the
         // "Is a directory" text.
         std::filesystem::remove(d + "/ZYR_94.BTR");
         std::filesystem::create_directory(d + "/ZYR_94.BTR");
       },
       "ZYR_94.BTR cannot be written: Is a directory. Nothing was saved."},
      {"full",
       [](const std::string& d) {
         // The expected text is the error an open that refuses to follow links gives for a
         // symbolic link, so the save must stop at the link itself and not at a failed write to
         // /dev/full.
         std::filesystem::remove(d + "/ZYR_94.BTR");
         std::filesystem::create_symlink("/dev/full", d + "/ZYR_94.BTR");
       },
       "ZYR_94.BTR cannot be written: Too many levels of symbolic links. Nothing was saved."},
      {"cut-index",
       [](const std::string& d) {
         // Here the data file stays intact and the index is broken, so the refusal must come
         // before a record is appended to the data.
         bytes::Bytes map = Read(d, "ZYR_94.MAP");
         map.resize(map.size() - 12);  // the header still counts the last entry
         scenario::write_bytes(d + "/ZYR_94.MAP", map);
       },
       "ZYR_94.MAP is not sound (short read). Nothing was saved."},
  };
  for (const Case& c : cases) {
    std::string dir = te::FixtureDir(std::string("save-fail-") + c.name);
    c.spoil(dir);
    // Taken after the spoiling, so the later comparison is with the damaged index and not with the
    // fixture's original one.
    bytes::Bytes index = Read(dir, "ZYR_94.MAP");
    // True just for "cut-index". The other cases put a directory or a link to /dev/full here, and
    // reading that device would never reach an end.
    bool regular =
        std::filesystem::is_regular_file(std::filesystem::symlink_status(dir + "/ZYR_94.BTR"));
    bytes::Bytes data = regular ? Read(dir, "ZYR_94.BTR") : bytes::Bytes();
    // "New", Atlanta, year 7, a name for batter 0, F4, the box, then
    // "Leaving ..." and its save, which is refused the same way and goes
    // back to the page; then out with "Don't Save".
    auto r =
        te::Run(dir, {"key Tab", "key Enter", "key Enter", "type 7", "key Enter", "key Enter",
                      "type Someone", "key Esc", "key F4", "key Enter", "key Esc", "key Enter",
                      "key Enter", "key Enter", "key Esc", "key Enter", "key Tab", "key Enter"});
    EXPECT_EQ(r.status, 0) << r.trace;
    // Despite the field name fatal, the refusal must come as an ALERT box while the editor runs on
    // to a normal exit. BoxLine returns the first such box, so the refusal has to be the first
    // alert shown.
    EXPECT_FALSE(has_line(r, "fatal text=")) << c.name << r.trace;
    EXPECT_NE(te::BoxLine(r, "ALERT").find(std::string("lines=\"") + c.fatal + "\""),
              std::string::npos)
        << c.name << r.trace;
    EXPECT_TRUE(has_line(r, "title=\"Leaving ...\"")) << c.name;
    // An index entry without its stored record would point at data that does not exist, so the
    // index must not even be opened for a write that leaves it equal.
    EXPECT_FALSE(has_line(r, "file-write name=\"ZYR_94.MAP\"")) << c.name;
    EXPECT_EQ(Read(dir, "ZYR_94.MAP"), index) << c.name;
    if (regular) {
      EXPECT_EQ(Read(dir, "ZYR_94.BTR"), data) << c.name;
    }
    EXPECT_TRUE(has_line(r, "exec program=\"ZYRGM.EXE\"")) << c.name;
  }
}

}  // namespace

namespace {

// Four pitchers who started 3, 9, 9 and 1 games; a rotation already there.
std::string RotationDir(const std::string& name) {
  std::string dir = te::FixtureDir(name);
  BB_TFB t = bytes::TidyTeam("ATL94", 10, 4, 0);
  const int16_t gs[] = {3, 9, 9, 1};
  // Games started is the fifth two-byte value of pstat, at byte 8 of that array. Copying bytes
  // avoids depending on the alignment of the field.
  for (int p = 0; p < 4; ++p)
    std::memcpy(reinterpret_cast<char*>(&t.pd[p]) + offsetof(PITCHERDATA, pstat) + 2 * 4, &gs[p],
                2);
  for (int i = 0; i < 15; ++i) {
    // The old rows run (15, 20, 7), (14, 19, 7) down to (1, 6, 7). Their second and third values
    // differ from the expected result in every row, so a row left over from before is noticed.
    int16_t entry[3] = {static_cast<int16_t>(15 - i), static_cast<int16_t>(20 - i), 7};
    std::memcpy(reinterpret_cast<char*>(&t) + offsetof(BB_TFB, rot) + 6 * i, entry, 6);
  }
  fixture::WriteDatabase(dir, "ZYR_94.MAP", "ZYR_94.BTR", {t});
  return dir;
}

TEST(Rotation, CreatedFromGamesStartedAndSavedInOrder) {
  std::string dir = RotationDir("rotation-create");
  auto r = te::Run(
      dir, Keys(te::LoadTeam(0, 0), {"key F11", "key Enter", "key F4", "key Esc", "key Enter"}));
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_NE(te::BoxLine(r, "Create Rotation Data")
                .find("lines=\"If you already have rotation data,\\nthis process will destroy it, "
                      "and\\nreplace it with new data.\" buttons=\"Create|Don't Create\""),
            std::string::npos)
      << r.trace;
  bytes::Bytes b = scenario::read_bytes(dir + "/ZYR_94.BTR");
  // GS 3, 9, 9, 1 by the exchange rule: pitchers 2, 3, 1, 4, then 5..15 with none.
  std::vector<int> pitcher, started, third;
  // ATL94 is the sole record, so its rotation starts at file offset 8921. Each of the 15 rows
  // takes six bytes: a pitcher number counted from 1, his games started, and a third value.
  for (int i = 0; i < 15; ++i) {
    pitcher.push_back(bytes::Int16(b, 8921 + 6 * i));
    started.push_back(bytes::Int16(b, 8921 + 6 * i + 2));
    third.push_back(bytes::Int16(b, 8921 + 6 * i + 4));
  }
  // Pitchers 2 and 3 tie at 9 starts and must keep their order; sorting ties the other way would
  // give 3, 2, 1, 4.
  EXPECT_EQ(pitcher, (std::vector<int>{2, 3, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(started, (std::vector<int>{9, 9, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(third, std::vector<int>(15, 0));
}

TEST(Rotation, DontCreateChangesNothing) {
  std::string dir = RotationDir("rotation-dont");
  bytes::Bytes before = scenario::read_bytes(dir + "/ZYR_94.BTR");
  auto r = te::Run(
      dir, Keys(te::LoadTeam(0, 0), {"key F11", "key Tab", "key Enter", "key Esc", "key Enter"}));
  ASSERT_EQ(r.status, 0) << r.trace;
  // Without this check the test would also pass if F11 opened no box at all.
  EXPECT_NE(te::BoxLine(r, "Create Rotation Data"), "");
  // The script never presses F4, so the unchanged file alone could not reveal a rotation rebuilt
  // in memory. The missing question does.
  EXPECT_FALSE(has_line(r, "title=\"Leaving ...\""));  // the team is not marked changed
  EXPECT_EQ(scenario::read_bytes(dir + "/ZYR_94.BTR"), before);
}

}  // namespace
