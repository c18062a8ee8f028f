#include "io/replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

namespace io {

namespace {
// How long a temporary must have been left alone before start-up takes it
// for a crashed run's.
constexpr std::time_t kStaleSeconds = 60;

std::string base_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string dir_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether name is one of our temporaries: anything, the marker, six more.
bool is_temporary(const char* name) {
  const char* at = std::strstr(name, kTempMarker);
  if (!at || at == name) return false;
  // The last marker in the name decides.
  for (const char* next; (next = std::strstr(at + 1, kTempMarker));) at = next;
  return std::strlen(at + std::strlen(kTempMarker)) == 6;
}
}  // namespace

bool sync_directory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

ReplaceFile::ReplaceFile(const std::string& target) : target_(target) {
  temp_ = target + kTempMarker + "XXXXXX";
  int fd = ::mkostemp(temp_.data(), O_CLOEXEC);
  if (fd < 0) {
    status_ = system_failure(Error::cannot_open, base_of(target_));
    return;
  }
  // Locked until renamed, so that a start-up elsewhere keeps it.
  ::flock(fd, LOCK_EX | LOCK_NB);
  hold_fd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  // mkstemp makes the file private; give it what creating the target would.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  fp_ = ::fdopen(fd, "wb");
  if (!fp_) {
    status_ = system_failure(Error::cannot_open, base_of(target_));
    ::close(fd);
    ::unlink(temp_.c_str());
  }
}

ReplaceFile::~ReplaceFile() {
  discard();
}

void ReplaceFile::release_hold() {
  if (hold_fd_ >= 0) ::close(hold_fd_);
  hold_fd_ = -1;
}

void ReplaceFile::discard() {
  if (fp_) {
    std::fclose(fp_);
    fp_ = nullptr;
    ::unlink(temp_.c_str());
  }
  release_hold();
}

Status ReplaceFile::commit() {
  if (!fp_) return status_;
  const std::string name = base_of(target_);
  if (std::fflush(fp_) != 0 || ::fsync(fileno(fp_)) != 0) {
    status_ = system_failure(Error::write_failed, name);
    discard();
    return status_;
  }
  FILE* fp = std::exchange(fp_, nullptr);
  if (std::fclose(fp) != 0 || std::rename(temp_.c_str(), target_.c_str()) != 0) {
    status_ = system_failure(Error::write_failed, name);
    ::unlink(temp_.c_str());
    release_hold();
    return status_;
  }
  release_hold();
  // The new file is in place; only its rename may not last a crash yet.
  if (!sync_directory(dir_of(target_))) status_ = system_failure(Error::not_durable, name);
  return status_;
}

int remove_stale_temporaries(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return 0;
  int removed = 0;
  while (dirent* e = ::readdir(d)) {
    if (!is_temporary(e->d_name)) continue;
    int fd = ::openat(dirfd(d), e->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    // A temporary made a moment ago may not be locked by its writer yet:
    // only one left alone for a while, and unlocked, is a crashed run's.
    struct stat st {};
    bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                 std::time(nullptr) - st.st_mtime >= kStaleSeconds &&
                 ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (stale && ::unlinkat(dirfd(d), e->d_name, 0) == 0) ++removed;
    ::close(fd);
  }
  ::closedir(d);
  if (removed > 0) sync_directory(dir);
  return removed;
}

}  // namespace io
