#include "io/history.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "io/journal.h"
#include "tests/support/scratch_dir.h"

using namespace io;
namespace fs = std::filesystem;

namespace {

void change(ScratchDir& d, int64_t offset, const std::string& text, const std::string& key) {
  Transaction t(d.dir.string(), Change{"zyrte", "save", key});
  int f = 0;
  ASSERT_TRUE(t.open("ZYR_94.BTR", f).ok());
  t.write(f, offset, text.data(), text.size());
  ASSERT_TRUE(t.commit().ok());
}

std::vector<uint8_t> bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

}  // namespace

// Three changes (the last one grows the file), then restoring each in turn,
// newest first, gives back the bytes before it; every restore is itself in
// the history, and restoring a restore redoes the change.
TEST(History, ThreeChangesRestoredInTurn) {
  ScratchDir d;
  const std::string dir = d.dir.string();
  d.write("ZYR_94.BTR", bytes("0000000000"));
  change(d, 0, "AA", "AAA94");
  change(d, 4, "BB", "BBB94");
  change(d, 8, "CCCC", "CCC94");
  const std::vector<std::vector<uint8_t>> before = {bytes("0000000000"), bytes("AA00000000"),
                                                    bytes("AA00BB0000"), bytes("AA00BB00CCCC")};
  EXPECT_EQ(d.read("ZYR_94.BTR"), before[3]);

  std::vector<HistoryEntry> entries;
  ASSERT_TRUE(list_history(dir, entries).ok());
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].number, 2);
  EXPECT_EQ(entries[1].record.change.program, "zyrte");
  EXPECT_EQ(entries[1].record.change.key, "BBB94");
  EXPECT_GT(entries[1].record.time, 1700000000);

  for (int n = 3; n >= 1; --n) {
    int restore = 0;
    ASSERT_TRUE(restore_change(dir, n, "zyrtool", restore).ok()) << n;
    EXPECT_EQ(restore, 7 - n);
    EXPECT_EQ(d.read("ZYR_94.BTR"), before[n - 1]) << n;
  }
  ASSERT_TRUE(list_history(dir, entries).ok());
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[3].record.change.command, "undo");
  EXPECT_EQ(entries[3].record.change.undoes, 3);
  EXPECT_EQ(entries[3].record.change.key, "CCC94");
  EXPECT_EQ(entries[3].record.change.program, "zyrtool");

  // Undoing the restore of change 3 (entry 4) writes change 3 again.
  int again = 0;
  ASSERT_TRUE(restore_change(dir, 6, "zyrtool", again).ok());
  ASSERT_TRUE(restore_change(dir, 5, "zyrtool", again).ok());
  ASSERT_TRUE(restore_change(dir, 4, "zyrtool", again).ok());
  EXPECT_EQ(d.read("ZYR_94.BTR"), before[3]);

  int none = 0;
  EXPECT_EQ(restore_change(dir, 99, "zyrtool", none).error, Error::not_found);
}

// Two teams appended in turn: undoing the first while the second is still
// there would cut the second off the end of the file; it is refused and
// nothing changes. Undone newest first, both come off.
TEST(History, AnAppendIsNotCutOffByUndoingAnEarlierOne) {
  ScratchDir d;
  const std::string dir = d.dir.string();
  d.write("ZYR_94.BTR", bytes("0000"));
  change(d, 4, "XX", "XXX94");
  change(d, 6, "YY", "YYY94");
  int restore = 0;
  EXPECT_EQ(restore_change(dir, 1, "zyrtool", restore).error, Error::later_change);
  EXPECT_EQ(d.read("ZYR_94.BTR"), bytes("0000XXYY"));
  ASSERT_TRUE(restore_change(dir, 2, "zyrtool", restore).ok());
  EXPECT_EQ(d.read("ZYR_94.BTR"), bytes("0000XX"));
  ASSERT_TRUE(restore_change(dir, 1, "zyrtool", restore).ok());
  EXPECT_EQ(d.read("ZYR_94.BTR"), bytes("0000"));
}

// Only the newest 100 changes are kept.
TEST(History, KeepsTheNewestHundred) {
  ScratchDir d;
  d.write("ZYR_94.BTR", bytes("0"));
  for (int i = 0; i < 103; ++i) change(d, 0, std::string(1, static_cast<char>('a' + i % 26)), "K");
  std::vector<HistoryEntry> entries;
  ASSERT_TRUE(list_history(d.dir.string(), entries).ok());
  ASSERT_EQ(entries.size(), 100u);
  EXPECT_EQ(entries.front().number, 4);
  EXPECT_EQ(entries.back().number, 103);
  EXPECT_FALSE(fs::exists(d.path("ZYRHIST/00000003.JNL")));
}
