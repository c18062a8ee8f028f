// Program replacement and the command shell.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/platform.h"
#include "platform/signals.h"
#include "platform/trace.h"

namespace dos {
namespace {

// Replaces this program with another or runs a shell as a child, taking the command for a DOS
// program name from a table when one is set. exec returns only on failure, after taking back the
// preparations made in the backend and the signals, so the caller can carry on. shell waits for
// its child in run_and_wait, where a close-on-exec pipe tells a failed start from an exit status.
std::string joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) {
    if (!s.empty()) s += ' ';
    s += a;
  }
  return s;
}

std::map<std::string, std::vector<std::string>>& program_map() {
  static std::map<std::string, std::vector<std::string>> map;
  return map;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The pointers reach into words, so the caller's vector must outlive the result and stay
// unchanged.
std::vector<char*> argv_of(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}

// Runs argv[0] as a child on our terminal and waits for it, as system()
// does (interrupts go to the child, not to us). -1 when it could not start.
int run_and_wait(std::vector<std::string> words) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return -1;
  std::vector<char*> argv = argv_of(words);

  struct sigaction ignore {
  }, old_int{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &old_int);
  ::sigaction(SIGQUIT, &ignore, &old_quit);

  pid_t pid = ::fork();
  if (pid == 0) {
    ::sigaction(SIGQUIT, &old_quit, nullptr);
    platform::signals::before_exec();
    ::close(report[0]);
    ::execv(argv[0], argv.data());
    int e = errno;
    (void)!::write(report[1], &e, sizeof e);
    ::_exit(127);
  }
  ::close(report[1]);
  // Stays -1 when the fork fails or the child sends an errno through the pipe.
  int status = -1;
  if (pid > 0) {
    int child_errno = 0;
    ssize_t n;
    do n = ::read(report[0], &child_errno, sizeof child_errno);
    while (n < 0 && errno == EINTR);
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    // Nothing read means the exec closed the pipe, so the status is the program's own: exit 3
    // gives 3, a kill by signal 9 gives 137.
    if (n <= 0) status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  }
  ::close(report[0]);
  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
  return status;
}

}  // namespace

// Names are upper-cased as keys, so letter case does not matter to a lookup. An empty command
// removes the entry, which lets mapped_program answer an unmapped name with an empty vector.
void map_program(const std::string& dosprogram, const std::vector<std::string>& command) {
  if (command.empty())
    program_map().erase(upper(dosprogram));
  else
    program_map()[upper(dosprogram)] = command;
}

std::vector<std::string> mapped_program(const std::string& dosprogram) {
  const auto found = program_map().find(upper(dosprogram));
  return found == program_map().end() ? std::vector<std::string>{} : found->second;
}

int exec(const std::string& dosprogram, const std::vector<std::string>& args) {
  trace::event("exec", {{"program", dosprogram}, {"args", joined(args)}});
  std::vector<std::string> words = mapped_program(dosprogram);
  const bool mapped = !words.empty();
  if (!mapped) {
    // Only a program of the working directory (or a path the caller gave),
    // never one found on $PATH.
    std::string path = resolve(dosprogram);
    if (path.find('/') == std::string::npos) path = "./" + path;
    words.push_back(path);
  }
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv = argv_of(words);
  // A successful exec discards stdio buffers, so pending output has to be written now.
  std::fflush(nullptr);
  platform::signals::before_exec();
  if (platform::started()) platform::backend().before_exec();
  if (mapped)
    ::execvp(argv[0], argv.data());
  else
    ::execv(argv[0], argv.data());
  // Taken at once, since the calls below may change errno; they undo the preparations in reverse
  // order.
  const int why = errno;
  if (platform::started()) platform::backend().after_exec_failed();
  platform::signals::after_exec_failed();
  trace::event("exec-failed", {{"program", dosprogram}, {"reason", std::strerror(why)}});
  errno = why;  // for the caller's message
  return -1;
}

int shell(const std::string& command) {
  trace::event("shell", {{"command", command}});
  std::string sh;
  // COMSPEC wins over SHELL, and a variable set to nothing is passed over.
  for (const char* var : {"COMSPEC", "SHELL"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      sh = v;
      break;
    }
  }
  if (sh.empty()) sh = "/bin/sh";
  std::fflush(nullptr);
  if (command.empty()) return run_and_wait({sh});
  return run_and_wait({sh, "-c", command});
}

}  // namespace dos
