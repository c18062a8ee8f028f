// Every writing command killed at each of its writes to a data file or the
// journal (a torn write, then the end of the process), and killed by a low
// file-size limit: started again, the program undoes what was begun, and
// every file holds exactly its old bytes (or, where every new byte got to
// the disk before the end, exactly its new ones). Run to the end, the new
// ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/scenarios/programs.h"

using scenario::has_line;

namespace {

using safe::Command;

class CrashAtEveryWrite : public testing::TestWithParam<Command> {};

// The n-th write is cut for n = 1, 2, ... until a run gets through all of
// them; that last run must leave the new bytes.
TEST_P(CrashAtEveryWrite, LeavesTheOldBytesOrTheNew) {
  const Command& c = GetParam();
  const std::string ref = safe::prepare(c, std::string("crash-ref-") + c.name);
  const std::vector<std::string> old_bytes = safe::contents(c, ref);
  scenario::Result done = safe::run(c, ref, c.script);
  ASSERT_EQ(done.status, 0) << done.trace;
  const std::vector<std::string> new_bytes = safe::contents(c, ref);
  ASSERT_NE(new_bytes, old_bytes);

  int crashes = 0, kept_at = 0, last = 0;
  for (int n = 1; n < 20; ++n) {
    const std::string dir =
        safe::prepare(c, std::string("crash-") + c.name + "-" + std::to_string(n));
    wf::Fault fault{safe::kDataAndJournal, "fwrite", n, 100, false, true};
    scenario::Result run = safe::run(c, dir, c.script, wf::fault_env(fault, dir + ".faults"));
    if (run.status != 99) {
      EXPECT_EQ(run.status, 0) << n << run.trace;
      EXPECT_EQ(safe::contents(c, dir), new_bytes) << n;
      last = n;
      break;
    }
    ++crashes;
    scenario::Result again = safe::restart(c, dir);
    EXPECT_FALSE(scenario::file_exists(dir + "/ZYRSAVE.JNL")) << n;
    // A last write short enough to get through whole leaves every new byte
    // in place: that change is kept, silently, and its journal becomes the
    // history entry. Any other cut is undone.
    const bool kept = has_line(again, "journal event=\"completed\"");
    if (kept) {
      kept_at = n;
      EXPECT_EQ(safe::contents(c, dir), new_bytes) << c.name << " write " << n << again.trace;
      EXPECT_FALSE(has_line(again, "was undone.")) << n << again.trace;
      continue;
    }
    EXPECT_EQ(safe::contents(c, dir), old_bytes) << c.name << " write " << n << again.trace;
    // The journal itself cut (n = 1) was never applied: nothing to tell.
    EXPECT_EQ(has_line(again, "was undone."), n > 1) << n << again.trace;
  }
  EXPECT_GE(crashes, 2) << "the journal and at least one data write";
  if (kept_at != 0) {
    EXPECT_EQ(kept_at, last - 1) << "only a cut after the last write is kept";
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, CrashAtEveryWrite, testing::ValuesIn(safe::commands()),
                         [](const auto& info) { return std::string(info.param.name); });

class MoveLost : public testing::TestWithParam<Command> {};

// The commit is the data's sync; the journal's move into the history that
// follows is not synced. A crash that loses the move shows the journal again
// beside the new bytes: the next start keeps them, says nothing, and the
// journal goes back into the history.
TEST_P(MoveLost, TheChangeStaysMade) {
  const Command& c = GetParam();
  const std::string dir = safe::prepare(c, std::string("move-lost-") + c.name);
  ASSERT_EQ(safe::run(c, dir, c.script).status, 0);
  const std::vector<std::string> new_bytes = safe::contents(c, dir);
  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(dir + "/ZYRHIST"))
    entries.push_back(e.path().string());
  ASSERT_FALSE(entries.empty());
  const std::string newest = *std::max_element(entries.begin(), entries.end());
  const std::string journal = scenario::read_file(newest);
  std::filesystem::rename(newest, dir + "/ZYRSAVE.JNL");

  scenario::Result again = safe::restart(c, dir);
  EXPECT_EQ(safe::contents(c, dir), new_bytes) << c.name << again.trace;
  EXPECT_FALSE(has_line(again, "was undone.")) << again.trace;
  EXPECT_FALSE(scenario::file_exists(dir + "/ZYRSAVE.JNL"));
  EXPECT_EQ(scenario::read_file(newest), journal);
}

INSTANTIATE_TEST_SUITE_P(Commands, MoveLost, testing::ValuesIn(safe::commands()),
                         [](const auto& info) { return std::string(info.param.name); });

class FileSizeLimit : public testing::TestWithParam<Command> {};

// ulimit -f in 512-byte blocks: below the journal, below the data's place,
// inside it and above it. Whether the limit kills the program or fails its
// write, the next start finds the old bytes or the new, nothing between.
TEST_P(FileSizeLimit, LeavesTheOldBytesOrTheNew) {
  const Command& c = GetParam();
  const std::string ref = safe::prepare(c, std::string("limit-ref-") + c.name);
  const std::vector<std::string> old_bytes = safe::contents(c, ref);
  ASSERT_EQ(safe::run(c, ref, c.script).status, 0);
  const std::vector<std::string> new_bytes = safe::contents(c, ref);

  for (int blocks : {12, 30, 100, 180, 320, 2000}) {
    const std::string dir =
        safe::prepare(c, std::string("limit-") + c.name + "-" + std::to_string(blocks));
    std::vector<std::string> args = {
        "-c", "ulimit -f " + std::to_string(blocks) + " && exec \"$0\" \"$@\"", safe::bin(c)};
    args.insert(args.end(), c.args.begin(), c.args.end());
    scenario::run("/bin/sh", dir, args, safe::script_text(c.script));
    safe::restart(c, dir);
    const std::vector<std::string> now = safe::contents(c, dir);
    EXPECT_TRUE(now == old_bytes || now == new_bytes) << c.name << " at " << blocks << " blocks";
    EXPECT_FALSE(scenario::file_exists(dir + "/ZYRSAVE.JNL")) << blocks;
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, FileSizeLimit, testing::ValuesIn(safe::commands()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
