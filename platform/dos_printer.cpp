// The printer device is the spooler command `lp` reading standard input; it
// picks the default printer and honours $PRINTER itself. Nothing printed is
// lost silently: a missing lp fails the open, a failed lp fails the close.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/dos.h"
#include "platform/trace.h"

namespace dos {
namespace {

bool lp_on_path() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t at = 0;
  while (at <= dirs.size()) {
    size_t colon = dirs.find(':', at);
    if (colon == std::string::npos) colon = dirs.size();
    std::string dir = dirs.substr(at, colon - at);
    at = colon + 1;
    std::string file = (dir.empty() ? "." : dir) + "/lp";
    struct stat st;
    if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0)
      return true;
  }
  return false;
}

void failed(const std::string& reason) {
  trace::event("printer-failed", {{"reason", reason}});
}

// A print job whose lp dies early must not kill the program with SIGPIPE:
// the write fails instead and the job is reported as failed.
struct sigaction saved_pipe;
bool pipe_ignored = false;

}  // namespace

int printer_open(Printer& p) {
  p = Printer{};
  if (!lp_on_path()) {
    failed("lp not found on PATH");
    errno = ENOENT;
    return -1;
  }
  std::fflush(nullptr);
  p.pipe = ::popen("lp", "we");
  if (!p.pipe) {
    int e = errno;
    failed(std::string("cannot start lp: ") + std::strerror(e));
    errno = e;
    return -1;
  }
  if (!pipe_ignored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &saved_pipe);
    pipe_ignored = true;
  }
  return 0;
}

int printer_write(Printer& p, const void* data, size_t n) {
  if (!p.pipe || p.failed) return -1;
  if (std::fwrite(data, 1, n, p.pipe) != n) {
    p.failed = true;
    return -1;
  }
  p.bytes += n;
  return 0;
}

int printer_close(Printer& p) {
  if (!p.pipe) return -1;
  bool write_failed = p.failed || std::fflush(p.pipe) != 0;
  int status = ::pclose(p.pipe);
  p.pipe = nullptr;
  if (pipe_ignored) {
    ::sigaction(SIGPIPE, &saved_pipe, nullptr);
    pipe_ignored = false;
  }
  if (status == -1) {
    failed("lp could not be waited for");
    return -1;
  }
  if (WIFSIGNALED(status)) {
    failed("lp was killed by signal " + std::to_string(WTERMSIG(status)));
    return -1;
  }
  if (WEXITSTATUS(status) != 0) {
    failed("lp exited with status " + std::to_string(WEXITSTATUS(status)));
    return WEXITSTATUS(status);
  }
  if (write_failed) {
    failed("lp stopped reading");
    return -1;
  }
  trace::event("printer", {{"bytes", std::to_string(p.bytes)}});
  return 0;
}

}  // namespace dos
