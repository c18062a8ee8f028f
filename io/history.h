// The history of changes: every committed journal is kept in a folder of the
// game directory (kHistoryDir), one file per change, numbered upwards
// ("00000001.JNL"; past 99999999 the number simply grows longer), carrying
// its time, program, command, team key, the old bytes it replaced and a
// digest of the bytes it wrote; the newest kHistoryKeep are kept.
//
// Undoing change N is a transaction of its own, itself kept (as "undo" with
// the number it undid), and it is safe as a revert is: it writes back only
// the byte runs change N changed, and only while they still hold what change
// N wrote there (and the file the length N left). When anything since has
// written over them, the undo is refused, naming the runs and the later
// change, unless forced. The history folder and its entries are opened
// without following links and without blocking, and read within
// kMaxJournalSize.
//
// Invariants: an entry is the journal of a committed transaction, moved into
// the folder by a rename: the rename is the commit (journal.h says which
// fsyncs come before it), so an entry, once it can be seen, is whole. An
// undo is a transaction of its own under the journal's rules: a crash in it
// leaves the files as they were before the undo or as it leaves them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "io/journal_file.h"
#include "io/status.h"

namespace io {

inline constexpr const char* kHistoryDir = "ZYRHIST";
constexpr int kHistoryKeep = 100;

struct HistoryEntry {
  int number = 0;
  JournalRecord record;
};

// Moves the committed journal at journal_path into the history of dir as the
// next number (number receives it), then removes the oldest entries past
// kHistoryKeep. The history folder must be a plain folder of dir (not a link).
// Nothing is fsynced: the commit was the data's fsync, and a journal that a
// crash brings back is kept by the next start all the same.
Status keep_in_history(const std::string& dir, const std::string& journal_path, int& number);

// Every readable entry, oldest first. An entry that cannot be read (damaged,
// not a regular file, too large) is left out and its number put in damaged
// when that is given.
Status list_history(const std::string& dir, std::vector<HistoryEntry>& entries,
                    std::vector<int>* damaged = nullptr);
Status read_history_entry(const std::string& dir, int number, HistoryEntry& entry);

// A stretch of a data file, for the messages of an undo.
struct ByteRange {
  std::string file;  // its name as the change recorded it
  int64_t offset = 0;
  int64_t length = 0;
};

// Bytes change N wrote that hold something else now.
struct UndoConflict {
  ByteRange range;
  // The first kept change after N that wrote there (or changed the file's
  // length over it); 0 when none of the kept changes did: another program,
  // or a change no longer kept.
  int later_change = 0;
  bool length = false;  // the file's length is not the one N left
};

// What undoing change N does (plan_undo) or did (undo_change).
struct UndoPlan {
  int number = 0;
  HistoryEntry entry;                   // change N itself
  std::vector<ByteRange> writes;        // the old bytes written back
  std::vector<ByteRange> lengths;       // files set back to their old length (length = it)
  std::vector<UndoConflict> conflicts;  // empty: nothing since has touched N's bytes
  int undone_by = 0;                    // N was already undone by this change (the undo is refused)
};

// The dry run: reads change N and the files and says what an undo would
// write and what stands in its way; writes nothing.
Status plan_undo(const std::string& dir, int number, UndoPlan& plan);

// Undoes change N as a transaction of program (command "undo", undoes = N)
// under the directory's lock. Refused with Error::later_change (nothing
// written) when plan.conflicts is not empty, unless force, which writes back
// every old byte and length of N over whatever is there; refused with
// Error::invalid_data when N was already undone or names a file or range no
// change of ours can. new_number receives the undo's own entry (0 when not
// kept).
Status undo_change(const std::string& dir, int number, const std::string& program, bool force,
                   UndoPlan& plan, int& new_number);

// undo_change without force (the older name).
Status restore_change(const std::string& dir, int number, const std::string& program,
                      int& new_number);

// The change each entry stands undone by (0: not undone), by number, of the
// entries given (oldest first): an undo counts only while it is not itself
// undone.
int undone_by(const std::vector<HistoryEntry>& entries, int number);
// The newest entry that is neither an undo nor undone: what "undo" with no
// number takes, so that repeated undos walk back. 0 when there is none.
int newest_to_undo(const std::vector<HistoryEntry>& entries);

// The entry's file name for a number ("00000042.JNL").
std::string history_file_name(int number);

}  // namespace io
