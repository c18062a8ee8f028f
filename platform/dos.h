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
// The whole file into out: 0; -1 when it cannot be opened or read in full
// or is no regular file, -2 when it is larger than max_bytes.
int read_whole(const std::string& dosname, std::vector<uint8_t>& out, long max_bytes);
bool exists(const std::string& dosname);
int remove(const std::string& dosname);
// Regular files of the working directory matching a DOS pattern ("*.RLD",
// "LEAGUE_?.BLR"; '?' one character, '*' any run), case-insensitively: the
// names as they are on disk, in byte order. Folders never match.
std::vector<std::string> find(const std::string& pattern);

// Replaces the process by a program of the working directory (execv) with
// args (argv[1..]). Returns -1 only when that fails. Trace: `exec program=..
// args=..` (arguments joined by blanks) before, `exec-failed` after a failure.
int exec(const std::string& dosprogram, const std::vector<std::string>& args);
// Runs a command through the shell ($COMSPEC, else $SHELL, else /bin/sh) as
// `shell -c command` on the program's terminal; empty = an interactive shell.
// Returns its exit status, -1 when not started. Trace: `shell command=".."`.
int shell(const std::string& command);

// The printer: bytes go to `lp` (standard input). open() fails plainly when
// lp cannot be started; close() reports a failed print.
// Trace: `printer bytes="N"` when a job was handed to lp, else
// `printer-failed reason="..."` (also when lp is not on $PATH).
struct Printer {
  FILE* pipe = nullptr;
  bool failed = false;  // a write failed (lp stopped reading)
  size_t bytes = 0;     // written so far
};
int printer_open(Printer& p);  // 0, or -1 (errno set) when lp cannot be started
int printer_write(Printer& p, const void* data, size_t n);  // 0 or -1
int printer_close(Printer& p);  // 0 when lp took the whole job, else non-zero

// Milliseconds since start (virtual under the script backend).
uint64_t clock_ms();
// Waits ms milliseconds, keeping the window alive.
void delay(int ms);
// Seconds since the epoch, as time(). Under the script backend a fixed
// moment (1995-04-03 12:00:00 UTC) plus the virtual clock.
long long wall_seconds();
// PC speaker.
void sound(int hz);
void nosound();

}  // namespace dos
