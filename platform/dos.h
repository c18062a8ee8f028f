// The DOS services the programs used: files by DOS name in the working
// directory, directory search, program replacement, the command shell, the
// printer device, delay, clock and speaker.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace dos {

// A DOS name ("LEAGUE_A.BLR", "PHOTOS\\PP000012.GIF") resolved against the
// working directory, each component matched case-insensitively. When nothing
// matches, the name as spelt (backslashes turned into slashes), for creating.
std::string resolve(const std::string& dosname);
// fopen on the resolved name.
FILE* open(const std::string& dosname, const char* mode);
bool exists(const std::string& dosname);
int remove(const std::string& dosname);
// Regular files of the working directory matching a DOS pattern ("*.RLD",
// "LEAGUE_?.BLR"), case-insensitively, sorted by name.
std::vector<std::string> find(const std::string& pattern);

// Replaces the process by a program of the working directory (execv) with
// args (argv[1..]). Returns -1 only when that fails.
int exec(const std::string& dosprogram, const std::vector<std::string>& args);
// Runs a command through the shell ($COMSPEC, else $SHELL, else /bin/sh);
// empty = an interactive shell. Returns its exit status, -1 when not started.
int shell(const std::string& command);

// The printer: bytes go to `lp` (standard input). open() fails plainly when
// lp cannot be started; close() reports a failed print.
struct Printer {
  FILE* pipe = nullptr;
  bool failed = false;
};
int printer_open(Printer& p);  // 0, or -1 with errno-style failure
int printer_write(Printer& p, const void* data, size_t n);  // 0 or -1
int printer_close(Printer& p);  // 0 when lp succeeded

// Milliseconds since start (virtual under the script backend).
uint64_t clock_ms();
// Waits ms milliseconds, keeping the window alive.
void delay(int ms);
// Seconds since the epoch, as time(); advances with the virtual clock.
long long wall_seconds();
// PC speaker.
void sound(int hz);
void nosound();

}  // namespace dos
