// Whole-file replacement: the new file is written under a unique temporary
// name beside its target, handed to the disk and renamed over the target
// only when complete, so a failed or interrupted write leaves any earlier
// file as it was and a reader sees either the old file or the new one.
//
// The temporary is made with O_EXCL (mkstemp), so nothing is ever written
// through a file or link that was already there; the rename replaces a
// symlink at the target by the new file instead of following it.
//
// Invariants (what is durable when):
//   - commit fsyncs the temporary before the rename: once the new name can
//     be seen, its bytes are on the disk, so a crash never shows a target
//     that is empty or cut short.
//   - commit then fsyncs the directory: only after that is the rename itself
//     durable; before it, a crash may bring back the old file (never a mix).
//     A failure there is reported, although the new file is in place.
//   - A temporary is locked (flock) from its creation to its rename, and
//     remove_stale_temporaries takes only one that is unlocked and a minute
//     old, so it never removes another run's file in the making.
#pragma once
#include <cstdio>
#include <string>

#include "io/status.h"

namespace io {

// Temporaries are named target + kTempMarker + six characters of mkstemp.
inline constexpr const char* kTempMarker = ".~zyr";

class ReplaceFile {
 public:
  explicit ReplaceFile(const std::string& target);
  ~ReplaceFile();
  ReplaceFile(const ReplaceFile&) = delete;
  ReplaceFile& operator=(const ReplaceFile&) = delete;

  // False when the temporary could not be created (status() says why).
  explicit operator bool() const { return fp_ != nullptr; }
  FILE* get() const { return fp_; }
  // Flushes and fsyncs the temporary, closes it, renames it over the target
  // and fsyncs the directory. On failure the temporary is removed and the
  // target left as it was (the returned status names the target), except
  // Error::not_durable: the new file has replaced the target, but the
  // directory's fsync failed, so a crash may still bring the old one back.
  Status commit();
  // Closes and removes the temporary (the destructor does it too).
  void discard();
  const Status& status() const { return status_; }
  const std::string& temp_path() const { return temp_; }

 private:
  void release_hold();

  std::string target_, temp_;
  FILE* fp_ = nullptr;
  int hold_fd_ = -1;  // keeps the temporary's lock from creation to rename
  Status status_;
};

// Removes the temporaries of our own pattern that a crashed run left in dir
// (a temporary another run is still writing is locked, or was made less than
// a minute ago and perhaps not locked yet, and is kept).
// Returns how many were removed.
int remove_stale_temporaries(const std::string& dir);

// fsyncs a directory, so that a name made, renamed or removed in it lasts.
bool sync_directory(const std::string& dir);

}  // namespace io
