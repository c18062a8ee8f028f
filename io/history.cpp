/*
 * Keeps committed journals as numbered entries in a folder and undoes single ones of them.
 * keep_in_history moves a journal in under the next number and drops the oldest. For an undo, the
 * entry and the list of readable entries are loaded, and make_plan compares the entry with the
 * present files through a Reader. plan_undo reads through plain descriptors and stops there;
 * undo_change reads through a Transaction, then writes the old bytes and lengths back and commits.
 * Entry lists must run oldest first, since the searches rely on that order.
 */
#include "io/history.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

#include "io/journal.h"
#include "io/replace.h"

namespace io {

namespace {
std::string history_path(const std::string& dir) {
  return dir + "/" + kHistoryDir;
}

// The history folder, opened without following a link: -1 (errno set; ENOTDIR
// or ELOOP for something that is not a plain folder) when it cannot be.
int open_history(const std::string& dir) {
  return ::open(history_path(dir).c_str(),
                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// Closes its descriptor on leaving scope. It can still be copied, and two copies would close the
// same number twice, so hold it in place.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// The number of an entry's file name ("00000042.JNL"; past 99999999 with
// more digits and no leading zero), 0 for any other name.
int entry_number(const char* name) {
  const std::size_t len = std::strlen(name);
  // The length check leaves 8 to 10 digits before the four characters of .JNL, so n stays below
  // 10000000000 and cannot overflow long long.
  if (len < 12 || len > 14 || std::strcmp(name + len - 4, ".JNL") != 0) return 0;
  const std::size_t digits = len - 4;
  // Beyond eight digits a leading zero is refused, so each number has one spelling: 00000042.JNL
  // counts, 000000042.JNL does not.
  if (digits > 8 && name[0] == '0') return 0;
  long long n = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  if (n > INT_MAX || (digits > 8 && n <= 99999999)) return 0;
  return static_cast<int>(n);
}

// Read straight from the folder's descriptor, which its caller opened for
// this one listing.
std::vector<int> entry_numbers(int hist) {
  std::vector<int> numbers;
  alignas(8) char buf[8192];
  for (;;) {
    const ssize_t got = ::getdents64(hist, buf, sizeof buf);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* e = reinterpret_cast<const dirent64*>(buf + at);
      if (int n = entry_number(e->d_name); n > 0) numbers.push_back(n);
      at += e->d_reclen;
    }
  }
  // The system lists names in no fixed order, while keep_in_history takes the last number as the
  // highest and deletes from the front.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// Reads entry number of the history of dir, whose folder the caller found
// to be a plain folder (open_history).
Status read_entry(const std::string& dir, int number, HistoryEntry& entry) {
  const std::string name = history_file_name(number);
  std::vector<uint8_t> bytes;
  if (Status s = read_own_file(history_path(dir) + "/" + name, kMaxJournalSize, bytes); !s.ok())
    return s;
  entry = HistoryEntry{};
  entry.number = number;
  if (!decode_journal(bytes, entry.record)) return failure(Error::invalid_data, name);
  return {};
}

// Compares names without regard to letter case. The casts matter because toupper is undefined for
// a negative char other than EOF.
bool same_name(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The end, exclusive, of what a range touched, taking the longer of its old and new bytes: offset
// 100 with 4 old and 10 new bytes ends at 110.
int64_t region_end(const JournalRange& r) {
  return r.offset + std::max<int64_t>(static_cast<int64_t>(r.old_bytes.size()), r.new_size);
}

// The first kept change after number that wrote into [from, to) of file or
// changed its length across it; 0 when none did.
int later_writer(const std::vector<HistoryEntry>& entries, int number, const std::string& file,
                 int64_t from, int64_t to) {
  for (const HistoryEntry& e : entries) {
    if (e.number <= number) continue;
    for (const JournalFile& f : e.record.files) {
      if (!same_name(f.name, file)) continue;
      for (const JournalRange& r : f.ranges)
        if (r.offset < to && region_end(r) > from) return e.number;
      // A length change touches the stretch between both lengths: growing from 100 to 150 counts
      // as a write into [120, 130), but not into [40, 60).
      if (f.new_length >= 0 && f.new_length != f.old_length &&
          std::min(f.old_length, f.new_length) < to && std::max(f.old_length, f.new_length) > from)
        return e.number;
    }
  }
  return 0;
}

// How the plan reads a file now: its length (-1 when it cannot be opened)
// and bytes at an offset.
struct Reader {
  std::function<Status(const std::string& name, int64_t& length)> length;
  std::function<Status(const std::string& name, int64_t offset, uint8_t* buf, std::size_t n)> read;
};

// Conflicts do not make this fail: they are collected, and the caller decides whether they stop
// the undo. From version 2 on the present bytes are checked by digest; for earlier entries only
// the records of later kept changes can tell.
Status make_plan(const std::vector<HistoryEntry>& entries, const HistoryEntry& entry,
                 const Reader& reader, UndoPlan& plan) {
  plan = UndoPlan{};
  plan.number = entry.number;
  plan.entry = entry;
  plan.undone_by = undone_by(entries, entry.number);
  for (const JournalFile& f : entry.record.files) {
    int64_t len = 0;
    if (Status s = reader.length(f.name, len); !s.ok()) return s;
    const bool v2 = entry.record.version >= 2;
    auto conflict = [&](int64_t from, int64_t to, bool length) {
      plan.conflicts.push_back(UndoConflict{ByteRange{f.name, from, to - from},
                                            later_writer(entries, entry.number, f.name, from, to),
                                            length});
    };
    for (const JournalRange& r : f.ranges) {
      if (!r.old_bytes.empty())
        plan.writes.push_back(
            ByteRange{f.name, r.offset, static_cast<int64_t>(r.old_bytes.size())});
      if (!v2) continue;
      // Every piece N wrote must still hold N's bytes.
      std::vector<uint8_t> now;
      // The current run of altered pieces, [bad_from, bad_to); -1 means that none is open yet.
      int64_t bad_from = -1, bad_to = -1;
      std::size_t k = 0;
      Status failed;
      for_each_piece(r.offset, r.new_size, [&](int64_t at, int64_t n) {
        const int64_t x = r.offset + at;
        bool same = false;
        // A piece that reaches past the present end is a mismatch without being read. After a
        // failed read the remaining pieces are not read either, and the failure is returned after
        // the loop.
        if (failed.ok() && x + n <= len) {
          now.resize(static_cast<std::size_t>(n));
          failed = reader.read(f.name, x, now.data(), now.size());
          same = failed.ok() && piece_digest(now.data(), now.size()) == r.new_digests[k];
        }
        ++k;
        if (same) return;
        // Touching pieces join into one conflict. With pieces of 10 bytes, say, altered ones at 20
        // and 30 form the run [20, 40); another at 50 reports that run and starts a new one.
        if (bad_from >= 0 && bad_to == x) {
          bad_to = x + n;
          return;
        }
        if (bad_from >= 0) conflict(bad_from, bad_to, false);
        bad_from = x;
        bad_to = x + n;
      });
      if (!failed.ok()) return failed;
      if (bad_from >= 0) conflict(bad_from, bad_to, false);
    }
    if (v2) {
      if (f.new_length != f.old_length) {
        // If the change took the file from 100 to 150 bytes and it has 170 now, [150, 170) is the
        // conflict; the old length 100 is planned either way.
        if (len != f.new_length)
          conflict(std::min(len, f.new_length), std::max(len, f.new_length), true);
        plan.lengths.push_back(ByteRange{f.name, f.old_length, f.old_length});
      }
      continue;
    }
    // An entry of the earlier version carries no new bytes: what a later
    // kept change wrote over its ranges, or a length a later one left, is
    // what stands in the way.
    for (const JournalRange& r : f.ranges) {
      const int later = later_writer(entries, entry.number, f.name, r.offset, region_end(r));
      if (later > 0)
        plan.conflicts.push_back(UndoConflict{
            ByteRange{f.name, r.offset, static_cast<int64_t>(r.old_bytes.size())}, later, false});
    }
    // Here a differing length is no conflict by itself: only a longer file, with a later kept
    // change reaching into the added part, gives one. A shorter file is just planned back to its
    // old length.
    if (len != f.old_length) {
      if (len > f.old_length) {
        const int later = later_writer(entries, entry.number, f.name, f.old_length, len);
        if (later > 0)
          plan.conflicts.push_back(
              UndoConflict{ByteRange{f.name, f.old_length, len - f.old_length}, later, true});
      }
      plan.lengths.push_back(ByteRange{f.name, f.old_length, f.old_length});
    }
  }
  return {};
}

// An entry that decodes but breaks the journal limits is refused here, before either caller opens
// a file it names.
Status entry_and_list(const std::string& dir, int number, HistoryEntry& entry,
                      std::vector<HistoryEntry>& entries) {
  if (Status s = read_history_entry(dir, number, entry); !s.ok()) return s;
  if (Status s = list_history(dir, entries); !s.ok()) return s;
  if (std::string why = journal_limits_reason(entry.record); !why.empty())
    return failure(Error::invalid_data, history_file_name(number));
  return {};
}
}  // namespace

std::string history_file_name(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%08d.JNL", number);
  return name;
}

Status keep_in_history(const std::string& dir, const std::string& journal_path, int& number) {
  number = 0;
  // Never through a symlink: the history stays inside the game directory.
  Fd hist{open_history(dir)};
  if (hist.fd < 0 && errno == ENOENT) {
    // EEXIST is accepted, as another process may have made the folder in between; the second open
    // still checks what it is.
    if (::mkdir(history_path(dir).c_str(), 0777) != 0 && errno != EEXIST)
      return system_failure(Error::cannot_open, kHistoryDir);
    hist.fd = open_history(dir);
  }
  if (hist.fd < 0)
    return errno == ELOOP || errno == ENOTDIR ? failure(Error::not_regular, kHistoryDir)
                                              : system_failure(Error::cannot_open, kHistoryDir);
  std::vector<int> numbers = entry_numbers(hist.fd);
  int next = numbers.empty() ? 0 : numbers.back();
  for (int tries = 0;; ++tries) {
    if (next == INT_MAX || tries == 100) return failure(Error::write_failed, kHistoryDir);
    ++next;
    // RENAME_NOREPLACE makes taking a number atomic: if an entry already has it, the rename fails
    // with EEXIST and the next number is tried, for 100 attempts at most, instead of overwriting
    // that entry.
    if (::renameat2(AT_FDCWD, journal_path.c_str(), hist.fd, history_file_name(next).c_str(),
                    RENAME_NOREPLACE) == 0)
      break;
    if (errno != EEXIST) return system_failure(Error::write_failed, kHistoryDir);
  }
  number = next;
  // The new number is the largest, so the list stays sorted. With 1 to 100 kept, adding 101 makes
  // 101 entries and removes number 1.
  numbers.push_back(number);
  // Old entries go without an fsync: one that comes back after a crash is
  // harmless and goes at the next commit.
  const std::size_t drop =
      numbers.size() > static_cast<std::size_t>(kHistoryKeep) ? numbers.size() - kHistoryKeep : 0;
  for (std::size_t i = 0; i < drop; ++i)
    ::unlinkat(hist.fd, history_file_name(numbers[i]).c_str(), 0);
  return {};
}

Status read_history_entry(const std::string& dir, int number, HistoryEntry& entry) {
  Fd hist{open_history(dir)};
  if (hist.fd < 0) {
    if (errno == ENOENT) return failure(Error::not_found, history_file_name(number));
    return errno == ELOOP || errno == ENOTDIR ? failure(Error::not_regular, kHistoryDir)
                                              : system_failure(Error::cannot_open, kHistoryDir);
  }
  return read_entry(dir, number, entry);
}

Status list_history(const std::string& dir, std::vector<HistoryEntry>& entries,
                    std::vector<int>* damaged) {
  entries.clear();
  if (damaged) damaged->clear();
  Fd hist{open_history(dir)};
  if (hist.fd < 0) {
    if (errno == ENOENT) return {};
    return errno == ELOOP || errno == ENOTDIR ? failure(Error::not_regular, kHistoryDir)
                                              : system_failure(Error::cannot_open, kHistoryDir);
  }
  for (int n : entry_numbers(hist.fd)) {
    HistoryEntry entry;
    if (read_entry(dir, n, entry).ok())
      entries.push_back(std::move(entry));
    else if (damaged)
      damaged->push_back(n);
  }
  return {};
}

int undone_by(const std::vector<HistoryEntry>& entries, int number) {
  // Newest first: an undo that is itself undone takes nothing back.
  std::map<int, int> by;
  for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
    // An undo already marked as undone marks nothing itself. With 6 undoing 5 and 7 undoing 6, the
    // walk marks 6 by 7, skips 6, and 5 stands as not undone.
    if (by.count(e->number)) continue;
    if (e->record.change.undoes > 0 && !by.count(e->record.change.undoes))
      by[e->record.change.undoes] = e->number;
  }
  auto it = by.find(number);
  return it == by.end() ? 0 : it->second;
}

int newest_to_undo(const std::vector<HistoryEntry>& entries) {
  for (auto e = entries.rbegin(); e != entries.rend(); ++e)
    if (e->record.change.undoes == 0 && undone_by(entries, e->number) == 0) return e->number;
  return 0;
}

// Takes no lock here, so the files can change after it returns; undo_change makes its own plan and
// does not rely on this one.
Status plan_undo(const std::string& dir, int number, UndoPlan& plan) {
  plan = UndoPlan{};
  HistoryEntry entry;
  std::vector<HistoryEntry> entries;
  if (Status s = entry_and_list(dir, number, entry, entries); !s.ok()) return s;
  std::map<std::string, Fd> open;
  // Each file is opened once and kept open until the plan is done, so its length and its pieces
  // come from the same file even when the name is replaced meanwhile.
  auto fd_of = [&](const std::string& name, Status& s) {
    auto it = open.find(name);
    if (it != open.end()) return it->second.fd;
    // O_NONBLOCK keeps a FIFO from holding up the open; fstat then turns away whatever is not a
    // regular file.
    int fd = ::open((dir + "/" + name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0) {
      s = errno == ELOOP ? failure(Error::not_regular, name)
                         : system_failure(Error::cannot_open, name);
    } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      fd = -1;
      s = failure(Error::not_regular, name);
    }
    if (fd >= 0) open[name].fd = fd;
    return fd;
  };
  Reader reader;
  reader.length = [&](const std::string& name, int64_t& length) {
    Status s;
    int fd = fd_of(name, s);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0) length = st.st_size;
    return s;
  };
  reader.read = [&](const std::string& name, int64_t offset, uint8_t* buf, std::size_t n) {
    Status s;
    int fd = fd_of(name, s);
    if (fd < 0) return s;
    if (::pread(fd, buf, n, offset) != static_cast<ssize_t>(n))
      return system_failure(Error::short_read, name);
    return Status{};
  };
  return make_plan(entries, entry, reader, plan);
}

Status undo_change(const std::string& dir, int number, const std::string& program, bool force,
                   UndoPlan& plan, int& new_number) {
  new_number = 0;
  plan = UndoPlan{};
  HistoryEntry entry;
  std::vector<HistoryEntry> entries;
  if (Status s = entry_and_list(dir, number, entry, entries); !s.ok()) return s;
  // The number goes into the new entry as the change it undoes, which undone_by reads later; the
  // key is that of the change undone.
  Transaction t(dir, Change{program, "undo", entry.record.change.key, number});
  std::map<std::string, int> index;
  for (const JournalFile& f : entry.record.files) {
    if (index.count(f.name)) continue;
    int i = 0;
    if (Status s = t.open(f.name, i); !s.ok()) return s;
    index[f.name] = i;
  }
  Reader reader;
  reader.length = [&](const std::string& name, int64_t& length) {
    return t.length(index.at(name), length);
  };
  reader.read = [&](const std::string& name, int64_t offset, uint8_t* buf, std::size_t n) {
    return t.read(index.at(name), offset, buf, n);
  };
  if (Status s = make_plan(entries, entry, reader, plan); !s.ok()) return s;
  // Tested before force is looked at: a change already undone is refused in any case, and the
  // filled plan tells the caller by which entry.
  if (plan.undone_by > 0) return failure(Error::later_change, history_file_name(number));
  if (!plan.conflicts.empty() && !force)
    return failure(Error::later_change, plan.conflicts.front().range.file);
  for (const JournalFile& f : entry.record.files) {
    const int i = index.at(f.name);
    for (const JournalRange& r : f.ranges)
      t.write(i, r.offset, r.old_bytes.data(), r.old_bytes.size());
  }
  // The ranges in plan.lengths carry the old length in offset as well as in length, so offset is a
  // size here, not a position.
  for (const ByteRange& l : plan.lengths) t.set_length(index.at(l.file), l.offset);
  Status s = t.commit();
  new_number = t.history_number();
  return s;
}

Status restore_change(const std::string& dir, int number, const std::string& program,
                      int& new_number) {
  UndoPlan plan;
  return undo_change(dir, number, program, false, plan, new_number);
}

}  // namespace io
