#include "io/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <utility>

#include "io/history.h"
#include "io/read_whole.h"
#include "io/replace.h"

namespace io {

namespace {
JournalObserver& observer() {
  static JournalObserver hook;
  return hook;
}

void tell(const std::string& event, const std::string& name, long length = 0) {
  if (observer()) observer()(event, name, length);
}

std::string in_dir(const std::string& dir, const std::string& name) {
  return dir + "/" + name;
}

bool pwrite_all(int fd, const uint8_t* data, std::size_t len, int64_t offset) {
  while (len > 0) {
    ssize_t n = ::pwrite(fd, data, len, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    len -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

// Reads up to len bytes (fewer at the file's end); false on an error.
bool pread_some(int fd, uint8_t* data, std::size_t len, int64_t offset, std::size_t& got) {
  got = 0;
  while (got < len) {
    ssize_t n = ::pread(fd, data + got, len - got, offset + static_cast<int64_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// Opens a data file of dir for writing, never through a link and never
// waiting on a FIFO or a device: -1 with errno set (ELOOP for a link), or
// with errno 0 when it is there but not a regular file.
int open_data_file(const std::string& dir, const std::string& name) {
  int fd = ::open(in_dir(dir, name).c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = 0;
    return -1;
  }
  return fd;
}

int64_t file_size(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

std::string number(int64_t n) {
  return std::to_string(n);
}

// The end of a range's old bytes, its new bytes, and of both, without
// overflow once in_limits() has held.
int64_t old_end(const JournalRange& r) {
  return r.offset + static_cast<int64_t>(r.old_bytes.size());
}
int64_t new_end(const JournalRange& r) {
  return r.offset + std::max<int64_t>(r.new_size, 0);
}

// The first place in [from, to) where a file's bytes before a change and
// after it differ, else to. old and fin hold them from offset a on; the file
// was len bytes long and is now long: a byte only one of the two lengths
// covers differs, a byte past both does not.
int64_t next_change(const uint8_t* old, const uint8_t* fin, int64_t a, int64_t len, int64_t now,
                    int64_t from, int64_t to) {
  const int64_t both = std::min(len, now), either = std::max(len, now);
  int64_t p = from;
  if (const int64_t end = std::min(both, to); p < end) {
    for (; p + 8 <= end; p += 8) {
      uint64_t x, y;
      std::memcpy(&x, old + (p - a), 8);
      std::memcpy(&y, fin + (p - a), 8);
      if (x != y) break;
    }
    while (p < end && old[p - a] == fin[p - a]) ++p;
    if (p < end) return p;
  }
  p = std::max(p, both);
  return p < either && p < to ? p : to;
}

}  // namespace

std::string journal_limits_reason(const JournalRecord& record) {
  for (const JournalFile& f : record.files) {
    if (!plain_file_name(f.name) || !data_file_name(f.name))
      return f.name.empty() ? std::string("it names a file without a name")
                            : "it names " + f.name + ", which is not a data file of the game";
    const bool v2 = record.version >= 2;
    if (f.old_length < 0 || f.old_length > kMaxDataFileLength ||
        (v2 && (f.new_length < 0 || f.new_length > kMaxDataFileLength)))
      return "it gives " + f.name + " a length beyond any game file";
    // A change that cut the file holds every byte it cut among its old
    // bytes: undoing it never grows the file by bytes it does not hold.
    if (v2 && f.old_length > f.new_length) {
      std::vector<std::pair<int64_t, int64_t>> old_parts;
      for (const JournalRange& r : f.ranges)
        if (r.offset >= 0 && r.offset <= kMaxDataFileLength &&
            static_cast<int64_t>(r.old_bytes.size()) <= kMaxDataFileLength - r.offset)
          old_parts.push_back({r.offset, old_end(r)});
      std::sort(old_parts.begin(), old_parts.end());
      int64_t covered = f.new_length;
      for (auto [from, to] : old_parts)
        if (from <= covered) covered = std::max(covered, to);
      if (covered < f.old_length)
        return "it would grow " + f.name + " back by bytes it does not hold";
    }
    for (const JournalRange& r : f.ranges) {
      if (r.offset < 0 || r.offset > kMaxDataFileLength ||
          static_cast<int64_t>(r.old_bytes.size()) > kMaxDataFileLength - r.offset ||
          old_end(r) > f.old_length)
        return "it holds a range of " + f.name + " that no change could make";
      if (!v2) continue;
      if (r.new_size < 0 || r.new_size > kMaxDataFileLength - r.offset ||
          new_end(r) > f.new_length ||
          static_cast<int64_t>(r.new_digests.size()) != piece_count(r.offset, r.new_size))
        return "it holds a range of " + f.name + " that no change could make";
    }
  }
  return "";
}

namespace {
// What a piece of a range holds now.
enum class Held { both, old_bytes, new_bytes, absent, torn, neither };

// Classifies every piece of every range of a version-2 record, file by file
// in the journal's order, reading the files' bytes now (fds[i] for file i,
// lengths[i] its length). False when a file cannot be read.
bool classify(const JournalRecord& record, const std::vector<int>& fds,
              const std::vector<int64_t>& lengths, std::vector<Held>& held,
              std::vector<std::size_t>& owner) {
  std::vector<uint8_t> now;
  for (std::size_t i = 0; i < record.files.size(); ++i) {
    const JournalFile& f = record.files[i];
    const int64_t len = lengths[i];
    for (const JournalRange& r : f.ranges) {
      const int64_t s = r.offset;
      const int64_t size = std::max<int64_t>(static_cast<int64_t>(r.old_bytes.size()), r.new_size);
      std::size_t digest = 0;
      // Read in windows, so that a range's size costs no more than a window.
      constexpr int64_t kWindow = 1 << 16;
      // Windows end on a piece's end, so that no piece spans two.
      for (int64_t w = 0, wsize = 0; w < size; w += wsize) {
        wsize = std::min(kWindow - (s + w) % kDigestBlock, size - w);
        now.resize(static_cast<std::size_t>(wsize));
        std::size_t got = 0;
        if (s + w < len &&
            !pread_some(fds[i], now.data(), static_cast<std::size_t>(wsize), s + w, got))
          return false;
        for_each_piece(s + w, wsize, [&](int64_t at, int64_t n) {
          const int64_t x = s + w + at, y = x + n;  // the piece, in the file
          const int64_t there = std::clamp<int64_t>(std::min<int64_t>(y, len) - x, 0, n);
          const uint8_t* cur = now.data() + at;
          Held h = Held::neither;
          if (there == 0) {
            h = Held::absent;
          } else {
            const bool is_old = x + there <= old_end(r) &&
                                std::memcmp(cur, r.old_bytes.data() + (x - s), there) == 0;
            bool is_new = false;
            if (x < new_end(r)) {
              const int64_t want = std::min(y, new_end(r)) - x;
              is_new = there == want && digest < r.new_digests.size() &&
                       piece_digest(cur, static_cast<std::size_t>(there)) == r.new_digests[digest];
            }
            // A piece that holds neither can only be where a write of new
            // bytes was cut short.
            h = is_old && is_new ? Held::both
                : is_old         ? Held::old_bytes
                : is_new         ? Held::new_bytes
                : x < new_end(r) ? Held::torn
                                 : Held::neither;
          }
          if (x < new_end(r)) ++digest;
          held.push_back(h);
          owner.push_back(i);
        });
      }
    }
  }
  return true;
}

// Why a version-2 journal is not the state our change could have left in
// the open files; "" when it is.
std::string state_reason(const JournalRecord& record, const std::vector<int>& fds,
                         const std::vector<int64_t>& lengths, bool& whole) {
  whole = false;
  for (std::size_t i = 0; i < record.files.size(); ++i) {
    const JournalFile& f = record.files[i];
    int64_t low = std::min(f.old_length, f.new_length);
    int64_t high = std::max(f.old_length, f.new_length);
    for (const JournalRange& r : f.ranges) high = std::max({high, old_end(r), new_end(r)});
    if (lengths[i] < low || lengths[i] > high)
      return f.name + " is " + number(lengths[i]) +
             " bytes long, a length the change could not have left";
  }
  std::vector<Held> held;
  std::vector<std::size_t> owner;
  if (!classify(record, fds, lengths, held, owner)) return "?";
  std::size_t torn = held.size();
  for (std::size_t k = 0; k < held.size(); ++k) {
    if (held[k] == Held::neither)
      return "the bytes of " + record.files[owner[k]].name +
             " were changed since by another program";
    if (held[k] != Held::torn) continue;
    if (torn != held.size())
      return "the bytes of " + record.files[owner[k]].name +
             " were changed since by another program";
    torn = k;
  }
  if (torn == held.size()) {
    // Whole: every file at its new length and every piece it keeps with
    // its new bytes (a piece past a file's new length is cut off).
    whole = std::all_of(held.begin(), held.end(), [](Held h) { return h != Held::old_bytes; });
    for (std::size_t i = 0; i < record.files.size(); ++i)
      whole = whole && lengths[i] == record.files[i].new_length;
    return "";
  }
  for (std::size_t k = 0; k < held.size(); ++k) {
    const bool before_ok =
        held[k] == Held::new_bytes || held[k] == Held::both || held[k] == Held::absent;
    const bool after_ok =
        held[k] == Held::old_bytes || held[k] == Held::both || held[k] == Held::absent;
    if ((k < torn && !before_ok) || (k > torn && !after_ok))
      return "the bytes of " + record.files[owner[torn]].name +
             " were changed since by another program";
  }
  return "";
}

// The earlier version's rule: each file at least as long as its old length,
// or its missing tail among the old bytes.
std::string v1_reason(const JournalRecord& record, const std::vector<int64_t>& lengths) {
  for (std::size_t i = 0; i < record.files.size(); ++i) {
    const JournalFile& f = record.files[i];
    if (lengths[i] >= f.old_length) continue;
    int64_t covered = lengths[i];
    std::vector<const JournalRange*> sorted;
    for (const JournalRange& r : f.ranges) sorted.push_back(&r);
    std::sort(sorted.begin(), sorted.end(),
              [](const JournalRange* a, const JournalRange* b) { return a->offset < b->offset; });
    for (const JournalRange* r : sorted)
      if (r->offset <= covered) covered = std::max(covered, old_end(*r));
    if (covered < f.old_length) return "it holds ranges past the end of " + f.name;
  }
  return "";
}

// Puts every file of record back to its old bytes and length, fsynced.
// False (errno set) on failure.
bool roll_back(const JournalRecord& record, const std::vector<int>& fds) {
  for (std::size_t i = 0; i < record.files.size(); ++i) {
    const JournalFile& f = record.files[i];
    for (const JournalRange& r : f.ranges)
      if (!pwrite_all(fds[i], r.old_bytes.data(), r.old_bytes.size(), r.offset)) return false;
    // fsync: the old bytes must be on the disk before the journal goes.
    if (::ftruncate(fds[i], f.old_length) != 0 || ::fsync(fds[i]) != 0) return false;
  }
  return true;
}

// Opens the history folder of dir without following a link (-1 when it is
// not a plain folder there), making it when make is set.
int open_history(const std::string& dir, bool make) {
  const std::string hist = in_dir(dir, kHistoryDir);
  if (make) ::mkdir(hist.c_str(), 0777);
  return ::open(hist.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// Moves a journal that must not be applied out of the way, never
// overwriting anything and never into a folder outside dir.
std::string set_aside(const std::string& dir, const std::string& journal) {
  int hist = open_history(dir, true);
  if (hist >= 0) {
    for (int n = 1; n < 1000; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "ASIDE%03d.JNL", n);
      if (::renameat2(AT_FDCWD, journal.c_str(), hist, name, RENAME_NOREPLACE) == 0) {
        // fsync both folders: the journal must not come back.
        ::fsync(hist);
        ::close(hist);
        sync_directory(dir);
        return std::string(kHistoryDir) + "/" + name;
      }
      if (errno != EEXIST) break;
    }
    ::close(hist);
  }
  const std::string to = "ZYRSAVE.BAD";
  if (::renameat2(AT_FDCWD, journal.c_str(), AT_FDCWD, in_dir(dir, to).c_str(), RENAME_NOREPLACE) !=
      0)
    return "";
  sync_directory(dir);
  return to;
}

std::string joined_names(const JournalRecord& record) {
  std::string names;
  for (std::size_t i = 0; i < record.files.size(); ++i) {
    if (i > 0) names += i + 1 == record.files.size() ? " and " : ", ";
    names += record.files[i].name;
  }
  return names;
}

struct Fds {
  std::vector<int> fds;
  ~Fds() {
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  }
};

Status set_journal_aside(const std::string& dir, const std::string& why, Recovery& found) {
  found.aside_name = set_aside(dir, in_dir(dir, kJournalName));
  if (found.aside_name.empty()) return system_failure(Error::write_failed, kJournalName);
  found.outcome = Recovery::Outcome::set_aside;
  found.why = why;
  tell("set-aside", found.aside_name);
  return {};
}

// Keeps a committed journal as the history's next entry (number; 0 when the
// history cannot hold it, and the journal is removed instead). False when it
// could be neither kept nor removed.
bool retire(const std::string& dir, const std::string& journal, int& number) {
  if (keep_in_history(dir, journal, number).ok()) return true;
  number = 0;
  return ::unlink(journal.c_str()) == 0;
}

// Rolls back what is found at journal in dir, whose lock the caller holds.
Status recover_locked(const std::string& dir, Recovery& found) {
  found = Recovery{};
  const std::string journal = in_dir(dir, kJournalName);
  std::vector<uint8_t> bytes;
  Status read = read_own_file(journal, kMaxJournalSize, bytes);
  if (read.error == Error::not_found) return {};
  if (read.error == Error::not_regular)
    return set_journal_aside(dir, "it is not a regular file", found);
  if (read.error == Error::too_large)
    return set_journal_aside(dir, "it is larger than any change makes", found);
  if (!read.ok()) return read;
  JournalRecord record;
  if (!decode_journal(bytes, record)) {
    // Cut before it was whole: no data byte was changed after it.
    if (::unlink(journal.c_str()) != 0) return system_failure(Error::write_failed, kJournalName);
    sync_directory(dir);
    found.outcome = Recovery::Outcome::removed;
    tell("removed", kJournalName);
    return {};
  }
  if (std::string why = journal_limits_reason(record); !why.empty())
    return set_journal_aside(dir, why, found);

  Fds open;
  std::vector<int64_t> lengths;
  for (const JournalFile& f : record.files) {
    int fd = open_data_file(dir, f.name);
    if (fd < 0) {
      if (errno != 0 && errno != ENOENT && errno != ELOOP && errno != EISDIR)
        return system_failure(Error::cannot_open, f.name);
      return set_journal_aside(dir,
                               "it names " + f.name +
                                   ", which is not a file of the game "
                                   "directory",
                               found);
    }
    open.fds.push_back(fd);
    if (Status s = Lock::take_fd(fd, f.name, Lock::Kind::exclusive); !s.ok()) return s;
    lengths.push_back(file_size(fd));
  }
  bool whole = false;
  std::string why = record.version >= 2 ? state_reason(record, open.fds, lengths, whole)
                                        : v1_reason(record, lengths);
  if (why == "?") return system_failure(Error::short_read, joined_names(record));
  if (!why.empty()) return set_journal_aside(dir, why, found);
  if (whole) {
    // Every new byte is on the disk: the change was committed (or cut
    // after its last write), and is kept. Its journal becomes the history
    // entry it was to be, or goes where the history cannot hold it.
    int number = 0;
    if (!retire(dir, journal, number)) return system_failure(Error::write_failed, kJournalName);
    found.outcome = Recovery::Outcome::completed;
    found.record = std::move(record);
    tell("completed",
         number > 0 ? std::string(kHistoryDir) + "/" + history_file_name(number) : kJournalName);
    return {};
  }
  if (!roll_back(record, open.fds))
    return system_failure(Error::write_failed, joined_names(record));
  if (::unlink(journal.c_str()) != 0) return system_failure(Error::write_failed, kJournalName);
  sync_directory(dir);
  found.outcome = Recovery::Outcome::rolled_back;
  found.record = std::move(record);
  tell("rollback", kJournalName);
  return {};
}
}  // namespace

void set_journal_observer(JournalObserver hook) {
  observer() = std::move(hook);
}

bool plain_file_name(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c == '/' || c < 0x20 || c == 0x7f) return false;
  return true;
}

Status read_own_file(const std::string& path, int64_t max, std::vector<uint8_t>& bytes) {
  Status s = read_whole(path, static_cast<std::size_t>(max), bytes, Links::refuse);
  if (s.error == Error::cannot_open && s.err == ENOENT) return failure(Error::not_found, s.file);
  // A link or a socket in its place: not a file of ours.
  if (s.error == Error::cannot_open && (s.err == ELOOP || s.err == ENXIO))
    return failure(Error::not_regular, s.file);
  return s;
}

Status recover(const std::string& dir, Recovery& found) {
  found = Recovery{};
  Lock lock;
  Status s = Lock::take(dir, Lock::Kind::exclusive, lock);
  // Held: another program is in its transaction, and its journal is live.
  if (s.error == Error::locked) return {};
  if (!s.ok()) return s;
  return recover_locked(dir, found);
}

std::string recovery_text(const Recovery& found) {
  switch (found.outcome) {
    case Recovery::Outcome::rolled_back: {
      const Change& c = found.record.change;
      std::string what = c.key.empty() ? c.command : c.command + " of " + c.key;
      if (what.empty()) what = "change";
      const std::string names = joined_names(found.record);
      return "An interrupted " + what + (names.empty() ? "" : " to " + names) + " was undone.";
    }
    case Recovery::Outcome::set_aside:
      return std::string(kJournalName) + " was not applied: " + found.why +
             ". It was set aside as " + found.aside_name + ".";
    case Recovery::Outcome::none:
    case Recovery::Outcome::completed:
    case Recovery::Outcome::removed:
      break;
  }
  return "";
}

Transaction::Transaction(std::string dir, Change change)
    : dir_(std::move(dir)), change_(std::move(change)) {}

Transaction::~Transaction() {
  abort();
}

void Transaction::hold_signals() {
  if (blocked_) return;
  sigset_t hold;
  sigemptyset(&hold);
  sigaddset(&hold, SIGTERM);
  sigaddset(&hold, SIGHUP);
  sigaddset(&hold, SIGINT);
  ::sigprocmask(SIG_BLOCK, &hold, &old_mask_);
  blocked_ = true;
}

void Transaction::finish() {
  for (OpenFile& f : files_)
    if (f.fp) std::fclose(f.fp);
  files_.clear();
  dir_lock_.release();
  if (blocked_) {
    blocked_ = false;
    ::sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
  }
}

void Transaction::abort() {
  finish();
}

Status Transaction::begin(const std::string& name) {
  Status s = Lock::take(dir_, Lock::Kind::exclusive, dir_lock_);
  // The directory's lock stands for another program's transaction: the
  // file it keeps this one from is the one named.
  if (s.error == Error::locked) s.file = name;
  if (!s.ok()) {
    finish();
    return s;
  }
  s = recover_locked(dir_, recovered_);
  if (!s.ok()) finish();
  return s;
}

Status Transaction::open(const std::string& name, int& index) {
  if (!plain_file_name(name) || !data_file_name(name)) return failure(Error::invalid_data, name);
  if (!dir_lock_.held()) {
    if (Status s = begin(name); !s.ok()) return s;
  }
  int fd = open_data_file(dir_, name);
  if (fd < 0)
    return errno != 0 ? system_failure(Error::cannot_open, name)
                      : failure(Error::cannot_open, name);
  // Back to blocking writes now that it is known to be a regular file.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (Status s = Lock::take_fd(fd, name, Lock::Kind::exclusive); !s.ok()) {
    ::close(fd);
    return s;
  }
  FILE* fp = ::fdopen(fd, "r+b");
  if (!fp) {
    Status s = system_failure(Error::cannot_open, name);
    ::close(fd);
    return s;
  }
  std::setvbuf(fp, nullptr, _IONBF, 0);
  files_.push_back(OpenFile{name, fp, {}});
  index = static_cast<int>(files_.size()) - 1;
  return {};
}

Status Transaction::length(int index, int64_t& length) {
  struct stat st {};
  if (::fstat(fileno(files_.at(index).fp), &st) != 0)
    return system_failure(Error::seek_failed, files_[index].name);
  length = st.st_size;
  return {};
}

Status Transaction::read(int index, int64_t offset, void* buf, std::size_t len) {
  OpenFile& f = files_.at(index);
  if (offset < 0) return failure(Error::seek_failed, f.name);
  Error e = read_at(f.fp, offset, buf, len);
  if (e == Error::none) return {};
  return std::ferror(f.fp) ? system_failure(e, f.name) : failure(e, f.name);
}

void Transaction::write(int index, int64_t offset, const void* buf, std::size_t len) {
  const auto* p = static_cast<const uint8_t*>(buf);
  files_.at(index).ops.push_back(Op{offset, std::vector<uint8_t>(p, p + len), false});
}

void Transaction::set_length(int index, int64_t length) {
  files_.at(index).ops.push_back(Op{length, {}, true});
}

// The journal of the planned ops: per file the runs of bytes whose final
// value differs from what is there now (runs closer than kJoin are one).
Status Transaction::plan(JournalRecord& record) {
  constexpr int64_t kJoin = 16;
  record.time = static_cast<int64_t>(std::time(nullptr));
  record.change = change_;
  record.version = 2;
  for (OpenFile& f : files_) {
    JournalFile jf;
    jf.name = f.name;
    const int fd = fileno(f.fp);
    int64_t len = 0;
    if (Status s = length(static_cast<int>(&f - files_.data()), len); !s.ok()) return s;
    jf.old_length = len;
    // The stretches the ops touch, and the final length.
    std::vector<std::pair<int64_t, int64_t>> spans;
    int64_t now = len;
    for (const Op& op : f.ops) {
      if (op.offset < 0 || op.offset > kMaxDataFileLength ||
          static_cast<int64_t>(op.bytes.size()) > kMaxDataFileLength - op.offset)
        return failure(Error::seek_failed, f.name);
      if (op.truncate) {
        if (op.offset < now) spans.push_back({op.offset, now});
        now = op.offset;
      } else if (!op.bytes.empty()) {
        const int64_t end = op.offset + static_cast<int64_t>(op.bytes.size());
        spans.push_back({std::min(op.offset, now), end});  // a gap it leaves is new bytes too
        now = std::max(now, end);
      }
    }
    jf.new_length = now;
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int64_t, int64_t>> merged;
    for (auto s : spans) {
      if (!merged.empty() && s.first <= merged.back().second)
        merged.back().second = std::max(merged.back().second, s.second);
      else
        merged.push_back(s);
    }
    for (const auto& span : merged) {
      const int64_t a = span.first, b = span.second;
      // The old bytes and the final ones over [a, b).
      const std::size_t n = static_cast<std::size_t>(b - a);
      std::vector<uint8_t> old(n, 0), fin;
      std::size_t got = 0;
      if (a < len &&
          !pread_some(fd, old.data(), static_cast<std::size_t>(std::min(b, len) - a), a, got))
        return system_failure(Error::short_read, f.name);
      fin = old;
      for (const Op& op : f.ops) {
        const int64_t from = std::max(a, op.offset);
        if (op.truncate) {
          if (from < b) std::memset(fin.data() + (from - a), 0, static_cast<std::size_t>(b - from));
          continue;
        }
        const int64_t end = std::min(b, op.offset + static_cast<int64_t>(op.bytes.size()));
        if (from < end)
          std::memcpy(fin.data() + (from - a), op.bytes.data() + (from - op.offset),
                      static_cast<std::size_t>(end - from));
      }
      // Runs of changed bytes, those less than kJoin + 1 apart taken as one.
      auto change_in = [&](int64_t from, int64_t to) {
        return next_change(old.data(), fin.data(), a, len, now, from, to);
      };
      for (int64_t p = change_in(a, b); p < b;) {
        int64_t last = p;
        for (;;) {
          const int64_t limit = std::min(b, last + kJoin + 1);
          const int64_t q = change_in(last + 1, limit);
          if (q >= limit) break;
          last = q;
        }
        const int64_t e = last + 1;
        JournalRange r;
        r.offset = p;
        if (p < len)
          r.old_bytes.assign(old.begin() + (p - a), old.begin() + (std::min(e, len) - a));
        r.new_size = std::max<int64_t>(0, std::min(e, now) - p);
        r.new_digests =
            piece_digests(p, fin.data() + (p - a), static_cast<std::size_t>(r.new_size));
        jf.ranges.push_back(std::move(r));
        p = change_in(e, b);
      }
    }
    record.files.push_back(std::move(jf));
  }
  return {};
}

Status Transaction::write_journal(const std::vector<uint8_t>& bytes) {
  const std::string path = in_dir(dir_, kJournalName);
  if (static_cast<int64_t>(bytes.size()) > kMaxJournalSize)
    return failure(Error::too_large, kJournalName);
  int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return system_failure(Error::cannot_open, kJournalName);
  FILE* fp = ::fdopen(fd, "wb");
  if (!fp) {
    Status s = system_failure(Error::cannot_open, kJournalName);
    ::close(fd);
    ::unlink(path.c_str());
    return s;
  }
  // fsync 1 (fdatasync): the journal's bytes on the disk before any data
  // byte changes.
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size() &&
            std::fflush(fp) == 0 && ::fdatasync(fd) == 0;
  Status s = ok ? Status{} : system_failure(Error::write_failed, kJournalName);
  if (std::fclose(fp) != 0 && ok) s = system_failure(Error::write_failed, kJournalName);
  // fsync 2: the journal's name, so that a crash from here on finds it.
  // The directory's lock holds it open.
  if (s.ok() && ::fsync(dir_lock_.fd()) != 0) s = system_failure(Error::write_failed, kJournalName);
  if (!s.ok()) {
    ::unlink(path.c_str());
    return s;
  }
  tell("write", kJournalName, static_cast<long>(bytes.size()));
  return s;
}

Status Transaction::apply() {
  for (OpenFile& f : files_) {
    for (const Op& op : f.ops) {
      if (op.truncate) {
        if (::ftruncate(fileno(f.fp), op.offset) != 0)
          return system_failure(Error::write_failed, f.name);
        continue;
      }
      if (op.offset < 0 || std::fseek(f.fp, static_cast<long>(op.offset), SEEK_SET) != 0)
        return system_failure(Error::seek_failed, f.name);
      // An op with no bytes passes no buffer: fwrite must not get a null one.
      if ((!op.bytes.empty() &&
           std::fwrite(op.bytes.data(), 1, op.bytes.size(), f.fp) != op.bytes.size()) ||
          std::fflush(f.fp) != 0)
        return system_failure(Error::write_failed, f.name);
      report_write(f.name, static_cast<long>(op.offset), static_cast<long>(op.bytes.size()));
    }
  }
  // fsync 3 (fdatasync): the commit. Once every new byte is on the disk, a
  // crash leaves a change that the next start keeps.
  for (OpenFile& f : files_)
    if (!f.ops.empty() && ::fdatasync(fileno(f.fp)) != 0)
      return system_failure(Error::write_failed, f.name);
  return {};
}

bool Transaction::undo(const JournalRecord& record) {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    const int fd = fileno(files_[i].fp);
    const JournalFile& f = record.files[i];
    for (const JournalRange& r : f.ranges)
      if (!pwrite_all(fd, r.old_bytes.data(), r.old_bytes.size(), r.offset)) return false;
    if (::ftruncate(fd, f.old_length) != 0 || ::fsync(fd) != 0) return false;
  }
  return true;
}

Status Transaction::commit() {
  if (!dir_lock_.held()) return failure(Error::cannot_open, "");
  JournalRecord record;
  if (Status s = plan(record); !s.ok()) {
    finish();
    return s;
  }
  hold_signals();
  if (Status s = write_journal(encode_journal(record)); !s.ok()) {
    finish();
    return s;
  }
  const std::string journal = in_dir(dir_, kJournalName);
  Status s = apply();
  if (!s.ok()) {
    // Undone at once from the same old bytes; should that fail too, the
    // journal stays and the next start rolls it back.
    if (undo(record) && ::unlink(journal.c_str()) == 0) {
      sync_directory(dir_);
      tell("rollback", kJournalName);
    }
    finish();
    return s;
  }
  // The journal becomes the history entry, with no fsync of its own: a
  // crash that brings it back finds every new byte in place.
  retire(dir_, journal, history_number_);
  tell("commit", history_number_ > 0
                     ? std::string(kHistoryDir) + "/" + history_file_name(history_number_)
                     : kJournalName);
  finish();
  return {};
}

}  // namespace io
