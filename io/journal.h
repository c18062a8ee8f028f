// The rollback journal: one transaction over one or more data files of one
// game directory, so that a crash, a kill or a full disk in the middle of a
// save leaves every file with exactly its old bytes or exactly its new ones.
//
// A transaction opens its files (each under an exclusive lock, and the
// directory under one too, so that one transaction at a time runs there),
// reads what it needs, plans its writes and commits. Of a commit's fsyncs
// (three for a save of one file, one more for each further file):
//   1. the journal (kJournalName) is written: every run of bytes the change
//      really changes, with its old bytes, a digest of its new bytes and each
//      file's old and new length, under a checksum; fdatasync of the
//      journal, so that its bytes (and its length, which reading them
//      needs) are on the disk before any data byte changes;
//   2. fsync of the directory, so that the journal's name is too: a crash
//      from here on finds it;
//   3. the data writes, then fdatasync of each data file, so that the new
//      bytes and length are on the disk (their times may come later: nothing
//      reads them). That is the commit: from here on the change is durable.
// Then the journal is renamed into the history folder (kHistoryDir) with no
// fsync: the file system's next commit carries the rename, and so does the
// next fsync of the directory, which the next change makes at its step 2.
// A crash before then finds the journal again, with every new byte in place.
// What a crash leaves:
//   - before 2: no journal (or a part of one that fails its checksum,
//     removed at the next start) and the old bytes;
//   - from 2 until every new byte is on the disk: the journal, which the
//     next start rolls back to the old bytes;
//   - from then on: the new bytes, and perhaps the journal, which the next
//     start finds whole (every file at its new length, every piece of every
//     range with its new bytes) and keeps: it becomes the history entry,
//     no data byte is written, and nothing is told;
//   - after the rename is on the disk: the new bytes and the history entry.
// A write that fails is undone at once from the same old bytes.
//
// A journal is trusted only as far as it can be shown to be ours. recover()
// applies one only when all of this holds, and otherwise sets it aside
// (into the history folder as ASIDEnnn.JNL, or as ZYRSAVE.BAD when that
// folder is not a plain folder of the directory) with a message naming the
// file, never writing a byte:
//   - it is a regular file (opened without following a link and without
//     waiting on a FIFO or device) of at most kMaxJournalSize bytes;
//   - every file it names is a data file of the game (data_file_name), a
//     regular file of the directory;
//   - every offset, length and range lies inside kMaxDataFileLength, without
//     overflow, and each range inside its file's old and new lengths; a file
//     the change made shorter has every byte it cut among the old bytes;
//   - each file is now as long as the change could have left it: between its
//     old and its new length, or up to the end of the change's furthest
//     write;
//   - every piece of every range holds its old bytes or its new bytes (by
//     their digest), or is not there (cut off); at most one piece holds
//     neither, where a write was cut short, and then every piece before it
//     holds its new bytes and every piece after it its old ones.
// Rolling back writes the old bytes and the old length, and fsyncs.
// A journal of the earlier version (no new bytes) is rolled back by the rule
// it was made for: its names, offsets and lengths checked as above, each
// file at least as long as its old length or its missing tail among the
// old bytes.
//
// SIGTERM, SIGHUP and SIGINT are held back from the writing of the journal
// to the commit, so that such a signal arrives only after the commit or the
// undo; never while a file is opened or a lock waited for, which happen
// before it.
#pragma once
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "io/journal_file.h"
#include "io/lock.h"
#include "io/status.h"

namespace io {

inline constexpr const char* kJournalName = "ZYRSAVE.JNL";

// Told of the journal's own steps (the data writes go to the write
// observer): event "write" (the journal written, length its size), "commit"
// (name the history entry it became), "rollback", "removed" (a damaged
// journal) and "set-aside".
using JournalObserver =
    std::function<void(const std::string& event, const std::string& name, long length)>;
void set_journal_observer(JournalObserver observer);

// What recover() found.
struct Recovery {
  enum class Outcome {
    none,         // no journal, or another program is still in its transaction
    rolled_back,  // the interrupted change was undone
    completed,    // every new byte was on the disk: the change was kept, its
                  // journal moved into the history
    removed,      // the journal failed its checksum: cut before any data byte changed
    set_aside,    // the journal may not be applied (see above): never applied,
                  // moved to aside_name
  };
  Outcome outcome = Outcome::none;
  JournalRecord record;    // rolled_back: what was undone
  std::string aside_name;  // set_aside: where the journal went (relative to dir)
  std::string why;         // set_aside: what is wrong with it, naming the file
};

// Rolls back, or keeps when whole, a journal left in dir by a crash. On
// failure (a file that cannot be written back) the journal stays for the
// next start.
Status recover(const std::string& dir, Recovery& found);

// The one box text for what recover() did: "An interrupted save of ATL94 to
// ZYR_94.BTR was undone."; "" when there is nothing to tell.
std::string recovery_text(const Recovery& found);

// Whether a name may be a data file of the journal: a plain name of the
// directory (not empty, no '/', not "." or "..", no control characters).
bool plain_file_name(const std::string& name);

// Reads a file of ours (a journal, a history entry) whole: opened without
// following a link and without blocking, refused unless it is a regular file
// of at most max bytes (not_regular, too_large; not_found when it is not
// there), through read_whole.
Status read_own_file(const std::string& path, int64_t max, std::vector<uint8_t>& bytes);

// Why the names, offsets and lengths of a journal or history entry cannot
// be a change of ours (naming the file); "" when they can.
std::string journal_limits_reason(const JournalRecord& record);

class Transaction {
 public:
  Transaction(std::string dir, Change change);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Opens name (a data file of the game in dir, never through a symlink)
  // for reading and writing under an exclusive lock; index receives its
  // number for the calls below. The first open also locks the directory and
  // rolls back a journal a crash left there (see recovered()).
  Status open(const std::string& name, int& index);
  Status length(int index, int64_t& length);
  const std::string& name(int index) const { return files_.at(index).name; }
  // The open file for the readers that take a stream; writes go through
  // write() only.
  FILE* stream(int index) const { return files_.at(index).fp; }
  // Reads exactly len bytes (short_read when the file ends first).
  Status read(int index, int64_t offset, void* buf, std::size_t len);
  // Plans a write or a new length; nothing changes before commit().
  void write(int index, int64_t offset, const void* buf, std::size_t len);
  void set_length(int index, int64_t length);
  // Journals, writes and retires (see above); the locks are released after.
  // On failure nothing has changed (or, when even the undo failed, the
  // journal stays for the next start, which rolls it back or, should it
  // find every new byte in place, keeps it).
  Status commit();
  // Ends the transaction without writing: the locks go.
  void abort();

  const Recovery& recovered() const { return recovered_; }
  // The history number the commit became (0 when it was not kept).
  int history_number() const { return history_number_; }

 private:
  struct Op {
    int64_t offset;
    std::vector<uint8_t> bytes;
    bool truncate;  // a new length (offset), no bytes
  };
  struct OpenFile {
    std::string name;
    FILE* fp = nullptr;  // unbuffered, so a failed write leaves nothing pending
    std::vector<Op> ops;
  };

  Status begin(const std::string& name);
  Status plan(JournalRecord& record);
  Status write_journal(const std::vector<uint8_t>& bytes);
  Status apply();
  bool undo(const JournalRecord& record);
  void hold_signals();
  void finish();

  std::string dir_;
  Change change_;
  Lock dir_lock_;
  std::vector<OpenFile> files_;
  Recovery recovered_;
  int history_number_ = 0;
  bool blocked_ = false;
  sigset_t old_mask_{};
};

}  // namespace io
