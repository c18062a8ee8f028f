#include "tests/filetool/tool_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/scenario.h"

namespace tool {

namespace fs = std::filesystem;

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

Result run(const std::string& dir, const std::vector<std::string>& args, const std::string& cwd,
           const std::string& stdin_from, const std::string& stdout_to) {
  const fs::path where = cwd.empty() ? fs::path(dir).parent_path() : fs::path(cwd);
  const std::string out = (where / "zyrtool.out").string(), err = (where / "zyrtool.err").string();
  std::string cmd = "cd " + quote(where.string()) + " && " + quote(scenario::env("ZYRTOOL_BIN")) +
                    " -C " + quote(dir);
  for (const std::string& a : args) cmd += " " + quote(a);
  if (!stdin_from.empty()) cmd += " <" + quote(stdin_from);
  cmd += " >" + quote(stdout_to.empty() ? out : stdout_to) + " 2>" + quote(err);
  const int status = std::system(cmd.c_str());
  Result r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = scenario::read_file(out);
  r.err = scenario::read_file(err);
  fs::remove(out);
  fs::remove(err);
  return r;
}

std::map<std::string, std::string> files_of(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file())
      files[e.path().filename().string()] = scenario::read_file(e.path().string());
  return files;
}

}  // namespace tool
