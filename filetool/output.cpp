/*
 * Writes a command's result to wherever the user pointed it and reports failures in one form of
 * message. Text arrives as pieces from a callback; a whole string is wrapped as a single piece.
 * write_output looks at what the path leads to and picks a route: standard output, a stream
 * written in place, or a replacement file committed at the end. StandardOutput is the buffered
 * stream over descriptor 1; it keeps the first errno, which standard_output_ok turns into a
 * message once the command is done.
 */
#include "filetool/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "io/replace.h"

namespace filetool {

namespace fs = std::filesystem;

namespace {

std::string why(int e) {
  return std::strerror(e);
}

bool told(std::ostream& err, const std::string& path, const std::string& reason) {
  err << "zyrtool: cannot write " << path << ": " << reason << "\n";
  return false;
}

// The path a chain of symlinks ends at, the last one perhaps not there yet
// (the shell's > creates the file a dangling link names); "" with errno set
// when the chain loops or cannot be read.
std::string link_target(std::string path) {
  // The limit ends a loop of links, which would otherwise be followed forever; errno is then set
  // by hand because no system call failed.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? path : "";
    if (!S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    // readlink adds no NUL, so the text is built from the returned length.
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    if (n < 0) return "";
    const fs::path to(std::string(buf, static_cast<std::size_t>(n)));
    // A relative link counts from the folder the link is in, not the current one: out/latest
    // pointing to a.csv gives out/a.csv.
    path = to.is_absolute() ? to.string() : (fs::path(path).parent_path() / to).string();
  }
  errno = ELOOP;
  return "";
}

// There is no O_CREAT: the caller has already seen that the path exists.
bool write_stream(const std::string& path, const Pieces& next, bool truncate, std::ostream& err) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | (truncate ? O_TRUNC : 0));
  if (fd < 0) return told(err, path, why(errno));
  std::string_view text;
  while (next(text)) {
    std::size_t done = 0;
    while (done < text.size()) {
      // write may take only part of the text, so done moves on by what it took. A result of 0 is
      // treated as EIO, or the loop might never end.
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // Saved before close, which may set errno itself.
        const int e = n < 0 ? errno : EIO;
        ::close(fd);
        return told(err, path, why(e));
      }
      done += static_cast<std::size_t>(n);
    }
  }
  if (::close(fd) != 0 && errno != EINTR) return told(err, path, why(errno));
  return true;
}

// target is the file replaced, shown the path the user gave, used in messages. old is null for a
// new file, which then has no permissions to carry over. commit is reached only when next has run
// out and each piece was written in full.
bool replace_file(const std::string& target, const std::string& shown, const Pieces& next,
                  const struct stat* old, std::ostream& err) {
  io::ReplaceFile f(target);
  io::Status s = f.status();
  // The replacement keeps the permissions of the file it replaces, as
  // writing over it in place would.
  if (f && old) ::fchmod(fileno(f.get()), old->st_mode & 07777);
  std::string_view text;
  bool written = true;
  while (f && written && next(text))
    written = std::fwrite(text.data(), 1, text.size(), f.get()) == text.size();
  if (f && !written)
    s = io::system_failure(io::Error::write_failed, target);
  else if (f)
    s = f.commit();
  if (!s.ok()) return told(err, shown, s.reason());
  return true;
}

}  // namespace

bool write_output(const std::string& path, const std::string& text, std::ostream& out,
                  std::ostream& err) {
  // Makes the callback yield the text once. An empty text still counts as one piece, so an empty
  // file is written.
  bool given = false;
  return write_output(
      path,
      [&](std::string_view& piece) {
        if (given) return false;
        piece = text;
        given = true;
        return true;
      },
      out, err);
}

bool write_output(const std::string& path, const Pieces& next, std::ostream& out,
                  std::ostream& err) {
  if (path == "-") {
    std::string_view piece;
    while (next(piece) && out.good()) out << piece;
    return out.good();
  }
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    // Only a missing file may be created; any other failure, such as a folder that may not be
    // searched, is reported.
    if (errno != ENOENT) return told(err, path, why(errno));
    const std::string target = link_target(path);
    if (target.empty()) return told(err, path, why(errno));
    return replace_file(target, path, next, nullptr, err);
  }
  if (S_ISDIR(st.st_mode)) return told(err, path, "it is a folder");
  if (!S_ISREG(st.st_mode)) return write_stream(path, next, false, err);
  // The descriptors the system shows as files (/dev/stdout, /proc/self/fd/N)
  // are another program's open file: written in place, as the shell does.
  if (path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0)
    return write_stream(path, next, true, err);
  // stat followed the links but does not say where they end; the replacement needs that path so
  // the link itself stays.
  const std::string target = link_target(path);
  if (target.empty()) return told(err, path, why(errno));
  return replace_file(target, path, next, &st, err);
}

class StandardOutput::Buffer : public std::streambuf {
 public:
  Buffer() { setp(data_, data_ + sizeof data_); }
  int error = 0;

 protected:
  int_type overflow(int_type c) override {
    // Emptying the buffer first makes room for c, the character that did not fit. The eof on
    // failure sets the stream's badbit, which ends the piece loop in write_output.
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain() {
    const char* p = pbase();
    while (p < pptr() && error == 0) {
      const ssize_t n = ::write(1, p, static_cast<std::size_t>(pptr() - p));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0)
        error = n < 0 ? errno : EIO;
      else
        p += n;
    }
    // Reset even after a failure: the unsent text is dropped, and since error stays set, later
    // drains write nothing and the first errno is kept.
    setp(data_, data_ + sizeof data_);
    return error == 0;
  }
  char data_[1 << 16];
};

// The base is constructed before buffer_ exists, so it starts with no buffer and in a bad state;
// rdbuf then attaches the buffer and clears that state.
StandardOutput::StandardOutput() : std::ostream(nullptr), buffer_(new Buffer) {
  rdbuf(buffer_);
}
StandardOutput::~StandardOutput() {
  // Must come before the delete, or text still in the buffer would be lost.
  flush();
  delete buffer_;
}
int StandardOutput::finish() {
  flush();
  return buffer_->error;
}

bool standard_output_ok(StandardOutput& out, std::ostream& err) {
  const int e = out.finish();
  if (e == 0) return true;
  err << "zyrtool: cannot write to standard output: " << why(e) << "\n";
  return false;
}

}  // namespace filetool
