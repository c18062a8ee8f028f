/*
 * Positioned access to stdio files, with failures reported as Error values. read_at and write_at
 * both seek from the start of the file first, so they do not depend on where an earlier call left
 * the stream. A write goes through fwrite, then sync, and only then to the one process-wide
 * observer.
 */
#include "io/file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <utility>

namespace io {

namespace {
WriteObserver& observer() {
  // Made on first use, so it can be set during static initialisation too; no lock guards later
  // changes.
  static WriteObserver hook;
  return hook;
}

// The base name of a path: the part after its last '/'.
std::string base_name(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

const char* error_text(Error e) {
  switch (e) {
    case Error::none:
      return "no error";
    case Error::cannot_open:
      return "cannot open";
    case Error::short_read:
      return "short read";
    case Error::seek_failed:
      return "seek failed";
    case Error::write_failed:
      return "write failed";
    case Error::not_found:
      return "not found";
    case Error::invalid_data:
      return "invalid data";
    case Error::locked:
      return "in use by another program";
    case Error::changed:
      return "changed by another program";
    case Error::later_change:
      return "changed again by a later change; undo that change first";
    case Error::not_regular:
      return "not a regular file";
    case Error::too_large:
      return "too large";
    case Error::not_durable:
      return "written, but not yet safe on the disk";
  }
  return "unknown error";
}

void set_write_observer(WriteObserver hook) {
  observer() = std::move(hook);
}

void report_write(const std::string& path, long offset, long length) {
  if (observer()) observer()(base_name(path), offset, length);
}

File::File(const std::string& path, const char* mode) : fp_(std::fopen(path.c_str(), mode)) {}

File::~File() {
  close();
}

// Closes the stream held so far before taking the other one; the self test keeps a move onto
// itself from closing it.
File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    fp_ = other.fp_;
    other.fp_ = nullptr;
  }
  return *this;
}

bool File::close() {
  if (!fp_) return true;
  bool ok = std::fclose(fp_) == 0;
  // Cleared even when fclose failed, since the stream may not be used again; a second close then
  // returns true.
  fp_ = nullptr;
  return ok;
}

namespace {
bool seek(FILE* fp, int64_t offset) {
  // Refuses what long cannot hold: with a 32-bit long, 3000000000 would otherwise change value in
  // the cast.
  if (offset < 0 || offset > std::numeric_limits<long>::max()) return false;
  return std::fseek(fp, static_cast<long>(offset), SEEK_SET) == 0;
}
}  // namespace

Error read_at(FILE* fp, int64_t offset, void* buf, std::size_t len) {
  if (!seek(fp, offset)) return Error::seek_failed;
  return std::fread(buf, 1, len, fp) == len ? Error::none : Error::short_read;
}

Error write_at(FILE* fp, const std::string& name, int64_t offset, const void* buf,
               std::size_t len) {
  if (!seek(fp, offset)) return Error::seek_failed;
  // sync runs only after a complete fwrite; on failure part of the record may already be in the
  // file.
  if (std::fwrite(buf, 1, len, fp) != len || !sync(fp)) return Error::write_failed;
  report_write(name, static_cast<long>(offset), static_cast<long>(len));
  return Error::none;
}

bool sync(FILE* fp) {
  // mended: a flush only hands the bytes to the system; a failure the disk
  // reports later would otherwise pass as a write that worked.
  return std::fflush(fp) == 0 && ::fsync(fileno(fp)) == 0;
}

Error file_length(FILE* fp, int64_t& length) {
  if (std::fseek(fp, 0, SEEK_END) != 0) return Error::seek_failed;
  long pos = std::ftell(fp);
  if (pos < 0) return Error::seek_failed;
  length = pos;
  return Error::none;
}

Error check_in_place(FILE* fp, int64_t offset, std::size_t len) {
  int64_t length = 0;
  if (Error e = file_length(fp, length); e != Error::none) return e;
  if (offset < 0) return Error::seek_failed;
  // Ending exactly at the end is allowed: in a file of 100 bytes, 10 at offset 90 fit and 11 do
  // not.
  if (offset + static_cast<int64_t>(len) > length) return Error::invalid_data;
  return Error::none;
}

}  // namespace io
