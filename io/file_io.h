// The file handle and whole-record access shared by every reader and writer
// of the programs: error codes, positioned reads and writes that detect short
// transfers, and the hook that reports every write to the caller. (The one
// whole-file reader is read_whole.h.)
//
// Invariants:
//   - write_at returns none only after the bytes were written, flushed and
//     fsynced (sync): the data is then on the disk, whatever happens to the
//     process. Its directory entry is not touched, so no directory fsync is
//     needed for a write into a file that already exists.
//   - write_at and check_in_place never grow a file by themselves: a caller
//     that must rewrite in place checks first and writes only inside it.
//   - read_at never changes a file; a short read is reported, never padded.
//   - The write observer is told only of writes that succeeded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace io {

// Results of every file operation. The programs turn them into their own
// messages (no text is shown from here).
enum class Error {
  none = 0,
  cannot_open,   // the file could not be opened or created
  short_read,    // the file ended before the record did
  seek_failed,   // positioning failed (or the position is out of range)
  write_failed,  // a write (or flush, close, rename) failed
  not_found,     // the key or record asked for is not there
  invalid_data,  // a count, code, offset or name in the data is unusable
  locked,        // another program holds the file's lock (waited two seconds)
  changed,       // the bytes on disk are not the ones the caller expected
  later_change,  // a later change wrote over what this one wrote: undoing it would lose that
  not_regular,   // the path names a folder, a device, a FIFO or (when refused) a link
  too_large,     // the file is larger than its reader allows (or than any the programs make)
  not_durable,   // written and in place, but the folder's fsync failed: a crash may undo it
};

// A short lower-case description ("short read"), for messages and tests.
const char* error_text(Error e);

// Called after every successful write to a data file, with the file's base
// name as the caller passed it (the part after the last '/'), the byte offset
// and the length written. The programs put it into their trace.
using WriteObserver = std::function<void(const std::string& name, long offset, long length)>;
void set_write_observer(WriteObserver observer);
// Tells the observer of a write made without write_at (path's base name).
void report_write(const std::string& path, long offset, long length);

// An owned FILE*: closed when it goes out of scope. The one file handle of
// the programs.
class File {
 public:
  File() = default;
  File(const std::string& path, const char* mode);
  explicit File(FILE* fp) : fp_(fp) {}  // takes over an open stream (or none)
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept : fp_(other.fp_) { other.fp_ = nullptr; }
  File& operator=(File&& other) noexcept;
  explicit operator bool() const { return fp_ != nullptr; }
  FILE* get() const { return fp_; }
  // Closes now; false when the close (its final flush) failed.
  bool close();

 private:
  FILE* fp_ = nullptr;
};

// Reads exactly len bytes at offset. short_read when fewer arrive, in which
// case buf may hold a part of them: callers read into a scratch buffer and
// copy only on Error::none.
Error read_at(FILE* fp, int64_t offset, void* buf, std::size_t len);
// Writes len bytes at offset and hands them to the disk (see sync), then
// reports it to the observer under `name`. A negative or too large offset is
// seek_failed.
Error write_at(FILE* fp, const std::string& name, int64_t offset, const void* buf, std::size_t len);
// Flushes the stream and waits until the system has the bytes on the disk,
// so that an error the disk reports late is seen here; false on failure.
bool sync(FILE* fp);
// The file's length in bytes (positions at the end).
Error file_length(FILE* fp, int64_t& length);
// Whether len bytes at offset lie wholly inside the file, so that writing them
// rewrites and never grows it: none; seek_failed for a negative offset,
// invalid_data when they run past the end (or file_length's error).
Error check_in_place(FILE* fp, int64_t offset, std::size_t len);

}  // namespace io
