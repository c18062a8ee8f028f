// Running a program as an ordinary user, for scenario tests whose point is a
// file or folder the user may not write (root may write anything).
//
//   ZYR_REQUIRE_UNPRIVILEGED(bin);   // first, in the test
//   unprivileged::make_files_read_only(dir);
//   scenario::Result r = unprivileged::run(bin, dir, args, script);
//
// Run by an ordinary user, the program runs as that user. Run by root, it
// runs as "nobody" through setpriv(1): the game folder and the folder above
// it are opened to others for reading and searching, and the trace goes to a
// file that nobody may write. When root cannot become nobody here (a
// container without the right to change users) the test is skipped with the
// reason; a missing user, a missing setpriv or a program nobody cannot reach
// is a broken setup, and fails the test under CI (CI=true).
#pragma once
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scenario.h"
#include "tests/support/tools.h"

namespace unprivileged {

inline constexpr const char* kSetpriv = "/usr/bin/setpriv";

inline std::vector<std::string> drop_args(const passwd& pw) {
  return {"--reuid=" + std::to_string(pw.pw_uid), "--regid=" + std::to_string(pw.pw_gid),
          "--clear-groups", "--"};
}

// Exit status of argv run as pw, or -1.
inline int run_as(const passwd& pw, const std::vector<std::string>& command) {
  std::vector<std::string> all = drop_args(pw);
  all.insert(all.begin(), kSetpriv);
  all.insert(all.end(), command.begin(), command.end());
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(kSetpriv, argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// bin itself when nobody can run it where it lies; otherwise (a build below a
// folder closed to others, such as /root) a copy of it in a folder of this
// process's own below the temporary folder, removed when the process ends.
// The programs link no library of the build, so a copy runs as they do.
inline std::string reachable(const std::string& bin) {
  namespace fs = std::filesystem;
  const passwd* pw = getpwnam("nobody");
  if (geteuid() != 0 || !pw || run_as(*pw, {"/usr/bin/test", "-x", bin}) == 0) return bin;
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("zyr-nobody-bin-" + std::to_string(getpid()));
    fs::create_directories(f);
    fs::permissions(f, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::temp_directory_path() / ("zyr-nobody-bin-" + std::to_string(getpid())),
                     ec);
    });
    return f;
  }();
  const fs::path copy = folder / fs::path(bin).filename();
  std::error_code ec;
  if (!fs::exists(copy)) fs::copy_file(bin, copy, ec);
  return copy.string();
}

// Why bin cannot be run unprivileged here; "" when it can. A broken setup
// also fails the current test under CI.
inline std::string unavailable(const std::string& given) {
  const std::string bin = reachable(given);
  if (geteuid() != 0) return "";
  std::string fault;
  const passwd* pw = getpwnam("nobody");
  if (!pw) {
    fault = "running as root and there is no user 'nobody' to run the program as";
  } else if (access(kSetpriv, X_OK) != 0) {
    fault = "running as root and there is no setpriv to become 'nobody' with";
  } else if (run_as(*pw, {"/bin/true"}) != 0) {
    return "running as root, and root cannot become 'nobody' here";
  } else if (run_as(*pw, {"/usr/bin/test", "-x", bin}) != 0) {
    fault = "'nobody' cannot run " + bin + " (a folder on its way is closed to others)";
  }
  if (!fault.empty() && zyrtest::in_ci()) ADD_FAILURE() << fault;
  return fault;
}

// chmod a-w on every file below dir (folders keep their modes).
inline void make_files_read_only(const std::string& dir) {
  namespace fs = std::filesystem;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      fs::permissions(e.path(),
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
}

// scenario::run, as an unprivileged user (see the top of this file).
inline scenario::Result run(const std::string& bin, const std::string& dir,
                            const std::vector<std::string>& args, const std::string& script,
                            std::vector<std::string> extra_env = {}) {
  if (geteuid() != 0) return scenario::run(bin, dir, args, script, extra_env);
  namespace fs = std::filesystem;
  const passwd* pw = getpwnam("nobody");
  if (!pw) return {};
  const auto open_to_others = fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(dir, open_to_others, fs::perm_options::add);
  fs::permissions(fs::path(dir).parent_path(), open_to_others, fs::perm_options::add);
  // scenario::run's own trace lies in a folder only root may write to; an
  // entry of extra_env is set after its ZYR_TRACE, so this one wins.
  static int serial = 0;
  const std::string trace = dir + ".nobody" + std::to_string(++serial) + ".trace";
  scenario::write_file(trace, "");
  if (chown(trace.c_str(), pw->pw_uid, pw->pw_gid) != 0) return {};
  extra_env.push_back("ZYR_TRACE=" + trace);
  std::vector<std::string> all = drop_args(*pw);
  all.push_back(reachable(bin));
  all.insert(all.end(), args.begin(), args.end());
  scenario::Result r = scenario::run(kSetpriv, dir, all, script, extra_env);
  r.trace = scenario::read_file(trace);
  r.lines.clear();
  std::istringstream in(r.trace);
  for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  return r;
}

}  // namespace unprivileged

// Skips the rest of the test when bin cannot be run unprivileged here.
#define ZYR_REQUIRE_UNPRIVILEGED(bin) \
  if (const std::string why_ = unprivileged::unavailable(bin); !why_.empty()) GTEST_SKIP() << why_
