// The team editor meeting a write that fails: the report on disk, a save in
// place and the append of a new team tell the user which file failed, never
// show success, and leave every file whole.
#include <gtest/gtest.h>

#include "formats/field.h"
#include "formats/team_database.h"
#include "tests/scenarios/inject.h"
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
  std::string box = "";   // the box, when it names another file than the fault's
  std::string file = "";  // the data file, when the fault is not in it
};

void PrintTo(const SaveCase& s, std::ostream* os) {
  *os << s.c.name;
}

class SaveFails : public testing::TestWithParam<SaveCase> {};

// The box for a save that was not made, in the system's words.
std::string NotSaved(const wf::Fault& f) {
  return f.match + " cannot be written: " +
         (f.op == "fsync" ? "Input/output error" : "No space left on device") +
         ". Nothing was saved.";
}

// The quit after the box: "Exit Program" Yes, then "Save" in "Leaving ...".
const std::vector<std::string> kQuitSaving = {"key Enter", "key Esc", "key Enter", "key Enter"};

// A save that cannot be written is undone and told in a box naming the file
// and the reason; the program goes on with the team and its changes (a save
// asked for on the way out goes back to the page), so the way out still asks
// "Leaving ..." and its save (the disk has room again) writes the edit.
TEST_P(SaveFails, TellsTheFileAndKeepsTheChanges) {
  const Case& c = GetParam().c;
  std::string dir = te::FixtureDir(std::string("wf-save-") + c.name);
  wf::Snapshot before = wf::snapshot(dir);

  // Edit batter 0's name, save, the box, then out through "Leaving ...".
  auto out = RunTe(
      dir,
      Then(te::LoadTeam(0, GetParam().year), Then({"key Enter", "type Zed", "key Enter", "key Esc"},
                                                  Then(GetParam().save, kQuitSaving))),
      c.fault);
  const std::string why = Describe(c, out);
  ASSERT_NE(out.injected, "") << why;
  EXPECT_EQ(out.run.status, 0) << why;
  EXPECT_EQ(Fatal(out.run), "") << why;
  EXPECT_EQ(wf::box_lines(out.run, "ALERT"),
            GetParam().box.empty() ? NotSaved(c.fault) : GetParam().box)
      << why;
  EXPECT_TRUE(has_line(out.run, "title=\"Leaving ...\"")) << why;
  const std::string data = GetParam().file.empty() ? c.fault.match : GetParam().file;
  EXPECT_EQ(wf::changed(before, wf::snapshot(dir)), std::vector<std::string>{data}) << why;
  EXPECT_NE(scenario::read_file(dir + "/" + data).find("Zed"), std::string::npos);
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
                             {"key Esc", "key Enter", "key Enter"}},
                    // The journal's own fsync, and the directory's after the
                    // journal is made: without either a crash could find
                    // torn data and no journal, so each must stop the save.
                    SaveCase{{"journal_sync", {"ZYRSAVE.JNL", "fsync", 1}},
                             0,
                             {"key Esc", "key Enter", "key Enter"},
                             "",
                             "ZYR_94.BTR"},
                    SaveCase{{"directory_sync", {"wf-save-directory_sync", "fsync", 1}},
                             0,
                             {"key Esc", "key Enter", "key Enter"},
                             "ZYRSAVE.JNL cannot be written: Input/output error. Nothing was "
                             "saved.",
                             "ZYR_94.BTR"}),
    [](const auto& info) { return std::string(info.param.c.name); });

// ---- new team --------------------------------------------------------------

class AppendFails : public testing::TestWithParam<Case> {};

// The record goes to the end of the data file, then the entry to the end of
// the index, then the index header is counted up, all in one transaction. A
// failure at any step is undone and told in a box; the new team stays in
// memory, and the save on the way out adds it once the disk has room (while
// the disk stays full, the page comes back and "Don't Save" leaves).
TEST_P(AppendFails, IsUndone) {
  const Case& c = GetParam();
  std::string dir = te::FixtureDir(std::string("wf-append-") + c.name);
  wf::Snapshot before = wf::snapshot(dir);

  // "New", Atlanta, year 7, a name for batter 0, F4, the box, then out saving.
  std::vector<std::string> script =
      Then({"key Tab", "key Enter", "key Enter", "type 7", "key Enter", "key Enter", "type Someone",
            "key Esc", "key F4"},
           Then(kQuitSaving, {"key Enter"}));
  if (c.fault.sticky) script = Then(script, {"key Esc", "key Enter", "key Tab", "key Enter"});
  auto out = RunTe(dir, script, c.fault);
  const std::string why = Describe(c, out);
  ASSERT_NE(out.injected, "") << why;
  EXPECT_EQ(out.run.status, 0) << why;
  EXPECT_EQ(Fatal(out.run), "") << why;
  EXPECT_EQ(wf::box_lines(out.run, "ALERT"), NotSaved(c.fault)) << why;
  EXPECT_TRUE(has_line(out.run, "title=\"Leaving ...\"")) << why;
  const std::vector<std::string> changed = wf::changed(before, wf::snapshot(dir));
  if (c.fault.sticky) {
    EXPECT_EQ(changed, std::vector<std::string>{}) << why;
  } else {
    EXPECT_EQ(changed, (std::vector<std::string>{"ZYR_94.BTR", "ZYR_94.MAP"})) << why;
    int32_t offset = 0;
    EXPECT_EQ(formats::find_key(dir + "/ZYR_94.MAP", "ATL07", offset), io::Error::none);
    EXPECT_EQ(static_cast<std::size_t>(offset) + 9263, before["ZYR_94.BTR"].size() + 9263);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AppendFails,
    testing::Values(Case{"record", {"ZYR_94.BTR", "fwrite", 1}},
                    Case{"torn_record", {"ZYR_94.BTR", "fwrite", 1, 5000}},
                    Case{"record_flush", {"ZYR_94.BTR", "fflush", 1}},
                    Case{"entry", {"ZYR_94.MAP", "fwrite", 1}},
                    Case{"torn_entry", {"ZYR_94.MAP", "fwrite", 1, 10}},
                    Case{"header", {"ZYR_94.MAP", "fwrite", 2}},
                    Case{"index_sync", {"ZYR_94.MAP", "fsync", 1}},
                    // The disk stays full: the save on the way out fails too.
                    Case{"entry_for_good", {"ZYR_94.MAP", "fwrite", 1, 10, true}},
                    Case{"header_for_good", {"ZYR_94.MAP", "fwrite", 2, 0, true}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Whichever file a save cannot write, the box names it, so the user knows
// which file to look at.
TEST(SaveFailsTellingTheFile, TheBoxNamesIt) {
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
    EXPECT_EQ(
        wf::box_lines(out.run, "ALERT").rfind(std::string(row.file) + " cannot be written", 0), 0u)
        << row.name << "\n"
        << out.run.trace;
  }
}

}  // namespace

namespace {

// A program that dies as it counts the new entry into the index header
// leaves its journal; the next run undoes the append, says so once, and
// then appends the same team cleanly where the first one would have gone.
TEST(AppendDies, TheNextStartUndoesItAndTheNextAppendWorks) {
  std::string dir = te::FixtureDir("wf-append-dies");
  const std::string old_data = scenario::read_file(dir + "/ZYR_94.BTR");
  BB_MAP_HEADER header;
  std::vector<BB_MAP_RECORD> entries;
  ASSERT_EQ(formats::read_index(dir + "/ZYR_94.MAP", header, entries), io::Error::none);
  const std::vector<std::string> new_team = {"key Tab",   "key Enter", "key Enter",    "type 7",
                                             "key Enter", "key Enter", "type Someone", "key Esc",
                                             "key F4",    "key Esc",   "key Enter"};
  auto out = RunTe(dir, new_team, {"ZYR_94.MAP", "fwrite", 2, 0, false, true});
  ASSERT_NE(out.injected, "") << out.run.trace;
  EXPECT_EQ(out.run.status, 99);
  EXPECT_TRUE(scenario::file_exists(dir + "/ZYRSAVE.JNL"));

  auto again = te::Run(dir, Then({"key Enter"}, new_team));
  ASSERT_EQ(again.status, 0) << again.trace;
  EXPECT_EQ(wf::box_lines(again, "ALERT"),
            "An interrupted append of ATL07 to ZYR_94.BTR and ZYR_94.MAP was undone.")
      << again.trace;
  EXPECT_TRUE(has_line(again, "journal event=\"rollback\" name=\"ZYRSAVE.JNL\""));
  BB_MAP_HEADER after;
  std::vector<BB_MAP_RECORD> listed;
  ASSERT_EQ(formats::read_index(dir + "/ZYR_94.MAP", after, listed), io::Error::none);
  EXPECT_EQ(after.records, header.records + 1);
  int32_t offset = 0;
  ASSERT_EQ(formats::find_key(dir + "/ZYR_94.MAP", "ATL07", offset), io::Error::none);
  EXPECT_EQ(static_cast<std::size_t>(offset), old_data.size());
  BB_TFB team;
  ASSERT_EQ(formats::read_team(dir + "/ZYR_94.BTR", offset, team), io::Error::none);
  EXPECT_EQ(formats::field_string(team.fname), "ATL07");
  EXPECT_EQ(scenario::read_file(dir + "/ZYR_94.BTR").size(), old_data.size() + 9263);
}

}  // namespace
