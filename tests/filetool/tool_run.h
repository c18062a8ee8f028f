// Running zyrtool in a game directory and looking at what it left.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace tool {

struct Result {
  int status = -1;
  std::string out, err;
};

// zyrtool -C dir args..., run from the folder cwd (default: dir's parent).
// stdin_from and stdout_to, when given, are shell redirections' targets
// (out is then empty).
Result run(const std::string& dir, const std::vector<std::string>& args,
           const std::string& cwd = "", const std::string& stdin_from = "",
           const std::string& stdout_to = "");

// A shell's single-quoted word for s.
std::string quote(const std::string& s);

// Every regular file of dir (not below it) by name, with its bytes.
std::map<std::string, std::string> files_of(const std::string& dir);

// What a save of ATL94 cut off in its data writes leaves in dir: its
// journal, and batter 1's home runs already 99.
void leave_torn_save(const std::string& dir);

}  // namespace tool
