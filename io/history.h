// The history of changes: every committed journal is kept in a folder of the
// game directory (kHistoryDir), one file per change, numbered upwards
// ("00000001.JNL"), carrying its time, program, command, team key and the
// old bytes it replaced; the newest kHistoryKeep are kept. Restoring change N
// writes its old bytes back as a transaction of its own, which is itself
// kept in the history, so a restore can be undone too.
//
// Invariants: an entry is the journal of a committed transaction, moved into
// the folder by a rename: the rename is the commit (journal.h says which
// fsyncs come before it), so an entry, once it can be seen, is whole. A
// restore is a transaction of its own under the journal's rules: a crash in
// it leaves the files as they were before the restore or as it leaves them.
#pragma once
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
// kHistoryKeep.
Status keep_in_history(const std::string& dir, const std::string& journal_path, int& number);

// Every readable entry, oldest first (a damaged entry is left out).
Status list_history(const std::string& dir, std::vector<HistoryEntry>& entries);
Status read_history_entry(const std::string& dir, int number, HistoryEntry& entry);

// Writes the old bytes of change `number` back (every range, and each file
// cut or grown back to its old length) as a transaction made by program
// with the command "restore"; new_number receives the restore's own entry.
// A change naming a file outside dir or ranges past its old length is
// refused (invalid_data) and nothing is written.
Status restore_change(const std::string& dir, int number, const std::string& program,
                      int& new_number);

// The entry's file name for a number ("00000042.JNL").
std::string history_file_name(int number);

}  // namespace io
