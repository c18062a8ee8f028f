// Three saves of the team editor kept in the history; restoring each in
// turn, newest first, gives back the bytes before it, and every restore is
// itself a change in the history.
#include "io/history.h"

#include <gtest/gtest.h>

#include "tests/scenarios/programs.h"
#include "tests/teamedit/run.h"

namespace {

TEST(History, ThreeSavesRestoredInTurn) {
  const std::string dir = te::FixtureDir("history-three");
  std::vector<std::string> before;
  for (const char* name : {"Abe", "Bo", "Cy"}) {
    before.push_back(scenario::read_file(dir + "/ZYR_94.BTR"));
    scenario::Result r = te::Run(dir, [&] {
      std::vector<std::string> s = te::LoadTeam(0, 0);
      for (const char* k : {"key Enter", "key Del", "key Del", "key Del"}) s.push_back(k);
      s.push_back(std::string("type ") + name);
      for (const char* k : {"key Enter", "key Esc", "key F4", "key Esc", "key Enter"})
        s.push_back(k);
      return s;
    }());
    ASSERT_EQ(r.status, 0) << r.trace;
  }
  std::vector<io::HistoryEntry> entries;
  ASSERT_TRUE(io::list_history(dir, entries).ok());
  ASSERT_EQ(entries.size(), 3u);
  for (const io::HistoryEntry& e : entries) {
    EXPECT_EQ(e.record.change.program, "zyrte");
    EXPECT_EQ(e.record.change.command, "save");
    EXPECT_EQ(e.record.change.key, "ATL94");
    ASSERT_EQ(e.record.files.size(), 1u);
    EXPECT_EQ(e.record.files[0].name, "ZYR_94.BTR");
  }
  for (int n = 3; n >= 1; --n) {
    int restore = 0;
    ASSERT_TRUE(io::restore_change(dir, n, "test", restore).ok()) << n;
    EXPECT_EQ(scenario::read_file(dir + "/ZYR_94.BTR"), before[n - 1]) << n;
  }
  ASSERT_TRUE(io::list_history(dir, entries).ok());
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[5].record.change.command, "undo");
  EXPECT_EQ(entries[5].record.change.undoes, 1);
  // The last restore undone: the first save is back.
  int again = 0;
  ASSERT_TRUE(io::restore_change(dir, 6, "test", again).ok());
  EXPECT_EQ(scenario::read_file(dir + "/ZYR_94.BTR"), before[1]);
}

}  // namespace
