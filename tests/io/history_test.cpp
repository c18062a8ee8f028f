#include "io/history.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "io/journal.h"
#include "tests/support/memory_limit.h"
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
  UndoPlan plan;
  EXPECT_EQ(undo_change(dir, 1, "zyrtool", false, plan, restore).error, Error::later_change);
  ASSERT_EQ(plan.conflicts.size(), 1u);
  EXPECT_TRUE(plan.conflicts[0].length);
  EXPECT_EQ(plan.conflicts[0].later_change, 2);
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

// Three changes, the third over a byte of the first: undoing the first is
// refused (naming the bytes and the third) and its dry run says the same
// with nothing written; the second undoes alone, leaving the third's bytes;
// forced, the first writes its old bytes back; an undone change is not
// undone twice.
TEST(History, UndoWritesBackOnlyWhatItsChangeWroteUnlessALaterOneWroteThere) {
  ScratchDir d;
  const std::string dir = d.dir.string();
  d.write("ZYR_94.BTR", bytes("0000000000"));
  change(d, 0, "AA", "AAA94");
  change(d, 4, "BB", "BBB94");
  change(d, 1, "CC", "CCC94");
  ASSERT_EQ(d.read("ZYR_94.BTR"), bytes("ACC0BB0000"));

  UndoPlan plan;
  ASSERT_TRUE(plan_undo(dir, 1, plan).ok());
  ASSERT_EQ(plan.conflicts.size(), 1u);
  EXPECT_EQ(plan.conflicts[0].range.file, "ZYR_94.BTR");
  EXPECT_EQ(plan.conflicts[0].range.offset, 0);
  EXPECT_EQ(plan.conflicts[0].range.length, 2);
  EXPECT_EQ(plan.conflicts[0].later_change, 3);
  ASSERT_EQ(plan.writes.size(), 1u);
  EXPECT_EQ(plan.writes[0].offset, 0);
  EXPECT_EQ(plan.writes[0].length, 2);
  int undo = 0;
  EXPECT_EQ(undo_change(dir, 1, "zyrtool", false, plan, undo).error, Error::later_change);
  EXPECT_EQ(plan.conflicts.at(0).later_change, 3);
  EXPECT_EQ(d.read("ZYR_94.BTR"), bytes("ACC0BB0000"));

  ASSERT_TRUE(plan_undo(dir, 2, plan).ok());
  EXPECT_TRUE(plan.conflicts.empty());
  ASSERT_TRUE(undo_change(dir, 2, "zyrtool", false, plan, undo).ok());
  EXPECT_EQ(undo, 4);
  EXPECT_EQ(d.read("ZYR_94.BTR"), bytes("ACC0000000"));

  ASSERT_TRUE(undo_change(dir, 1, "zyrtool", true, plan, undo).ok());
  EXPECT_EQ(d.read("ZYR_94.BTR"), bytes("00C0000000"));
  std::vector<HistoryEntry> entries;
  ASSERT_TRUE(list_history(dir, entries).ok());
  EXPECT_EQ(entries.back().record.change.command, "undo");
  EXPECT_EQ(entries.back().record.change.undoes, 1);

  EXPECT_EQ(undo_change(dir, 2, "zyrtool", false, plan, undo).error, Error::later_change);
  EXPECT_EQ(plan.undone_by, 4);
  EXPECT_EQ(d.read("ZYR_94.BTR"), bytes("00C0000000"));
  ASSERT_TRUE(list_history(dir, entries).ok());
  EXPECT_EQ(entries.size(), 5u);
}

// "undo" with no number takes the newest change that is neither an undo nor
// undone, so three of them walk back to the start byte for byte.
TEST(History, RepeatedUndoWalksBack) {
  ScratchDir d;
  const std::string dir = d.dir.string();
  d.write("ZYR_94.BTR", bytes("0000000000"));
  change(d, 0, "AA", "AAA94");
  change(d, 4, "BB", "BBB94");
  change(d, 1, "CC", "CCC94");
  const std::vector<std::vector<uint8_t>> back = {bytes("AA00BB0000"), bytes("AA00000000"),
                                                  bytes("0000000000")};
  for (int step = 0; step < 3; ++step) {
    std::vector<HistoryEntry> entries;
    ASSERT_TRUE(list_history(dir, entries).ok());
    const int n = newest_to_undo(entries);
    EXPECT_EQ(n, 3 - step);
    UndoPlan plan;
    int undo = 0;
    ASSERT_TRUE(undo_change(dir, n, "zyrtool", false, plan, undo).ok()) << step;
    EXPECT_EQ(d.read("ZYR_94.BTR"), back[step]) << step;
  }
  std::vector<HistoryEntry> entries;
  ASSERT_TRUE(list_history(dir, entries).ok());
  EXPECT_EQ(newest_to_undo(entries), 0);
  // Undoing an undo takes its change back again, and makes that change the
  // one the next undo takes.
  UndoPlan plan;
  int undo = 0;
  ASSERT_TRUE(undo_change(dir, 6, "zyrtool", false, plan, undo).ok());
  EXPECT_EQ(d.read("ZYR_94.BTR"), bytes("AA00000000"));
  ASSERT_TRUE(list_history(dir, entries).ok());
  EXPECT_EQ(newest_to_undo(entries), 1);
}

// An entry of the earlier version (old bytes only) is still undone: its
// ranges written back where no later kept change wrote.
TEST(History, AnEarlierVersionsEntryIsUndone) {
  ScratchDir d;
  const std::string dir = d.dir.string();
  d.write("ZYR_94.BTR", bytes("AB34567890"));
  JournalRecord record{0, Change{"zyrte", "save", "ATL94"}, {}, 1};
  record.files.push_back(
      JournalFile{.name = "ZYR_94.BTR", .old_length = 10, .new_length = -1, .ranges = {}});
  record.files[0].ranges.push_back(
      JournalRange{.offset = 0, .old_bytes = bytes("12"), .new_size = -1, .new_digests = {}});
  fs::create_directories(d.path("ZYRHIST"));
  d.write("ZYRHIST/00000001.JNL", encode_journal(record));
  UndoPlan plan;
  int undo = 0;
  ASSERT_TRUE(undo_change(dir, 1, "zyrtool", false, plan, undo).ok());
  EXPECT_EQ(d.read("ZYR_94.BTR"), bytes("1234567890"));
  EXPECT_EQ(undo, 2);
}

// Special files among the entries: the sound ones are listed around them
// (each damaged one named), each is refused on its own, at once and in
// bounded memory.
TEST(History, SpecialFilesAsEntriesAreRefusedAtOnce) {
  ScratchDir d;
  const std::string dir = d.dir.string();
  d.write("ZYR_94.BTR", bytes("0000000000"));
  change(d, 0, "AA", "AAA94");
  ASSERT_EQ(::mkfifo(d.path("ZYRHIST/00000002.JNL").c_str(), 0666), 0);
  fs::create_symlink("/dev/zero", d.path("ZYRHIST/00000003.JNL"));
  fs::create_directory(d.path("ZYRHIST/00000004.JNL"));
  {
    int fd = ::open(d.path("ZYRHIST/00000005.JNL").c_str(), O_WRONLY | O_CREAT, 0666);
    ASSERT_EQ(::ftruncate(fd, 3LL << 30), 0);
    ::close(fd);
  }
  std::vector<uint8_t> bad = d.read("ZYRHIST/00000001.JNL");
  bad[bad.size() / 2] ^= 1;
  d.write("ZYRHIST/00000006.JNL", bad);
  const int rc = memory_limit::run_capped(256u << 20, [&] {
    std::vector<HistoryEntry> entries;
    std::vector<int> damaged;
    if (!list_history(dir, entries, &damaged).ok() || entries.size() != 1 ||
        damaged != std::vector<int>{2, 3, 4, 5, 6})
      return 1;
    HistoryEntry e;
    if (read_history_entry(dir, 2, e).error != Error::not_regular) return 2;
    if (read_history_entry(dir, 3, e).error != Error::not_regular) return 3;
    if (read_history_entry(dir, 4, e).error != Error::not_regular) return 4;
    if (read_history_entry(dir, 5, e).error != Error::too_large) return 5;
    if (read_history_entry(dir, 6, e).error != Error::invalid_data) return 6;
    UndoPlan plan;
    int undo = 0;
    if (undo_change(dir, 3, "zyrtool", false, plan, undo).error != Error::not_regular) return 7;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(d.read("ZYR_94.BTR"), bytes("AA00000000"));
}

// Past 99999999 the numbers grow a digit and stay in order.
TEST(History, NumbersGoOnPastEightDigits) {
  ScratchDir d;
  const std::string dir = d.dir.string();
  d.write("ZYR_94.BTR", bytes("0000000000"));
  change(d, 0, "AA", "AAA94");
  fs::rename(d.path("ZYRHIST/00000001.JNL"), d.path("ZYRHIST/99999999.JNL"));
  change(d, 2, "BB", "BBB94");
  change(d, 4, "CC", "CCC94");
  EXPECT_TRUE(fs::exists(d.path("ZYRHIST/100000000.JNL")));
  std::vector<HistoryEntry> entries;
  ASSERT_TRUE(list_history(dir, entries).ok());
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].number, 100000000);
  EXPECT_EQ(entries[2].number, 100000001);
  EXPECT_EQ(entries[2].record.change.key, "CCC94");
  UndoPlan plan;
  int undo = 0;
  ASSERT_TRUE(undo_change(dir, 100000001, "zyrtool", false, plan, undo).ok());
  EXPECT_EQ(undo, 100000002);
  EXPECT_EQ(d.read("ZYR_94.BTR"), bytes("AABB000000"));
}
