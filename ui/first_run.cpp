/*
 * Offers a way on when no game directory was found. first_run sets the screen mode and shows an
 * alert whose wording and buttons depend on whether sample_game_directory gives a path and whether
 * game files are there already; on acceptance of a missing sample, make_sample runs the external
 * data tool in a child process. True is returned only after the process has changed into the
 * sample directory, so the caller can go on with relative paths.
 */
#include "ui/first_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/game_files.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "ui/boxes.h"
#include "ui/host.h"
#include "ui/message.h"
#include "ui/mouse.h"

namespace {

// A path as the user writes it: the home as "~".
std::string shown(const std::string& path) {
  const std::string h = platform::home_directory();
  // The character after the home must be a slash or the end: with home "/home/u", the path
  // "/home/user/x" is left alone while "/home/u/x" becomes "~/x".
  if (!h.empty() && path.compare(0, h.size(), h) == 0 &&
      (path.size() == h.size() || path[h.size()] == '/'))
    return "~" + path.substr(h.size());
  return path;
}

// The data tool beside the running program, else the one on PATH.
std::string data_tool() {
  char buf[4096];
  // readlink adds no terminating zero, so the string is built from the returned length; a failure
  // gives -1 and falls through to the bare name.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    const std::filesystem::path beside =
        std::filesystem::path(std::string(buf, static_cast<size_t>(n))).parent_path() / "zyrdata";
    if (::access(beside.c_str(), X_OK) == 0) return beside.string();
  }
  return "zyrdata";
}

// Runs the data tool on dir (no shell; its words are ours alone). "" when
// it made the directory, else what went wrong.
std::string make_sample(const std::string& dir) {
  std::error_code error;
  // Only the parent is created here; the directory itself is left to the tool.
  std::filesystem::create_directories(std::filesystem::path(dir).parent_path(), error);
  if (error)
    return shown(std::filesystem::path(dir).parent_path().string()) + ": " + error.message();
  const std::string tool = data_tool();
  trace::event("sample", {{"tool", tool}, {"dir", dir}});
  const pid_t pid = ::fork();
  if (pid < 0) return std::strerror(errno);
  if (pid == 0) {
    // If execvp returns, it has failed; _exit then ends the child without running the parent's
    // exit handlers or flushing its copied stdio buffers, and status 127 tells the parent that the
    // tool could not be started.
    std::vector<char*> argv = {const_cast<char*>(tool.c_str()), const_cast<char*>(dir.c_str()),
                               nullptr};
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "the data tool zyrdata was not found";
  return "the data tool zyrdata failed";
}

}  // namespace

std::string sample_game_directory() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative or empty value is passed over in favour of the home.
  if (data && *data == '/') return std::string(data) + "/zyr/game";
  const std::string h = platform::home_directory();
  return h.empty() ? "" : h + "/.local/share/zyr/game";
}

bool first_run(const char* program, const std::string& settings_file) {
  const std::string sample = sample_game_directory();
  const bool there = !sample.empty() && formats::is_game_directory(sample);
  platform::set_mode(1);
  if (resetmouse() == -1) {
    mousepresent = 1;
    showmouse();
  }
  Lines lines = {"This folder holds none of the game's files.",
                 "Start " + std::string(program) + " in the game's directory,",
                 "name it with -C DIR, or set",
                 "directory = DIR in " +
                     shown(settings_file.empty() ? "~/.config/zyr/zyr.ini" : settings_file) + "."};
  std::string buttons = "Quit";
  if (!sample.empty()) {
    lines.push_back(there ? "Or go on in the sample game directory"
                          : "Or make a sample game directory");
    lines.push_back("in " + shown(sample) + ".");
    buttons = there ? "Use Sample|Quit" : "Make Sample|Quit";
  }
  const int answer = ShowAlert(lines, "No Game Directory", buttons);
  // Without a sample, Quit is the sole button and takes the first place, which otherwise means the
  // sample, so the answer alone cannot decide.
  if (sample.empty() || answer != 0) return false;
  if (!there) {
    ShowMessage({"Making the sample game directory ..."}, "Please Wait", "");
    const std::string failed = make_sample(sample);
    removemessage();
    if (!failed.empty()) {
      platform::say("cannot make the sample game directory %s: %s", sample.c_str(), failed.c_str());
      ShowAlert({"The sample game directory could not be made:", failed + "."}, "No Game Directory",
                "OK");
      return false;
    }
  }
  if (::chdir(sample.c_str()) != 0) {
    platform::say("cannot use the game directory %s: %s", sample.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}
