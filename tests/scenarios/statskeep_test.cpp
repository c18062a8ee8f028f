// The stats keeper meeting a write that fails: extract, overwrite and
// back-up tell the user, never show success, and leave every file whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "formats/field.h"
#include "tests/scenarios/inject.h"
#include "tests/statskeep/league_bytes.h"
#include "tests/statskeep/run.h"

using scenario::has_line;

namespace {

constexpr int kSlot = 2;

using wf::Case;
using wf::Describe;

wf::Outcome RunSk(const std::string& dir, const std::string& script, const wf::Fault& fault) {
  return wf::run(scenario::env("ZYRSK_BIN"), dir, script, fault);
}

// ---- extract ---------------------------------------------------------------

class ExtractFails : public testing::TestWithParam<Case> {};

// The extract file is made whole under another name: a failure at any step
// keeps the earlier extract of the same name as it was.
TEST_P(ExtractFails, KeepsTheEarlierFile) {
  const Case& c = GetParam();
  std::string dir = sk::game_dir(std::string("wf-extract-") + c.name);
  const std::string key = sk::read_league(dir + "/LEAGUE_A.BLR").keys[kSlot];
  const std::string file = key.substr(0, key.find(' ')) + ".RLD";
  scenario::write_file(dir + "/" + file, std::string(9305, 'e'));
  wf::Snapshot before = wf::snapshot(dir);

  auto out = RunSk(dir,
                   std::string(sk::kPickA) + sk::kExtract + sk::downs(kSlot) +
                       "key Enter\nkey Enter\nkey Enter\n" + sk::kQuit,
                   c.fault);
  const std::string why = Describe(c, out);
  ASSERT_NE(out.injected, "") << why;
  EXPECT_EQ(out.run.status, 0) << why;
  EXPECT_NE(wf::box_lines(out.run, "** MESSAGE **").find(file + " cannot be written: "),
            std::string::npos)
      << why;
  EXPECT_FALSE(has_line(out.run, "Team Extract Completed.")) << why;
  EXPECT_FALSE(has_line(out.run, "file-write name=\"" + file + "\"")) << why;
  EXPECT_EQ(wf::changed(before, wf::snapshot(dir)), std::vector<std::string>{}) << why;
}

INSTANTIATE_TEST_SUITE_P(Steps, ExtractFails,
                         testing::Values(Case{"standings", {"*.RLD*", "fwrite", 1}},
                                         Case{"block", {"*.RLD*", "fwrite", 2}},
                                         Case{"torn_block", {"*.RLD*", "fwrite", 2, 4000}},
                                         Case{"sync", {"*.RLD*", "fsync", 1}},
                                         Case{"close", {"*.RLD*", "fclose", 1}},
                                         Case{"rename", {"*.RLD", "rename", 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- overwrite -------------------------------------------------------------

// League A with slot kSlot and its standings record keyed ABC94 (and slot
// `twin` too, when given), and an extract ABC93.RLD unlike anything in the
// league.
void PrepareOverwrite(const std::string& dir, int twin = -1) {
  sk::LeagueBytes l = sk::read_league(dir + "/LEAGUE_A.BLR");
  int j = l.standings_of(l.keys[kSlot]);
  ASSERT_GE(j, 0);
  formats::set_field(l.data.teamdata[kSlot].fname, "ABC94");
  if (twin >= 0) formats::set_field(l.data.teamdata[twin].fname, "ABC94");
  l.store_front();
  l.set_standings_key(j, "ABC94");
  sk::write_league(dir + "/LEAGUE_A.BLR", l);
  std::vector<uint8_t> rld(9305);
  for (size_t i = 0; i < rld.size(); ++i) rld[i] = static_cast<uint8_t>(i * 7 + 3);
  std::memset(rld.data(), 0, 16);
  std::memcpy(rld.data(), "ABC93", 5);
  scenario::write_bytes(dir + "/ABC93.RLD", rld);
}

class OverwriteFails : public testing::TestWithParam<Case> {};

// The standings record is written first, then the team block: whichever
// write fails, the slot keeps both of its old records and the user is told
// which file could not be written.
TEST_P(OverwriteFails, LeavesTheSlotAsItWas) {
  const Case& c = GetParam();
  std::string dir = sk::game_dir(std::string("wf-overwrite-") + c.name);
  PrepareOverwrite(dir);
  wf::Snapshot before = wf::snapshot(dir);

  // The slot, the file, "YES", then the message.
  auto out = RunSk(dir,
                   std::string(sk::kPickA) + sk::kOverwrite + sk::downs(kSlot) +
                       "key Enter\nkey Enter\nkey Enter\nkey Enter\n" + sk::kQuit,
                   c.fault);
  const std::string why = Describe(c, out);
  ASSERT_NE(out.injected, "") << why;
  EXPECT_EQ(out.run.status, 0) << why;
  const std::string said = wf::box_lines(out.run, "** MESSAGE **");
  EXPECT_NE(said.find("Writing 'LEAGUE_A.BLR' failed"), std::string::npos) << why;
  EXPECT_NE(said.find("The team was left as it was."), std::string::npos) << why;
  EXPECT_FALSE(has_line(out.run, "Team Overwrite Completed.")) << why;
  EXPECT_EQ(wf::changed(before, wf::snapshot(dir)), std::vector<std::string>{}) << why;
}

INSTANTIATE_TEST_SUITE_P(Steps, OverwriteFails,
                         testing::Values(Case{"standings", {"LEAGUE_A.BLR", "fwrite", 1}},
                                         Case{"torn_standings", {"LEAGUE_A.BLR", "fwrite", 1, 20}},
                                         Case{"block", {"LEAGUE_A.BLR", "fwrite", 2}},
                                         Case{"torn_block", {"LEAGUE_A.BLR", "fwrite", 2, 5000}},
                                         Case{"block_flush", {"LEAGUE_A.BLR", "fflush", 2}},
                                         Case{"sync", {"LEAGUE_A.BLR", "fsync", 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A key held by two slots: the overwrite writes the standings record and
// both blocks; when the second block fails, all three are put back from the
// journal.
TEST(OverwriteFailsOnATwinSlot, PutsBackEveryRecord) {
  std::string dir = sk::game_dir("wf-overwrite-twin");
  PrepareOverwrite(dir, kSlot + 2);
  wf::Snapshot before = wf::snapshot(dir);
  auto out = RunSk(dir,
                   std::string(sk::kPickA) + sk::kOverwrite + sk::downs(kSlot) +
                       "key Enter\nkey Enter\nkey Enter\nkey Enter\n" + sk::kQuit,
                   {"LEAGUE_A.BLR", "fwrite", 3, 6000});
  ASSERT_NE(out.injected, "") << out.run.trace;
  // Two records written and the third torn, then the journal's undo.
  EXPECT_EQ(std::count_if(out.run.lines.begin(), out.run.lines.end(),
                          [](const std::string& l) {
                            return l.rfind("file-write name=\"LEAGUE_A.BLR\"", 0) == 0;
                          }),
            2)
      << out.run.trace;
  EXPECT_TRUE(has_line(out.run, "journal event=\"rollback\"")) << out.run.trace;
  EXPECT_NE(wf::box_lines(out.run, "** MESSAGE **").find("The team was left as it was."),
            std::string::npos)
      << out.run.trace;
  EXPECT_EQ(wf::changed(before, wf::snapshot(dir)), std::vector<std::string>{});
}

// When the disk keeps failing, the old records still go back: they are
// rewritten in place from the journal, which needs no more room.
TEST(OverwriteFailsForGood, StillLeavesTheTeamAsItWas) {
  std::string dir = sk::game_dir("wf-overwrite-sticky");
  PrepareOverwrite(dir);
  wf::Snapshot before = wf::snapshot(dir);
  auto out = RunSk(dir,
                   std::string(sk::kPickA) + sk::kOverwrite + sk::downs(kSlot) +
                       "key Enter\nkey Enter\nkey Enter\nkey Enter\n" + sk::kQuit,
                   {"LEAGUE_A.BLR", "fwrite", 2, 0, true});
  ASSERT_NE(out.injected, "") << out.run.trace;
  const std::string said = wf::box_lines(out.run, "** MESSAGE **");
  EXPECT_NE(said.find("Writing 'LEAGUE_A.BLR' failed"), std::string::npos) << out.run.trace;
  EXPECT_NE(said.find("The team was left as it was."), std::string::npos) << out.run.trace;
  EXPECT_FALSE(has_line(out.run, "Team Overwrite Completed."));
  EXPECT_EQ(wf::changed(before, wf::snapshot(dir)), std::vector<std::string>{});
}

// ---- back-up ---------------------------------------------------------------

class BackUpFails : public testing::TestWithParam<Case> {};

// The back-up is copied under another name; a failure part way keeps the
// earlier back-up, leaves no partial copy, and is reported.
TEST_P(BackUpFails, KeepsTheEarlierBackUp) {
  const Case& c = GetParam();
  std::string dir = sk::game_dir(std::string("wf-backup-") + c.name);
  scenario::write_file(dir + "/LEAGUE_A.BAK", "an earlier back-up");
  wf::Snapshot before = wf::snapshot(dir);

  auto out = RunSk(
      dir, std::string(sk::kPickA) + sk::kBackUp + "key Enter\nkey Enter\n" + sk::kQuit, c.fault);
  const std::string why = Describe(c, out);
  ASSERT_NE(out.injected, "") << why;
  EXPECT_EQ(out.run.status, 0) << why;
  // The system's own reason, as the shim gives it (a disk full, or an
  // input/output error that only the sync reports).
  const std::string reason =
      c.fault.op == "fsync" ? "Input/output error" : "No space left on device";
  EXPECT_NE(wf::box_lines(out.run, "** MESSAGE **")
                .find("Writing 'LEAGUE_A.BAK' failed (" + reason + ")."),
            std::string::npos)
      << why;
  EXPECT_EQ(wf::changed(before, wf::snapshot(dir)), std::vector<std::string>{}) << why;
}

// The copy is header, league data, then the sections with records: the
// third write is the first section, the sixth the team blocks. The pieces
// are plain writes, handed to the disk by one flush and one fsync.
INSTANTIATE_TEST_SUITE_P(Steps, BackUpFails,
                         testing::Values(Case{"header", {"*.BAK*", "fwrite", 1}},
                                         Case{"first_section", {"*.BAK*", "fwrite", 3}},
                                         Case{"torn_blocks", {"*.BAK*", "fwrite", 6, 10000}},
                                         Case{"flush", {"*.BAK*", "fflush", 1}},
                                         Case{"sync", {"*.BAK*", "fsync", 1}},
                                         Case{"close", {"*.BAK*", "fclose", 1}},
                                         Case{"rename", {"*.BAK", "rename", 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the directory's fsync after the rename fails: the new file has
// replaced the old one, and the box says so instead of "nothing written".
TEST(DirectorySyncFails, ExtractAndBackUpSayTheFileWasWritten) {
  struct Row {
    const char* name;
    std::string script;
    std::string file;
    std::string not_said;
  };
  const std::string extract =
      std::string(sk::kExtract) + sk::downs(kSlot) + "key Enter\nkey Enter\nkey Enter\n";
  const Row rows[] = {
      {"extract", extract, "", "No file was written."},
      {"backup", std::string(sk::kBackUp) + "key Enter\nkey Enter\n", "LEAGUE_A.BAK",
       "The earlier back-up is unchanged."},
  };
  for (const Row& r : rows) {
    const std::string name = std::string("wf-dirsync-") + r.name;
    std::string dir = sk::game_dir(name);
    std::string file = r.file;
    if (file.empty()) {
      const std::string key = sk::read_league(dir + "/LEAGUE_A.BLR").keys[kSlot];
      file = key.substr(0, key.find(' ')) + ".RLD";
    }
    scenario::write_file(dir + "/" + file, "an earlier file");
    wf::Snapshot before = wf::snapshot(dir);
    auto out = RunSk(dir, std::string(sk::kPickA) + r.script + sk::kQuit, {name, "fsync", 1});
    ASSERT_NE(out.injected, "") << r.name;
    EXPECT_EQ(out.run.status, 0) << r.name;
    const std::string box = wf::box_lines(out.run, "** MESSAGE **");
    EXPECT_NE(box.find(file + " was written, but the disk did not confirm it: Input/output error."),
              std::string::npos)
        << r.name << box;
    EXPECT_EQ(box.find(r.not_said), std::string::npos) << r.name << box;
    EXPECT_EQ(wf::changed(before, wf::snapshot(dir)), std::vector<std::string>{file}) << r.name;
  }
}

}  // namespace

namespace {

// ---- files that cannot be made, and a program that dies mid-write ----------

struct WholeFileCase {
  const char* name;
  std::string script;  // after the league choice, up to the write
  wf::Fault fault;
  const char* kept;  // the earlier file that must come through unchanged
};

void PrintTo(const WholeFileCase& c, std::ostream* os) {
  *os << c.name;
}

class WholeFileInterrupted : public testing::TestWithParam<WholeFileCase> {};

// The file that cannot be created is told in a box naming it, and the
// program goes on; a program that dies part way (status 99 from the library) leaves at
// most its temporary file beside the earlier one. Either way the earlier file
// and the league are as they were.
TEST_P(WholeFileInterrupted, KeepsTheEarlierFile) {
  const WholeFileCase& c = GetParam();
  std::string dir = sk::game_dir(std::string("wf-whole-") + c.name);
  scenario::write_file(dir + "/ABC94.RLD", std::string(9305, 'e'));
  scenario::write_file(dir + "/LEAGUE_A.BAK", "an earlier back-up");
  PrepareOverwrite(dir);
  wf::Snapshot before = wf::snapshot(dir);

  auto out = RunSk(dir, std::string(sk::kPickA) + c.script + "key Enter\n" + sk::kQuit, c.fault);
  const std::string why =
      std::string(c.name) + "\ninjected: " + out.injected + "\n" + out.run.trace;
  ASSERT_NE(out.injected, "") << why;
  wf::Snapshot after = wf::snapshot(dir);
  EXPECT_EQ(after[c.kept], before[c.kept]) << why;
  EXPECT_EQ(after["LEAGUE_A.BLR"], before["LEAGUE_A.BLR"]) << why;
  if (c.fault.crash) {
    EXPECT_EQ(out.run.status, 99) << why;
    for (const std::string& name : wf::changed(before, after))
      EXPECT_EQ(name.rfind(std::string(c.kept) + ".~zyr", 0), 0u) << name << why;
  } else {
    EXPECT_FALSE(has_line(out.run, "fatal text=")) << why;
    EXPECT_NE(wf::box_lines(out.run, "** MESSAGE **")
                  .find(std::string(c.kept) + " cannot be written: No space left on device."),
              std::string::npos)
        << why;
    EXPECT_EQ(wf::changed(before, after), std::vector<std::string>{}) << why;
  }
}

const std::string kExtractSlot =
    std::string(sk::kExtract) + sk::downs(kSlot) + "key Enter\nkey Enter\n";
const std::string kBackUpYes = std::string(sk::kBackUp) + "key Enter\n";

INSTANTIATE_TEST_SUITE_P(
    Steps, WholeFileInterrupted,
    testing::Values(
        WholeFileCase{"extract_open", kExtractSlot, {"*.RLD*", "fopen", 1}, "ABC94.RLD"},
        WholeFileCase{
            "extract_dies", kExtractSlot, {"*.RLD*", "fwrite", 2, 4000, false, true}, "ABC94.RLD"},
        WholeFileCase{"backup_open", kBackUpYes, {"*.BAK*", "fopen", 1}, "LEAGUE_A.BAK"},
        WholeFileCase{"backup_dies",
                      kBackUpYes,
                      {"*.BAK*", "fwrite", 6, 10000, false, true},
                      "LEAGUE_A.BAK"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
