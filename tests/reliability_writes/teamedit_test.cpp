// The team editor meeting a write that fails: the report on disk, a save in
// place and the append of a new team tell the user which file failed, never
// show success, and leave every file whole.
#include <gtest/gtest.h>

#include "formats/field.h"
#include "formats/team_database.h"
#include "tests/reliability_writes/inject.h"
#include "tests/teamedit/run.h"

using scenario::has_line;

namespace {

using wf::Case;
using wf::Describe;

wf::Outcome RunTe(const std::string& dir, const std::vector<std::string>& script,
                  const wf::Fault& fault) {
  return wf::run(scenario::env("ZYRTE_BIN"), dir, fixture::Script(script), fault);
}

std::vector<std::string> Then(std::vector<std::string> s, const std::vector<std::string>& more) {
  s.insert(s.end(), more.begin(), more.end());
  return s;
}

// The text of the first fatal error, "" when there was none.
std::string Fatal(const scenario::Result& r) {
  int i = scenario::find_line(r, "fatal text=\"");
  return i < 0 ? "" : r.lines[i];
}

// ---- report ----------------------------------------------------------------

class ReportFails : public testing::TestWithParam<Case> {};

// The report is written whole under another name: the earlier report stays
// as it was and the user is told the report could not be written.
TEST_P(ReportFails, KeepsTheEarlierReport) {
  const Case& c = GetParam();
  std::string dir = te::FixtureDir(std::string("wf-report-") + c.name);
  scenario::write_file(dir + "/ATL94.TXT", "an earlier report\r\n");
  wf::Snapshot before = wf::snapshot(dir);

  // ATL94, F3, "Disk", the message, then Esc and "Yes".
  auto out = RunTe(dir,
                   Then(te::LoadTeam(0, 0),
                        {"key F3", "key Tab", "key Enter", "key Enter", "key Esc", "key Enter"}),
                   c.fault);
  const std::string why = Describe(c, out);
  ASSERT_NE(out.injected, "") << why;
  EXPECT_EQ(out.run.status, 0) << why;
  EXPECT_EQ(wf::box_lines(out.run, "** MESSAGE **"), "Can't write report file (ATL94.TXT)") << why;
  EXPECT_FALSE(has_line(out.run, "has been created.")) << why;
  EXPECT_FALSE(has_line(out.run, "file-write name=\"ATL94.TXT\"")) << why;
  EXPECT_EQ(wf::changed(before, wf::snapshot(dir)), std::vector<std::string>{}) << why;
}

INSTANTIATE_TEST_SUITE_P(Steps, ReportFails,
                         testing::Values(Case{"write", {"ATL94.TXT*", "fwrite", 1}},
                                         Case{"torn", {"ATL94.TXT*", "fwrite", 1, 300}},
                                         Case{"sync", {"ATL94.TXT*", "fsync", 1}},
                                         Case{"close", {"ATL94.TXT*", "fclose", 1}},
                                         Case{"rename", {"ATL94.TXT", "rename", 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- save in place ---------------------------------------------------------

struct SaveCase {
  Case c;
  int year;  // the ATL94 year button: 0 major, 2 farm, 3 league A
  // How the save is asked for: F4, or "Save" in the question on the way out.
  std::vector<std::string> save = {"key F4"};
};

void PrintTo(const SaveCase& s, std::ostream* os) {
  *os << s.c.name;
}

class SaveFails : public testing::TestWithParam<SaveCase> {};

// A save that cannot be written ends the program with a fatal text, and
// leaves the record there as it was (a torn write is put back).
TEST_P(SaveFails, NamesTheFileAndKeepsTheRecord) {
  const Case& c = GetParam().c;
  std::string dir = te::FixtureDir(std::string("wf-save-") + c.name);
  wf::Snapshot before = wf::snapshot(dir);

  // Edit batter 0's name, F4, then the fatal box.
  auto out = RunTe(
      dir,
      Then(te::LoadTeam(0, GetParam().year), Then({"key Enter", "type Zed", "key Enter", "key Esc"},
                                                  Then(GetParam().save, {"key Enter"}))),
      c.fault);
  const std::string why = Describe(c, out);
  ASSERT_NE(out.injected, "") << why;
  EXPECT_EQ(out.run.status, 0) << why;
  const std::string fatal = Fatal(out.run);
  EXPECT_NE(fatal.find("Write Failed Saving"), std::string::npos) << why;
  // The way out does not offer the failed save again.
  int fatal_at = scenario::find_line(out.run, "fatal text=");
  EXPECT_EQ(scenario::find_line(out.run, "title=\"Leaving ...\"", fatal_at), -1) << why;
  EXPECT_EQ(wf::changed(before, wf::snapshot(dir)), std::vector<std::string>{}) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SaveFails,
    testing::Values(SaveCase{{"major", {"ZYR_94.BTR", "fwrite", 1}}, 0},
                    SaveCase{{"major_torn", {"ZYR_94.BTR", "fwrite", 1, 4000}}, 0},
                    SaveCase{{"farm", {"ZYR_94FS.BTR", "fwrite", 1}}, 2},
                    SaveCase{{"farm_flush", {"ZYR_94FS.BTR", "fflush", 1}}, 2},
                    SaveCase{{"major_sync", {"ZYR_94.BTR", "fsync", 1}}, 0},
                    SaveCase{{"league", {"LEAGUE_A.BLR", "fwrite", 1}}, 3},
                    SaveCase{{"league_torn", {"LEAGUE_A.BLR", "fwrite", 1, 100}}, 3},
                    SaveCase{{"leaving", {"ZYR_94.BTR", "fwrite", 1, 4000}},
                             0,
                             {"key Esc", "key Enter", "key Enter"}}),
    [](const auto& info) { return std::string(info.param.c.name); });

// ---- new team --------------------------------------------------------------

class AppendFails : public testing::TestWithParam<Case> {};

// The record goes to the end of the data file, then the entry to the end of
// the index, then the index header is counted up. A failure at any step is
// undone: the data file is cut back to its old length and the index holds
// its old bytes.
TEST_P(AppendFails, IsUndone) {
  const Case& c = GetParam();
  std::string dir = te::FixtureDir(std::string("wf-append-") + c.name);
  wf::Snapshot before = wf::snapshot(dir);

  // "New", Atlanta, year 7, a name for batter 0, F4, then the fatal box.
  auto out = RunTe(dir,
                   {"key Tab", "key Enter", "key Enter", "type 7", "key Enter", "key Enter",
                    "type Someone", "key Esc", "key F4", "key Enter"},
                   c.fault);
  const std::string why = Describe(c, out);
  ASSERT_NE(out.injected, "") << why;
  EXPECT_EQ(out.run.status, 0) << why;
  const std::string fatal = Fatal(out.run);
  EXPECT_NE(fatal.find("Write Failed Saving New Team"), std::string::npos) << why;
  EXPECT_FALSE(has_line(out.run, "title=\"Leaving ...\"")) << why;
  EXPECT_EQ(wf::changed(before, wf::snapshot(dir)), std::vector<std::string>{}) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AppendFails,
    testing::Values(Case{"record", {"ZYR_94.BTR", "fwrite", 1}},
                    Case{"torn_record", {"ZYR_94.BTR", "fwrite", 1, 5000}},
                    Case{"record_flush", {"ZYR_94.BTR", "fflush", 1}},
                    Case{"entry", {"ZYR_94.MAP", "fwrite", 1}},
                    Case{"torn_entry", {"ZYR_94.MAP", "fwrite", 1, 10}},
                    Case{"header", {"ZYR_94.MAP", "fwrite", 2}},
                    Case{"header_sync", {"ZYR_94.MAP", "fsync", 2}},
                    // The disk stays full: the index cannot be rewritten,
                    // only cut back.
                    Case{"entry_for_good", {"ZYR_94.MAP", "fwrite", 1, 10, true}},
                    Case{"header_for_good", {"ZYR_94.MAP", "fwrite", 2, 0, true}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Whichever file a save cannot write, the fatal text names it, so the user
// knows which file to look at.
TEST(SaveFailsTellingTheFile, FatalTextNamesIt) {
  const std::vector<std::string> edit_and_save = {"key Enter", "type Zed", "key Enter",
                                                  "key Esc",   "key F4",   "key Enter"};
  const std::vector<std::string> new_team = {"key Tab",   "key Enter", "key Enter",    "type 7",
                                             "key Enter", "key Enter", "type Someone", "key Esc",
                                             "key F4",    "key Enter"};
  struct Row {
    const char* name;
    std::vector<std::string> script;
    const char* file;
  } rows[] = {
      {"major", Then(te::LoadTeam(0, 0), edit_and_save), "ZYR_94.BTR"},
      {"farm", Then(te::LoadTeam(0, 2), edit_and_save), "ZYR_94FS.BTR"},
      {"league", Then(te::LoadTeam(0, 3), edit_and_save), "LEAGUE_A.BLR"},
      {"new_record", new_team, "ZYR_94.BTR"},
      {"new_entry", new_team, "ZYR_94.MAP"},
  };
  for (const Row& row : rows) {
    std::string dir = te::FixtureDir(std::string("wf-names-") + row.name);
    auto out = RunTe(dir, row.script, {row.file, "fwrite", 1});
    ASSERT_NE(out.injected, "") << row.name << out.run.trace;
    EXPECT_NE(Fatal(out.run).find(row.file), std::string::npos) << row.name << "\n"
                                                                << Fatal(out.run);
  }
}

}  // namespace

namespace {

// A program that dies as it counts the new entry into the index header
// leaves the index saying what it said before; the next run appends the same
// team cleanly after the record left behind.
TEST(AppendDies, TheIndexStillHoldsAndTheNextAppendWorks) {
  std::string dir = te::FixtureDir("wf-append-dies");
  BB_MAP_HEADER header;
  std::vector<BB_MAP_RECORD> entries;
  ASSERT_EQ(formats::read_index(dir + "/ZYR_94.MAP", header, entries), formats::Error::none);
  const std::vector<std::string> new_team = {"key Tab",   "key Enter", "key Enter",    "type 7",
                                             "key Enter", "key Enter", "type Someone", "key Esc",
                                             "key F4",    "key Esc",   "key Enter"};
  auto out = RunTe(dir, new_team, {"ZYR_94.MAP", "fwrite", 2, 0, false, true});
  ASSERT_NE(out.injected, "") << out.run.trace;
  EXPECT_EQ(out.run.status, 99);
  BB_MAP_HEADER after;
  std::vector<BB_MAP_RECORD> listed;
  ASSERT_EQ(formats::read_index(dir + "/ZYR_94.MAP", after, listed), formats::Error::none);
  EXPECT_EQ(after.records, header.records);
  int32_t offset = 0;
  EXPECT_EQ(formats::find_key(dir + "/ZYR_94.MAP", "ATL07", offset), formats::Error::not_found);

  auto again = te::Run(dir, new_team);
  ASSERT_EQ(again.status, 0) << again.trace;
  ASSERT_EQ(formats::read_index(dir + "/ZYR_94.MAP", after, listed), formats::Error::none);
  EXPECT_EQ(after.records, header.records + 1);
  ASSERT_EQ(formats::find_key(dir + "/ZYR_94.MAP", "ATL07", offset), formats::Error::none);
  BB_TFB team;
  ASSERT_EQ(formats::read_team(dir + "/ZYR_94.BTR", offset, team), formats::Error::none);
  EXPECT_EQ(formats::field_string(team.fname), "ATL07");
  EXPECT_EQ(static_cast<int64_t>(scenario::read_bytes(dir + "/ZYR_94.BTR").size()),
            int64_t{offset} + 9263);
}

}  // namespace
