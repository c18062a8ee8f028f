#include "io/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

#include "io/history.h"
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

// Reads a whole small file; false when it cannot be opened (errno says why).
bool read_all(const std::string& path, std::vector<uint8_t>& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bytes.clear();
  uint8_t chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  return true;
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

bool pread_all(int fd, uint8_t* data, std::size_t len, int64_t offset) {
  while (len > 0) {
    ssize_t n = ::pread(fd, data, len, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    len -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

int open_data_file(const std::string& dir, const std::string& name) {
  return ::open(in_dir(dir, name).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
}

// Why a journal must not be applied in dir; "" when it may be.
std::string unfit_reason(const std::string& dir, const JournalRecord& record) {
  for (const JournalFile& f : record.files) {
    if (!plain_file_name(f.name)) return "it names a file outside the game directory";
    struct stat st {};
    if (::lstat(in_dir(dir, f.name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return "it names " + f.name + ", which is not a file of the game directory";
    if (f.old_length < 0 || st.st_size < f.old_length)
      return "it holds ranges past the end of " + f.name;
    for (const JournalRange& r : f.ranges)
      if (r.offset < 0 || r.offset + static_cast<int64_t>(r.old_bytes.size()) > f.old_length)
        return "it holds ranges past the end of " + f.name;
  }
  return "";
}

// Puts every file of record back to its old bytes and length under an
// exclusive lock, fsynced. False (errno set, bad names file) on failure.
bool roll_back(const std::string& dir, const JournalRecord& record, std::string& bad) {
  for (const JournalFile& f : record.files) {
    bad = f.name;
    int fd = open_data_file(dir, f.name);
    if (fd < 0) return false;
    bool ok = Lock::take_fd(fd, f.name, Lock::Kind::exclusive).ok();
    for (const JournalRange& r : f.ranges)
      ok = ok && pwrite_all(fd, r.old_bytes.data(), r.old_bytes.size(), r.offset);
    ok = ok && ::ftruncate(fd, f.old_length) == 0 && ::fsync(fd) == 0;
    int saved = errno;
    ::close(fd);
    errno = saved;
    if (!ok) return false;
  }
  bad.clear();
  return true;
}

// Moves a journal that must not be applied out of the way.
std::string set_aside(const std::string& dir, const std::string& journal) {
  const std::string hist = in_dir(dir, kHistoryDir);
  ::mkdir(hist.c_str(), 0777);
  for (int n = 1; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "ASIDE%03d.JNL", n);
    const std::string to = std::string(kHistoryDir) + "/" + name;
    struct stat st {};
    if (::lstat(in_dir(dir, to).c_str(), &st) == 0) continue;
    if (::rename(journal.c_str(), in_dir(dir, to).c_str()) == 0) {
      sync_directory(hist);
      sync_directory(dir);
      return to;
    }
    break;
  }
  const std::string to = "ZYRSAVE.BAD";
  if (::rename(journal.c_str(), in_dir(dir, to).c_str()) != 0) return "";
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

// Rolls back what is found at journal in dir, whose lock the caller holds.
Status recover_locked(const std::string& dir, Recovery& found) {
  found = Recovery{};
  const std::string journal = in_dir(dir, kJournalName);
  std::vector<uint8_t> bytes;
  if (!read_all(journal, bytes)) {
    if (errno == ENOENT) return {};
    return system_failure(Error::cannot_open, kJournalName);
  }
  JournalRecord record;
  if (!decode_journal(bytes, record)) {
    // Cut before it was whole: no data byte was changed after it.
    if (::unlink(journal.c_str()) != 0) return system_failure(Error::write_failed, kJournalName);
    sync_directory(dir);
    found.outcome = Recovery::Outcome::removed;
    tell("removed", kJournalName);
    return {};
  }
  if (std::string why = unfit_reason(dir, record); !why.empty()) {
    found.aside_name = set_aside(dir, journal);
    if (found.aside_name.empty()) return system_failure(Error::write_failed, kJournalName);
    found.outcome = Recovery::Outcome::set_aside;
    found.why = why;
    tell("set-aside", found.aside_name);
    return {};
  }
  std::string bad;
  if (!roll_back(dir, record, bad)) return system_failure(Error::write_failed, bad);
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
      return "An interrupted " + what + " to " + joined_names(found.record) + " was undone.";
    }
    case Recovery::Outcome::set_aside:
      return std::string(kJournalName) + " was not applied: " + found.why +
             ". It was set aside as " + found.aside_name + ".";
    case Recovery::Outcome::none:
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
  sigset_t hold;
  sigemptyset(&hold);
  sigaddset(&hold, SIGTERM);
  sigaddset(&hold, SIGHUP);
  sigaddset(&hold, SIGINT);
  ::sigprocmask(SIG_BLOCK, &hold, &old_mask_);
  blocked_ = true;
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
  if (!plain_file_name(name)) return failure(Error::invalid_data, name);
  if (!dir_lock_.held()) {
    if (Status s = begin(name); !s.ok()) return s;
  }
  int fd = open_data_file(dir_, name);
  if (fd < 0) return system_failure(Error::cannot_open, name);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return failure(Error::cannot_open, name);
  }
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

Status Transaction::write_journal(const std::vector<uint8_t>& bytes) {
  const std::string path = in_dir(dir_, kJournalName);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return system_failure(Error::cannot_open, kJournalName);
  FILE* fp = ::fdopen(fd, "wb");
  if (!fp) {
    Status s = system_failure(Error::cannot_open, kJournalName);
    ::close(fd);
    ::unlink(path.c_str());
    return s;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size() &&
            std::fflush(fp) == 0 && ::fsync(fd) == 0;
  Status s = ok ? Status{} : system_failure(Error::write_failed, kJournalName);
  if (std::fclose(fp) != 0 && ok) s = system_failure(Error::write_failed, kJournalName);
  if (s.ok() && !sync_directory(dir_)) s = system_failure(Error::write_failed, kJournalName);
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
      if (std::fwrite(op.bytes.data(), 1, op.bytes.size(), f.fp) != op.bytes.size() ||
          std::fflush(f.fp) != 0)
        return system_failure(Error::write_failed, f.name);
      report_write(f.name, static_cast<long>(op.offset), static_cast<long>(op.bytes.size()));
    }
  }
  for (OpenFile& f : files_)
    if (!f.ops.empty() && ::fsync(fileno(f.fp)) != 0)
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
  record.time = static_cast<int64_t>(std::time(nullptr));
  record.change = change_;
  for (OpenFile& f : files_) {
    JournalFile jf;
    jf.name = f.name;
    int64_t len = 0;
    if (Status s = length(static_cast<int>(&f - files_.data()), len); !s.ok()) {
      finish();
      return s;
    }
    jf.old_length = len;
    for (const Op& op : f.ops) {
      const int64_t from = op.offset;
      const int64_t to = op.truncate ? len : op.offset + static_cast<int64_t>(op.bytes.size());
      if (from < 0 || from >= len || to <= from) continue;
      JournalRange r;
      r.offset = from;
      r.old_bytes.resize(static_cast<std::size_t>(std::min(to, len) - from));
      if (!pread_all(fileno(f.fp), r.old_bytes.data(), r.old_bytes.size(), from)) {
        Status s = system_failure(Error::short_read, f.name);
        finish();
        return s;
      }
      jf.ranges.push_back(std::move(r));
    }
    record.files.push_back(std::move(jf));
  }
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
  if (!keep_in_history(dir_, journal, history_number_).ok()) {
    // Not kept: retiring it is still the commit.
    history_number_ = 0;
    ::unlink(journal.c_str());
    sync_directory(dir_);
  }
  tell("commit", history_number_ > 0
                     ? std::string(kHistoryDir) + "/" + history_file_name(history_number_)
                     : kJournalName);
  finish();
  return {};
}

}  // namespace io
