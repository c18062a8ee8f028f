/*
 * Reads a whole regular file into a vector or a string through one shared template. open_regular
 * opens the path and checks its type, then the size from fstat refuses a file that is too large
 * early, and the read loop enforces the bound again on the bytes that really arrive.
 */
#include "io/read_whole.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace io {

namespace {

std::string base_name(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

template <typename Bytes>
Status read_into(const std::string& path, std::size_t max_bytes, Bytes& out, Links links) {
  out.clear();
  const std::string name = base_name(path);
  struct stat st {};
  int fd = open_regular(path, st, links);
  if (fd < 0)
    return errno == 0 ? failure(Error::not_regular, name)
                      : system_failure(Error::cannot_open, name);
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > max_bytes)
    return failure(Error::too_large, name);
  out.reserve(static_cast<std::size_t>(st.st_size));
  // The size may change while we read: read to the end, but never past the
  // bound (one byte more tells that the file grew beyond it).
  char chunk[65536];
  for (;;) {
    std::size_t room = max_bytes - out.size();
    // Asks for at most one byte beyond the bound: with max_bytes 10 and 10 bytes held, room is 0
    // and one byte is requested. room cannot wrap, because the loop returns once out exceeds
    // max_bytes.
    ssize_t n = ::read(fd, chunk, room < sizeof chunk - 1 ? room + 1 : sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Status s = system_failure(Error::short_read, name);
      out.clear();
      return s;
    }
    if (n == 0) break;
    out.insert(out.end(), chunk, chunk + n);
    if (out.size() > max_bytes) {
      out.clear();
      return failure(Error::too_large, name);
    }
  }
  return {};
}

}  // namespace

int open_regular(const std::string& path, struct stat& st, Links links) {
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (links == Links::refuse) flags |= O_NOFOLLOW;
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0) {
    // close may overwrite errno, so the fstat error is kept across it.
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  if (S_ISREG(st.st_mode)) return fd;
  ::close(fd);
  // Set after the close, as 0 is how read_into tells a wrong file type from a failed call.
  errno = 0;
  return -1;
}

Status read_whole(const std::string& path, std::size_t max_bytes, std::vector<uint8_t>& out,
                  Links links) {
  return read_into(path, max_bytes, out, links);
}

Status read_whole(const std::string& path, std::size_t max_bytes, std::string& out, Links links) {
  return read_into(path, max_bytes, out, links);
}

}  // namespace io
