// The result of a file operation as an error value that says which file and
// why, so that a caller can put it into a box instead of ending the program.
//
// Invariants: a Status is a plain value; making one does no I/O and says
// nothing of durability (that is the reporting call's promise). err is set
// only from the errno of the call that failed, never guessed.
#pragma once
#include <string>

#include "io/file_io.h"

namespace io {

struct Status {
  Error error = Error::none;
  std::string file;  // the base name of the file concerned ("" when none)
  int err = 0;       // the system's errno when a system call failed, else 0

  bool ok() const { return error == Error::none; }
  // The reason in the system's words: strerror(err) when a call failed,
  // else error_text(error) with a capital first letter.
  std::string reason() const;
};

// A failure of a system call on file, from errno as it is now.
Status system_failure(Error error, const std::string& file);
// A failure that no system call reported.
Status failure(Error error, const std::string& file);

}  // namespace io
