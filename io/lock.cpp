/*
 * Takes flock locks by polling: a non-blocking attempt is repeated until it succeeds, fails for
 * another reason or the deadline passes. take opens the path itself and hands the descriptor to
 * the Lock, whose release closes it and so ends the lock; take_fd leaves the descriptor with its
 * caller.
 */
#include "io/lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace io {

namespace {
std::string base_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

long now_ms() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}
}  // namespace

Lock::Lock(Lock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Lock& Lock::operator=(Lock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void Lock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Status Lock::take_fd(int fd, const std::string& name, Kind kind, int wait_ms) {
  const int op = (kind == Kind::shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  // The clock is monotonic, so setting the system time neither shortens nor stretches the wait.
  const long until = now_ms() + wait_ms;
  for (;;) {
    if (::flock(fd, op) == 0) return {};
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return system_failure(Error::cannot_open, name);
    // Tested after an attempt, so a wait_ms of 0 still tries once.
    if (now_ms() >= until) return failure(Error::locked, name);
    timespec pause{0, 20 * 1000000L};
    ::nanosleep(&pause, nullptr);
  }
}

Status Lock::take(const std::string& path, Kind kind, Lock& out, int wait_ms) {
  // Done first, since a lock still held by out on the same file would conflict with the new
  // descriptor.
  out.release();
  // mended: opened without blocking, and only a file or a folder is locked:
  // a FIFO in a data file's place would otherwise hold the open until some
  // other program wrote to it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return system_failure(Error::cannot_open, base_of(path));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
    ::close(fd);
    return failure(Error::not_regular, base_of(path));
  }
  Status s = take_fd(fd, base_of(path), kind, wait_ms);
  if (!s.ok()) {
    ::close(fd);
    return s;
  }
  // out owns the descriptor only from here; the failures above close it themselves.
  out.fd_ = fd;
  return s;
}

}  // namespace io
