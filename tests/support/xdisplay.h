// A virtual X display for the tests of the real window: an Xvfb server on a
// free display number, optionally a window manager on it, and helpers to
// start programs there and wait for what they do.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace xdisplay {

inline pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
  pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& e : env) putenv(strdup(e.c_str()));
    if (!std::freopen("/dev/null", "r", stdin)) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

template <class Pred>
bool wait_for(Pred done, int seconds = 15) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

inline std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// Ends pid (SIGKILL when it does not end by itself within seconds); its
// exit status, -1 when killed.
inline int finish(pid_t pid, int seconds = 15) {
  int status = -1;
  if (!wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits until pid sleeps with nothing to do: asleep, and no CPU time
// spent over 50 ms (a program that waits for the user sleeps in the event
// wait; one that draws runs). False when that does not come.
inline bool wait_idle(pid_t pid, int seconds = 15) {
  auto sample = [pid](char& state) {
    long long cpu = -1;
    if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/schedstat").c_str(), "r")) {
      if (std::fscanf(f, "%lld", &cpu) != 1) cpu = -1;
      std::fclose(f);
    }
    state = '?';
    if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r")) {
      char buf[512] = {};
      const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
      std::fclose(f);
      const char* close = std::strrchr(buf, ')');
      if (n > 0 && close && close[1] == ' ') state = close[2];
    }
    return cpu;
  };
  return wait_for(
      [&] {
        char before, after;
        const long long a = sample(before);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const long long b = sample(after);
        return a >= 0 && a == b && before == 'S' && after == 'S';
      },
      seconds);
}

class Display {
 public:
  // The server picks a free display number and writes it to a pipe once it
  // takes connections, so that test runs side by side never share one. It
  // does not reset when its last client goes (a short-lived xdotool), so a
  // program connecting just then is not refused.
  Display() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1200x24",
                  "-nolisten", "tcp", "-noreset"});
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    name_ = ":" + number;
    // Ready once a client is served: a program started before that has
    // been seen to find no display on a busy machine.
    ready_ =
        !number.empty() && wait_for([&] { return !run("xdotool getdisplaygeometry").empty(); }, 30);
  }
  ~Display() {
    for (pid_t pid : {wm_, pid_}) {
      if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
      }
    }
    std::error_code ec;
    if (!wm_cache_.empty()) std::filesystem::remove_all(wm_cache_, ec);
  }
  bool ready() const { return ready_; }
  // Starts openbox on the display; true once it manages windows (it has
  // set the root window's supporting-manager property).
  bool start_window_manager() {
    // Its log and session files go to a folder of the test's own, not the
    // user's cache.
    wm_cache_ = std::filesystem::temp_directory_path() /
                ("openbox-cache-" + std::to_string(getpid()) + name_.substr(1));
    std::filesystem::create_directories(wm_cache_);
    wm_ = spawn({"openbox", "--sm-disable"},
                {"DISPLAY=" + name_, "XDG_CACHE_HOME=" + wm_cache_.string()});
    return wait_for(
        [&] {
          return run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
        },
        10);
  }
  // Runs an xdotool command line on this display.
  std::string xdotool(const std::string& args) const { return run("xdotool " + args); }
  // A program's command line on this display; its standard output.
  std::string run(const std::string& command) const {
    return output_of("DISPLAY=" + name_ + " timeout 15 " + command + " 2>/dev/null");
  }
  // The id of the visible window with this title, "" when none comes.
  // Searched again until one comes: a search made while the machine is
  // busy can fail at once rather than wait.
  std::string window(const std::string& title, int seconds = 30) const {
    std::string w;
    wait_for(
        [&] {
          w = xdotool("search --onlyvisible --name '" + title + "'");
          return !w.empty();
        },
        seconds);
    return w.substr(0, w.find('\n'));
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  pid_t pid_ = -1;
  pid_t wm_ = -1;
  std::filesystem::path wm_cache_;
  bool ready_ = false;
};

}  // namespace xdisplay
