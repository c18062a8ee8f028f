// Advisory locks between the programs that share a game directory: a writer
// holds an exclusive lock for its whole transaction, a reader a shared one
// while it reads, so that nobody reads a half-written record.
//
// The locks are flock(2) locks on the file itself: they belong to the open
// file, not to the process, so two handles of one process conflict like two
// programs do; a lock ends when its handle closes (a crash included).
//
// Invariants: a lock makes nothing durable and writes nothing; it only
// orders the programs. A held lock is never taken over: take waits at most
// kLockWaitMs and then reports Error::locked naming the file.
#pragma once
#include <string>

#include "io/status.h"

namespace io {

// How long a lock held by another program is waited for.
constexpr int kLockWaitMs = 2000;

class Lock {
 public:
  enum class Kind { shared, exclusive };

  Lock() = default;
  ~Lock() { release(); }
  Lock(Lock&& other) noexcept;
  Lock& operator=(Lock&& other) noexcept;
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  // Opens path read-only (a directory too) and locks it, waiting up to
  // wait_ms for a lock another handle holds: Error::locked when it stays
  // held, cannot_open when the file cannot be opened.
  static Status take(const std::string& path, Kind kind, Lock& out, int wait_ms = kLockWaitMs);
  // Locks a descriptor the caller opened and keeps owning.
  static Status take_fd(int fd, const std::string& name, Kind kind, int wait_ms = kLockWaitMs);

  bool held() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  void release();

 private:
  int fd_ = -1;
};

}  // namespace io
