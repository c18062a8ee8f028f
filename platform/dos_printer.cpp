// The printer device is the spooler command `lp`: started with fork and
// execv on an argument vector, the job on its standard input, its standard
// output and error kept in a memory file and read once it has ended. It
// picks the default destination and honours $PRINTER itself unless the
// settings name a queue. Nothing printed is lost silently: a missing lp
// fails the open, a failed lp fails the close, and either says why.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/trace.h"

namespace dos {
namespace {

// Runs a print job as a child lp process fed through a pipe. printer_open checks the settings,
// starts lp and waits until its exec is known to have worked; printer_write filters and sends the
// bytes; printer_close ends the input, waits for lp and turns its exit into a result and a reason.
// The Printer carries descriptors, pid and failure flag between these calls, while the settings
// and the saved SIGPIPE action belong to the whole program, so one job should be open at a time.
PrinterSetup setup;

// An empty part of PATH means the working directory, and testing at <= size lets a trailing colon
// count as one: "/bin:" tries /bin/lp, then ./lp. The regular-file test is needed because
// directories can pass X_OK too. Gives "" when nothing fits.
std::string find_lp() {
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
      return file;
  }
  return "";
}

bool is_control(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

std::string without_controls(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!is_control(static_cast<unsigned char>(c))) out += c;
  return out;
}

// lp's words as at most two lines of a box: its lines joined, control bytes
// dropped, broken between words.
std::string box_lines(const std::string& said) {
  constexpr size_t kWidth = 56;
  std::string words;
  for (char c : said) {
    const bool blank = is_control(static_cast<unsigned char>(c)) || c == ' ';
    if (!blank)
      words += c;
    else if (!words.empty() && words.back() != ' ')
      words += ' ';
  }
  while (!words.empty() && words.back() == ' ') words.pop_back();
  std::string out;
  for (int line = 0; line < 2 && !words.empty(); ++line) {
    size_t cut = words.size();
    if (cut > kWidth) {
      cut = words.rfind(' ', kWidth);
      if (cut == std::string::npos || cut == 0) cut = kWidth;
    }
    // Text left over after the second line gives up three columns to the dots, so 53 characters
    // and "..." still make 56.
    if (line == 1 && cut < words.size()) cut = std::min(words.size(), kWidth - 3);
    if (!out.empty()) out += '\n';
    out += words.substr(0, cut);
    if (line == 1 && cut < words.size()) out += "...";
    words.erase(0, cut);
    while (!words.empty() && words.front() == ' ') words.erase(0, 1);
  }
  return out;
}

// The reason for the box is lp's own words where it said any.
int fail(Printer& p, const std::string& reason, const std::string& said = "") {
  const std::string words = box_lines(said);
  p.reason = words.empty() ? reason : words;
  trace::Fields fields{{"reason", reason}};
  if (!words.empty()) fields.push_back({"lp", words});
  trace::event("printer-failed", fields);
  return -1;
}

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A print job whose lp dies early must not kill the program with SIGPIPE:
// the write fails instead and the job is reported as failed.
struct sigaction saved_pipe;
bool pipe_ignored = false;

void ignore_sigpipe() {
  // A second call would save SIG_IGN over the program's own action, and restore_sigpipe could then
  // never bring that back.
  if (pipe_ignored) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &saved_pipe);
  pipe_ignored = true;
}

void restore_sigpipe() {
  if (!pipe_ignored) return;
  ::sigaction(SIGPIPE, &saved_pipe, nullptr);
  pipe_ignored = false;
}

bool write_all(int fd, const char* data, size_t n) {
  // A pipe may take fewer bytes than offered, so the rest is sent in further writes; a write of 0
  // counts as failure rather than looping forever.
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

std::string read_output(int fd) {
  std::string out;
  // lp wrote through duplicates of this descriptor, which share its file position, so reading
  // would start at the end of the output unless it is rewound.
  if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return out;
  char buf[4096];
  for (ssize_t n; out.size() < (1u << 16) && (n = ::read(fd, buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

// "request id is PDF-8 (1 file(s))" gives "PDF-8".
std::string request_id(const std::string& said) {
  const std::string lead = "request id is ";
  size_t at = said.find(lead);
  if (at == std::string::npos) return "";
  at += lead.size();
  size_t end = at;
  while (end < said.size() && !std::isspace(static_cast<unsigned char>(said[end]))) ++end;
  return without_controls(said.substr(at, end - at));
}

}  // namespace

void set_printer(const PrinterSetup& s) {
  setup = s;
}

const PrinterSetup& printer_setup() {
  return setup;
}

bool valid_queue_name(const std::string& name) {
  if (name.empty() || name.size() > 127 || name[0] == '-') return false;
  const size_t slash = name.find('/');
  // One slash may stand inside the name, with text on both sides: "office/draft" passes, "/draft",
  // "office/" and "a/b/c" do not.
  if (slash != std::string::npos &&
      (slash == 0 || slash + 1 == name.size() || name.find('/', slash + 1) != std::string::npos))
    return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("_.-@+/", c)) return false;
  return true;
}

int printer_open(Printer& p, const PrintJob& job) {
  p = Printer{};
  // Copied so that a later set_printer cannot change the mode of a job under way.
  p.raw = setup.raw;
  if (!setup.queue.empty() && !valid_queue_name(setup.queue)) {
    std::string shown;
    for (char c : setup.queue)
      shown += is_control(static_cast<unsigned char>(c)) || shown.size() >= 24 ? '?' : c;
    if (shown.size() > 24) shown = shown.substr(0, 24) + "...";
    return fail(p, "The settings' printer_queue \"" + shown + "\"\nis not a print queue name.");
  }
  const std::string lp = find_lp();
  if (lp.empty()) return fail(p, "There is no lp command on the PATH.");

  std::vector<std::string> args{"lp"};
  if (!setup.queue.empty()) args.insert(args.end(), {"-d", setup.queue});
  args.insert(args.end(), {"-t", without_controls(job.title)});
  if (p.raw) {
    args.insert(args.end(), {"-o", "raw"});
  } else {
    args.insert(args.end(),
                {"-o", "document-format=text/plain", "-o", "cpi=" + std::to_string(job.cpi), "-o",
                 "lpi=" + std::to_string(job.lpi)});
  }
  // The pointers reach into args, which must stay unchanged until execv; building them before the
  // fork keeps allocation out of the child.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Close-on-exec matters on in[1]: were lp to inherit that end, it would hold its own input open
  // and never see it finish. The memory file needs no reader while the job is written, where a
  // full pipe would stall lp.
  int in[2], err[2];
  p.output = ::memfd_create("lp-output", MFD_CLOEXEC);
  if (p.output < 0 || ::pipe2(in, O_CLOEXEC) != 0) {
    const int e = errno;
    close_fd(p.output);
    return fail(p, std::string("lp could not be started: ") + std::strerror(e));
  }
  if (::pipe2(err, O_CLOEXEC) != 0) {
    const int e = errno;
    ::close(in[0]), ::close(in[1]);
    close_fd(p.output);
    return fail(p, std::string("lp could not be started: ") + std::strerror(e));
  }
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here to execv.
    ::dup2(in[0], 0);
    ::dup2(p.output, 1);
    ::dup2(p.output, 2);
    // An ignored signal stays ignored across exec, and the signal mask is inherited as well, so
    // both are reset for lp.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGPIPE, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(lp.c_str(), argv.data());
    const int e = errno;
    (void)!::write(err[1], &e, sizeof e);
    ::_exit(127);
  }
  const int fork_errno = errno;
  ::close(in[0]);
  ::close(err[1]);
  if (pid < 0) {
    ::close(in[1]);
    ::close(err[0]);
    close_fd(p.output);
    return fail(p, std::string("lp could not be started: ") + std::strerror(fork_errno));
  }
  // A successful execv closes the child's end of err and this read returns 0; a failed one sends
  // its errno first. The parent's own copy of err[1] has to be closed by now, or the read would
  // never end.
  int exec_errno = 0;
  ssize_t got;
  do got = ::read(err[0], &exec_errno, sizeof exec_errno);
  while (got < 0 && errno == EINTR);
  ::close(err[0]);
  if (got > 0) {
    ::close(in[1]);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    close_fd(p.output);
    return fail(p, std::string("lp could not be started: ") + std::strerror(exec_errno));
  }
  p.fd = in[1];
  p.pid = pid;
  ignore_sigpipe();
  return 0;
}

int printer_write(Printer& p, const void* data, size_t n) {
  if (p.fd < 0 || p.failed) return -1;
  const char* bytes = static_cast<const char*>(data);
  std::string text;
  if (!p.raw) {
    // Text mode drops tabs and escapes with the other control bytes: "A\tB\n" goes out as "AB\n",
    // and p.bytes then grows by 3, not 4. Bytes from 0x80 up pass unchanged.
    for (size_t i = 0; i < n; ++i) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (!is_control(c) || c == '\r' || c == '\n' || c == '\f') text += bytes[i];
    }
    bytes = text.data();
    n = text.size();
  }
  if (!write_all(p.fd, bytes, n)) {
    // The failure sticks: later writes return -1 at once, and printer_close reports it even if lp
    // exits with 0.
    p.failed = true;
    return -1;
  }
  p.bytes += n;
  return 0;
}

int printer_close(Printer& p) {
  if (p.fd < 0) return -1;
  // Closing the pipe is what tells lp the job is complete; waiting first would leave both
  // processes waiting for each other.
  close_fd(p.fd);
  int status = 0;
  pid_t waited;
  do waited = ::waitpid(p.pid, &status, 0);
  while (waited < 0 && errno == EINTR);
  p.pid = -1;
  restore_sigpipe();
  const std::string said = read_output(p.output);
  close_fd(p.output);

  // lp's own end outranks a failed write: exit status 2 after a broken pipe returns 2. The result
  // is -1 for a failed wait, a signal, or a write that failed though lp exited with 0.
  int result = 0;
  std::string reason;
  if (waited < 0) {
    reason = "lp could not be waited for";
    result = -1;
  } else if (WIFSIGNALED(status)) {
    reason = "lp was killed by signal " + std::to_string(WTERMSIG(status));
    result = -1;
  } else if (WEXITSTATUS(status) != 0) {
    reason = "lp exited with status " + std::to_string(WEXITSTATUS(status));
    result = WEXITSTATUS(status);
  } else if (p.failed) {
    reason = "lp stopped reading";
    result = -1;
  }
  if (result == 0) {
    p.request = request_id(said);
    trace::event("printer", {{"bytes", std::to_string(p.bytes)},
                             {"mode", p.raw ? "raw" : "text"},
                             {"request", p.request}});
    return 0;
  }
  // Started from a terminal, the user sees lp's own words there too.
  if (!said.empty() && ::isatty(STDERR_FILENO)) write_all(STDERR_FILENO, said.data(), said.size());
  fail(p, reason, said);
  return result;
}

}  // namespace dos
