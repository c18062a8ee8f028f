// Scenario tests: run a program in a fresh game directory under the script
// backend and look at what it did (exit status, trace, files, pixels).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace scenario {

struct Result {
  int status = -1;  // exit status; -1 when killed or timed out
  std::string trace;
  std::vector<std::string> lines;  // trace lines
  std::string out;                 // what the program wrote on stdout
  std::string err;                 // and on stderr
};

struct Png {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
  // Colour at (x, y) as 0xRRGGBB.
  uint32_t at(int x, int y) const;
};

// A fresh directory (emptied if it exists) below this test process's scratch
// folder, filled by the game data tool ($ZYRDATA_BIN) with the given seed.
std::string make_game_dir(const std::string& name, int seed = 1);
std::string make_empty_dir(const std::string& name);

// Runs bin in dir with args, ZYR_SCRIPT = the script text (written next to
// the directory, not inside it) and ZYR_TRACE; extra_env entries are
// "NAME=value". XDG_CONFIG_HOME points at an empty folder, so that no
// settings file of the user's counts. A run that takes longer than 120 s is
// killed.
Result run(const std::string& bin, const std::string& dir, const std::vector<std::string>& args,
           const std::string& script, const std::vector<std::string>& extra_env = {});

bool has_line(const Result& r, const std::string& substring);
// Index of the first trace line at or after `from` holding substring, or -1.
int find_line(const Result& r, const std::string& substring, int from = 0);

std::string read_file(const std::string& path);
std::vector<uint8_t> read_bytes(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool file_exists(const std::string& path);

Png load_png(const std::string& path);

// An executable shell script dir/name that appends its arguments, as one
// line, to dir/name.args and exits 0: a stand-in for another program.
void write_stub_program(const std::string& dir, const std::string& name);

// An environment variable; ZYRTE_BIN, ZYRSK_BIN, ZYRDATA_BIN and ZYRTOOL_BIN default to
// the programs of this build. Throws when unset otherwise.
std::string env(const char* name);

}  // namespace scenario
