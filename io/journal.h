// The rollback journal: one transaction over one or more data files of one
// game directory, so that a crash, a kill or a full disk in the middle of a
// save leaves every file with exactly its old bytes or exactly its new ones.
//
// A transaction opens its files (each under an exclusive lock, and the
// directory under one too, so that one transaction at a time runs there),
// reads what it needs, plans its writes and commits:
//   1. the old length of every file and the old bytes of every range about
//      to be written go to the journal (kJournalName, with a checksum), which
//      is fsynced together with its directory;
//   2. the writes are made and the data files fsynced;
//   3. the journal is retired into the history folder: that is the commit.
// A write that fails is undone at once from the same old bytes. A journal
// that a crash left behind is rolled back by recover() before anything is
// read. SIGTERM, SIGHUP and SIGINT are held back while a transaction is
// open, so that such a signal arrives only after the commit or the undo.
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
    removed,      // the journal failed its checksum: cut before any data byte changed
    set_aside,    // the journal names a file outside the directory or ranges
                  // past a file's end: never applied, moved to aside_name
  };
  Outcome outcome = Outcome::none;
  JournalRecord record;    // rolled_back: what was undone
  std::string aside_name;  // set_aside: where the journal went (relative to dir)
  std::string why;         // set_aside: what is wrong with it
};

// Rolls back a journal left in dir by a crash. On failure (a file that cannot
// be written back) the journal stays for the next start.
Status recover(const std::string& dir, Recovery& found);

// The one box text for what recover() did: "An interrupted save of ATL94 to
// ZYR_94.BTR was undone."; "" when there is nothing to tell.
std::string recovery_text(const Recovery& found);

// Whether a name may be a data file of the journal: a plain name of the
// directory (not empty, no '/', not "." or "..", no control characters).
bool plain_file_name(const std::string& name);

class Transaction {
 public:
  Transaction(std::string dir, Change change);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Opens name (a plain name in dir, never through a symlink) for reading
  // and writing under an exclusive lock; index receives its number for the
  // calls below. The first open also locks the directory and rolls back a
  // journal a crash left there (see recovered()).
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
  // journal stays for the next start to roll back).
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
  Status write_journal(const std::vector<uint8_t>& bytes);
  Status apply();
  bool undo(const JournalRecord& record);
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
