// The event trace. Each line goes out in one write() on an O_APPEND
// descriptor, so a program that replaces itself (and keeps the same
// ZYR_TRACE) or a child program appends whole lines in order.
#include "platform/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace trace {
namespace {

int trace_fd() {
  static int fd = [] {
    const char* path = std::getenv("ZYR_TRACE");
    if (!path || !*path) return -1;
    int f = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (f < 0) std::fprintf(stderr, "trace: cannot open %s: %s\n", path, std::strerror(errno));
    return f;
  }();
  return fd;
}

void append_escaped(std::string& out, const std::string& value) {
  static const char hex[] = "0123456789abcdef";
  for (unsigned char c : value) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
}

}  // namespace

bool enabled() {
  return trace_fd() >= 0;
}

std::string format(const std::string& kind, const Fields& fields) {
  std::string line = kind;
  for (const auto& [key, value] : fields) {
    line += ' ';
    line += key;
    line += "=\"";
    append_escaped(line, value);
    line += '"';
  }
  return line;
}

void event(const std::string& kind, const Fields& fields) {
  int fd = trace_fd();
  if (fd < 0) return;
  std::string line = format(kind, fields);
  line += '\n';
  const char* p = line.data();
  size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace trace
