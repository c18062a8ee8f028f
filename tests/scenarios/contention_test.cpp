// Two programs at one game directory: a writer that finds the files locked
// waits, then says so and writes nothing; a reader likewise; two back-ups or
// two extracts at once both finish whole, and neither reports a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "io/lock.h"
#include "tests/scenarios/programs.h"
#include "tests/statskeep/run.h"
#include "tests/support/temporaries.h"
#include "tests/teamedit/run.h"

using scenario::has_line;

namespace {

const safe::Command& command(const std::string& name) {
  for (const safe::Command& c : safe::commands())
    if (c.name == name) return c;
  throw std::runtime_error(name);
}

// Another program's transaction holds the directory: the save and the
// overwrite wait, then tell which file is busy; the files keep their bytes.
TEST(Locks, AWriterFindingATransactionWritesNothing) {
  for (const char* name : {"save_major", "save_league", "overwrite"}) {
    const safe::Command& c = command(name);
    const std::string dir = safe::prepare(c, std::string("locked-") + name);
    const std::vector<std::string> before = safe::contents(c, dir);
    io::Lock other;
    ASSERT_TRUE(io::Lock::take(dir, io::Lock::Kind::exclusive, other).ok());
    scenario::Result r = safe::run(c, dir, c.script);
    EXPECT_TRUE(
        has_line(r, c.files[0] + " is being changed by another program. Nothing was " + "written."))
        << name << r.trace;
    EXPECT_FALSE(has_line(r, "Team Overwrite Completed.")) << name;
    other.release();
    EXPECT_EQ(safe::contents(c, dir), before) << name;
  }
}

// A load finding the data file locked by a writer says it could not be
// read now; at the first load that is not fatal: the first question comes
// again, and the user can start a new team instead.
TEST(Locks, AReaderFindingAWriterIsTold) {
  const std::string dir = te::FixtureDir("locked-read");
  io::Lock writer;
  ASSERT_TRUE(io::Lock::take(dir + "/ZYR_94.BTR", io::Lock::Kind::exclusive, writer).ok());
  std::vector<std::string> script = te::LoadTeam(0, 0);
  script.push_back("key Enter");  // OK on the busy box
  script.push_back("key Tab");    // the first question again: "New"
  script.push_back("key Enter");
  script.push_back("key Enter");  // the franchise of the new team
  scenario::Result r = te::Run(dir, script);
  const int busy = scenario::find_line(
      r, "ZYR_94.BTR is being changed by another program. It could not be read now.");
  ASSERT_GE(busy, 0) << r.trace;
  EXPECT_GE(scenario::find_line(r, "title=\"Team Data\"", busy), 0) << r.trace;
  EXPECT_GE(scenario::find_line(r, "listbox title=\"Select A Team\"", busy), 0) << r.trace;
  EXPECT_FALSE(has_line(r, "fatal")) << r.trace;
}

// Two back-ups, and two extracts, of one league at the same moment: each
// writes its own temporary, both finish without a failure reported, and the
// file left is whole (the same bytes as one made alone).
TEST(Races, TwoBackUpsAndTwoExtractsAtOnce) {
  struct Row {
    const char* name;
    std::string script;
    std::string file;
    const char* done;  // a trace text that only success shows
  };
  const Row rows[] = {
      {"backup", std::string(sk::kPickA) + sk::kBackUp + "key Enter\n" + sk::kQuit, "LEAGUE_A.BAK",
       "file-write name=\"LEAGUE_A.BAK\""},
      {"extract",
       std::string(sk::kPickA) + sk::kExtract + "key Enter\nkey Enter\nkey Enter\n" + sk::kQuit, "",
       "Team Extract Completed."},
  };
  for (const Row& row : rows) {
    const std::string alone = sk::game_dir(std::string("race-alone-") + row.name);
    ASSERT_EQ(sk::run(alone, row.script).status, 0);
    std::string file = row.file;
    if (file.empty()) file = sk::files_with_extension(alone, ".RLD").at(0);
    const std::string expected = scenario::read_file(alone + "/" + file);

    const std::string dir = sk::game_dir(std::string("race-") + row.name);
    for (int round = 0; round < 5; ++round) {
      auto first = std::async(std::launch::async, [&] { return sk::run(dir, row.script); });
      auto second = std::async(std::launch::async, [&] { return sk::run(dir, row.script); });
      for (scenario::Result r : {first.get(), second.get()}) {
        EXPECT_EQ(r.status, 0) << row.name << r.trace;
        EXPECT_TRUE(has_line(r, row.done)) << row.name << r.trace;
        EXPECT_FALSE(has_line(r, "failed")) << row.name << r.trace;
        EXPECT_FALSE(has_line(r, "cannot be written")) << row.name << r.trace;
      }
      EXPECT_EQ(scenario::read_file(dir + "/" + file), expected) << row.name << round;
      EXPECT_TRUE(scenario::no_temporaries(dir)) << row.name << round;
    }
  }
}

}  // namespace
