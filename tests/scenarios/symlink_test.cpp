// A symlink at any name a command writes: the target's link is replaced by
// the new file, and a data file, the journal or the history reached through
// a link is refused. Nothing outside the game directory changes, no league
// is cut and no temporary is left. (A temporary never opens an existing
// name: mkstemp's O_EXCL, io/replace.)
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/scenarios/programs.h"
#include "tests/statskeep/league_bytes.h"
#include "tests/statskeep/run.h"
#include "tests/support/temporaries.h"
#include "tests/teamedit/run.h"

namespace fs = std::filesystem;
using scenario::has_line;

namespace {

struct Row {
  const char* name;
  bool stats_keeper;
  std::string script;
  std::string link;       // the name in the game directory made a symlink
  std::string points_to;  // relative to the game directory
  bool link_is_target;    // the command's own target: it becomes a file
};

std::string sk_script(const std::string& command) {
  return std::string(sk::kPickA) + command + sk::kQuit;
}

TEST(Symlinks, NothingOutsideChanges) {
  const std::string extract =
      sk_script(std::string(sk::kExtract) + "key Enter\nkey Enter\nkey Enter\n");
  const std::string backup = sk_script(std::string(sk::kBackUp) + "key Enter\n");
  const std::string overwrite = sk_script(std::string(sk::kOverwrite) + sk::downs(2) +
                                          "key Enter\nkey Enter\nkey Enter\nkey Enter\n");
  const std::string save = safe::script_text(safe::commands()[0].script);
  const std::string report = safe::script_text(te::LoadTeam(0, 0)) +
                             "key F3\nkey Tab\nkey Enter\nkey Enter\nkey Esc\nkey Enter\n";
  const Row rows[] = {
      {"extract_target", true, extract, "RLD", "../outside/victim", true},
      {"backup_target", true, backup, "LEAGUE_A.BAK", "../outside/victim", true},
      {"overwrite_league", true, overwrite, "LEAGUE_A.BLR", "../outside/victim", false},
      // A linked journal is never read: the start-up says so in a box first.
      {"overwrite_journal", true, "key Enter\n" + overwrite, "ZYRSAVE.JNL", "../outside/victim",
       false},
      {"save_journal", false, "key Enter\n" + save, "ZYRSAVE.JNL", "../outside/victim", false},
      {"save_history", false, save, "ZYRHIST", "../outside", false},
      {"report_target", false, report, "ATL94.TXT", "../outside/victim", true},
  };
  for (const Row& row : rows) {
    const std::string dir =
        row.stats_keeper ? safe::prepare(safe::commands()[4], std::string("link-") + row.name)
                         : te::FixtureDir(std::string("link-") + row.name);
    const std::string outside = fs::path(dir).parent_path().string() + "/outside";
    fs::remove_all(outside);
    fs::create_directories(outside);
    // The extract's name comes from the first slot's key.
    std::string link = row.link;
    if (link.rfind("RLD", 0) == 0) {
      const std::string key = sk::read_league(dir + "/LEAGUE_A.BLR").keys[0];
      link = key.substr(0, key.find(' ')) + ".RLD" + row.link.substr(3);
    }
    // A file already at the name moves outside and is linked to from there
    // (a league kept elsewhere); else the link points at a file of its own.
    const std::string victim_bytes = scenario::file_exists(dir + "/" + link)
                                         ? scenario::read_file(dir + "/" + link)
                                         : std::string(20000, 'v');
    scenario::write_file(outside + "/victim", victim_bytes);
    fs::remove(dir + "/" + link);
    const std::string league_b = scenario::read_file(dir + "/LEAGUE_B.BLR");
    const std::string target = row.points_to.rfind("../", 0) == 0
                                   ? fs::path(dir).parent_path().string() + row.points_to.substr(2)
                                   : dir + "/" + row.points_to;
    fs::create_symlink(target, dir + "/" + link);

    scenario::Result r = scenario::run(scenario::env(row.stats_keeper ? "ZYRSK_BIN" : "ZYRTE_BIN"),
                                       dir, {}, row.script);
    EXPECT_EQ(scenario::read_file(outside + "/victim"), victim_bytes) << row.name << r.trace;
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1)
        << row.name;
    EXPECT_EQ(scenario::read_file(dir + "/LEAGUE_B.BLR"), league_b) << row.name;
    EXPECT_FALSE(has_line(r, "fatal text=")) << row.name << r.trace;
    EXPECT_TRUE(scenario::no_temporaries(dir)) << row.name;
    if (row.link_is_target) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir + "/" + link))) << row.name << r.trace;
    }
  }
}

}  // namespace
