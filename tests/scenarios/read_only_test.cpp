// Files the user may not write, met by an ordinary user: a save is refused
// in a box in the system's words and the team and its changes stay; once
// the file may be written, the same save goes through. The stats keeper's
// extract, back-up and overwrite into a read-only folder or onto a
// read-only league: a box naming the file, nothing written, the menu again.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/scenarios/inject.h"
#include "tests/scenarios/programs.h"
#include "tests/statskeep/league_bytes.h"
#include "tests/statskeep/run.h"
#include "tests/support/unprivileged.h"
#include "tests/teamedit/bytes.h"
#include "tests/teamedit/run.h"

namespace fs = std::filesystem;
using scenario::has_line;

namespace {

void make_folder_read_only(const std::string& dir) {
  fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// Writable by anyone, the unprivileged user included.
void open_to_everyone(const std::string& path) {
  fs::permissions(path, fs::perms::all, fs::perm_options::add);
}

TEST(ReadOnly, TheSaveIsRefusedAndTheChangesStay) {
  const std::string bin = scenario::env("ZYRTE_BIN");
  ZYR_REQUIRE_UNPRIVILEGED(bin);
  const std::string dir = te::FixtureDir("read-only-save");
  unprivileged::make_files_read_only(dir);
  const std::string before = scenario::read_file(dir + "/ZYR_94.BTR");
  std::vector<std::string> script = te::LoadTeam(0, 0);
  for (const char* k : {"key Enter", "type Zed", "key Enter", "key Esc", "key F4", "key Enter",
                        "key Esc", "key Enter"})
    script.push_back(k);
  scenario::Result r = unprivileged::run(bin, dir, {}, safe::script_text(script));
  EXPECT_EQ(wf::box_lines(r, "ALERT"),
            "ZYR_94.BTR cannot be written: Permission denied. Nothing was saved.")
      << r.trace;
  EXPECT_FALSE(has_line(r, "fatal text=")) << r.trace;
  EXPECT_TRUE(has_line(r, "title=\"Leaving ...\"")) << r.trace;  // the changes stayed
  EXPECT_EQ(scenario::read_file(dir + "/ZYR_94.BTR"), before);

  // The file (and the folder, for the journal) made writable: F4 saves.
  open_to_everyone(dir + "/ZYR_94.BTR");
  open_to_everyone(dir);
  std::vector<std::string> save = te::LoadTeam(0, 0);
  for (const char* k :
       {"key Enter", "type Zed", "key Enter", "key Esc", "key F4", "key Esc", "key Enter"})
    save.push_back(k);
  r = unprivileged::run(bin, dir, {}, safe::script_text(save));
  EXPECT_EQ(wf::box_lines(r, "ALERT"), "") << r.trace;
  EXPECT_NE(scenario::read_file(dir + "/ZYR_94.BTR"), before);
  EXPECT_NE(scenario::read_file(dir + "/ZYR_94.BTR").find("Zed"), std::string::npos);
}

// The save chosen in "Leaving ..." fails: the box, then the page again with
// the deletion and the unsaved changes kept (the question comes once more on
// the next Esc); once the file is writable (from the command shell) F4 saves.
TEST(ReadOnly, AFailedSaveOnTheWayOutGoesBackToThePage) {
  const std::string bin = scenario::env("ZYRTE_BIN");
  ZYR_REQUIRE_UNPRIVILEGED(bin);
  const std::string dir = te::FixtureDir("read-only-leaving");
  const std::string btr = dir + "/ZYR_94.BTR";
  if (geteuid() == 0) {  // the user the program runs as may make its own file writable
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    ASSERT_EQ(chown(btr.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  fs::permissions(btr, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  open_to_everyone(dir);
  const std::string shell = dir + "/make-writable";
  scenario::write_file(shell, "#!/bin/sh\nchmod u+w ZYR_94.BTR\n");
  fs::permissions(shell, fs::perms::all);
  const std::string before = scenario::read_file(btr);

  std::vector<std::string> script = te::LoadTeam(0, 0);  // ATL94: 10 batters
  for (const char* k :
       {"key Del", "key Enter", "shot deleted.png", "key Esc", "key Enter", "key Enter",
        "key Enter", "shot back.png", "key Esc", "key Enter", "key Enter", "key Enter",
        "click 60 10", "click 60 129", "key F4", "key Esc", "key Enter"})
    script.push_back(k);
  scenario::Result r =
      unprivileged::run(bin, dir, {"nogm"}, safe::script_text(script), {"COMSPEC=" + shell});
  EXPECT_EQ(r.status, 0) << r.trace;
  const std::string refused =
      "lines=\"ZYR_94.BTR cannot be written: Permission denied. Nothing "
      "was saved.\"";
  const int first = scenario::find_line(r, refused);
  ASSERT_GE(first, 0) << r.trace;
  const int again = scenario::find_line(r, "title=\"Leaving ...\"", first);
  ASSERT_GE(again, 0) << "the changes were not kept\n" << r.trace;
  const int second = scenario::find_line(r, refused, again);
  ASSERT_GE(second, 0) << r.trace;
  EXPECT_GE(scenario::find_line(r, "shell command=", second), 0) << r.trace;
  EXPECT_GE(scenario::find_line(r, "file-write name=\"ZYR_94.BTR\"", second), 0) << r.trace;
  EXPECT_EQ(scenario::find_line(r, "title=\"Leaving ...\"", second), -1)
      << "F4 saved: nothing left to ask about\n"
      << r.trace;
  EXPECT_EQ(scenario::load_png(dir + "/back.png").rgb,
            scenario::load_png(dir + "/deleted.png").rgb);

  const auto after = scenario::read_bytes(btr);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(bytes::Text(after, bytes::Batter(0, 0), 20), "Batter 1") << "the deletion was lost";
}

TEST(ReadOnly, StatsKeeperCommandsTellTheFileAndGoOn) {
  const std::string bin = scenario::env("ZYRSK_BIN");
  ZYR_REQUIRE_UNPRIVILEGED(bin);
  struct Row {
    const char* name;
    std::string command;
    bool folder_read_only;  // else the league file is
    std::string file;       // "" : the extract's name
    const char* nothing;
  };
  const Row rows[] = {
      {"extract", std::string(sk::kExtract) + "key Enter\nkey Enter\nkey Enter\n", true, "",
       "No file was written."},
      {"backup", std::string(sk::kBackUp) + "key Enter\n", true, "LEAGUE_A.BAK",
       "No back-up was made."},
      {"overwrite",
       std::string(sk::kOverwrite) + sk::downs(2) + "key Enter\nkey Enter\nkey Enter\nkey Enter\n",
       false, "LEAGUE_A.BLR", "Nothing was written."},
  };
  for (const Row& row : rows) {
    const std::string dir =
        safe::prepare(safe::commands()[4], std::string("read-only-") + row.name);
    std::string file = row.file;
    if (file.empty()) {
      const std::string key = sk::read_league(dir + "/LEAGUE_A.BLR").keys[0];
      file = key.substr(0, key.find(' ')) + ".RLD";
    }
    if (row.folder_read_only) {
      make_folder_read_only(dir);
    } else {
      unprivileged::make_files_read_only(dir);
    }
    wf::Snapshot before = wf::snapshot(dir);
    // The command, the box, then About from the menu: the program went on.
    scenario::Result r = unprivileged::run(
        bin, dir, {}, std::string(sk::kPickA) + row.command + "key Enter\n" + sk::kAbout);
    EXPECT_NE(wf::box_lines(r, "** MESSAGE **")
                  .find(file + " cannot be written: Permission denied. " + row.nothing),
              std::string::npos)
        << row.name << r.trace;
    EXPECT_FALSE(has_line(r, "fatal text=")) << row.name << r.trace;
    const int box = scenario::find_line(r, "cannot be written");
    EXPECT_GE(box, 0) << row.name;
    EXPECT_GT(scenario::find_line(r, "About", box + 1), box) << row.name << r.trace;
    EXPECT_EQ(wf::changed(before, wf::snapshot(dir)), std::vector<std::string>{}) << row.name;
    open_to_everyone(dir);
  }
}

}  // namespace
