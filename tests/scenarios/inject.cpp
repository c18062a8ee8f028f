#include "tests/scenarios/inject.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace wf {

namespace fs = std::filesystem;

std::vector<std::string> fault_env(const Fault& fault, const std::string& log) {
  // The sanitizer runtime wants to come first among the libraries; a
  // preloaded one in front of it is fine here, as it only passes calls on.
  std::string asan = "ASAN_OPTIONS=";
  if (const char* old = std::getenv("ASAN_OPTIONS"); old && *old) asan += std::string(old) + ":";
  asan += "verify_asan_link_order=0";
  // The loader splits LD_PRELOAD at spaces, so a build below a folder whose
  // name holds one would inject nothing: the library is named bare and found
  // through LD_LIBRARY_PATH, which splits only at colons.
  const fs::path lib(ZYR_FAIL_WRITES_LIB);
  std::string library_path = "LD_LIBRARY_PATH=" + lib.parent_path().string();
  if (const char* old = std::getenv("LD_LIBRARY_PATH"); old && *old)
    library_path += ":" + std::string(old);
  return {"LD_PRELOAD=" + lib.filename().string(),
          library_path,
          asan,
          "ZYR_FAIL_WRITE_MATCH=" + fault.match,
          "ZYR_FAIL_WRITE_OP=" + fault.op,
          "ZYR_FAIL_WRITE_AT=" + std::to_string(fault.at),
          "ZYR_FAIL_WRITE_KEEP=" + std::to_string(fault.keep),
          std::string("ZYR_FAIL_WRITE_STICKY=") + (fault.sticky ? "1" : "0"),
          std::string("ZYR_FAIL_WRITE_CRASH=") + (fault.crash ? "1" : "0"),
          "ZYR_FAIL_WRITE_LOG=" + log};
}

Outcome run(const std::string& bin, const std::string& dir, const std::string& script,
            const Fault& fault) {
  const std::string log = dir + ".faults";
  fs::remove(log);
  Outcome out;
  out.run = scenario::run(bin, dir, {}, script, fault_env(fault, log));
  if (scenario::file_exists(log)) out.injected = scenario::read_file(log);
  return out;
}

Snapshot snapshot(const std::string& dir) {
  Snapshot s;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().extension() == ".args") continue;
    s[e.path().filename().string()] = scenario::read_file(e.path().string());
  }
  return s;
}

std::vector<std::string> changed(const Snapshot& before, const Snapshot& after) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    if (it == after.end() || it->second != bytes) names.push_back(name);
  }
  for (const auto& [name, bytes] : after)
    if (!before.count(name)) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

std::string box_lines(const scenario::Result& r, const std::string& title) {
  for (const std::string& line : r.lines) {
    if (line.rfind("box-open ", 0) != 0) continue;
    if (line.find("title=\"" + title + "\"") == std::string::npos) continue;
    std::size_t at = line.find("lines=\"");
    if (at == std::string::npos) return "";
    at += 7;
    return line.substr(at, line.find("\" buttons=", at) - at);
  }
  return "";
}

}  // namespace wf
