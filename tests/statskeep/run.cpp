/*
 * Prepares a game directory with a stub manager, starts the stats keeper in it and afterwards
 * reads back what the run left there, so a test calls game_dir first, then run, then the two
 * readers.
 */
#include "tests/statskeep/run.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace sk {

std::string downs(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "key Down\n";
  return s;
}

std::string game_dir(const std::string& name) {
  std::string dir = scenario::make_game_dir(name);
  scenario::write_stub_program(dir, "ZYRGM.EXE");
  return dir;
}

scenario::Result run(const std::string& dir, const std::string& script,
                     const std::vector<std::string>& args) {
  return scenario::run(scenario::env("ZYRSK_BIN"), dir, args, script);
}

std::string gm_args(const std::string& dir) {
  std::string path = dir + "/ZYRGM.EXE.args";
  return scenario::file_exists(path) ? scenario::read_file(path) : "";
}

std::vector<std::string> files_with_extension(const std::string& dir, const std::string& ext) {
  auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    // extension() keeps the dot, so ext has to be given as ".RLD"; with both sides upper-cased,
    // abc93.rld matches it too.
    if (upper(e.path().extension().string()) == upper(ext))
      names.push_back(e.path().filename().string());
  }
  // Directory iteration has no specified order; sorting lets a test compare the whole list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace sk
