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
// args (argv[1..]), or by the command the name is mapped to. Returns -1 only
// when that fails. Trace: `exec program=.. args=..` (the DOS name, the
// arguments joined by blanks) before, `exec-failed` after a failure.
int exec(const std::string& dosprogram, const std::vector<std::string>& args);
// Where a DOS program's name (any letter case) leads on this system: command
// (a program and its first arguments, never through a shell) is run in its
// place with exec's arguments after them; a program named without a '/' is
// looked up on PATH. An empty command takes the mapping away.
void map_program(const std::string& dosprogram, const std::vector<std::string>& command);
// The command a DOS program's name is mapped to, empty when none.
std::vector<std::string> mapped_program(const std::string& dosprogram);
// Runs a command through the shell ($COMSPEC, else $SHELL, else /bin/sh) as
// `shell -c command` on the program's terminal; empty = an interactive shell.
// Returns its exit status, -1 when not started. Trace: `shell command=".."`.
int shell(const std::string& command);

// The printer: a job goes to the spooler command `lp`, started with an
// argument vector (never a shell) and reading the job on standard input.
// Text mode (the default) hands lp plain text to lay out itself: the job is
// typed text/plain with the given pitch, and every control byte other than
// CR, LF and FF is dropped on the way. Raw mode (`printer = raw` in the
// settings) passes the bytes unchanged with `-o raw`, for a printer that
// takes its own control codes. A queue named in the settings goes as `-d`.
// lp's standard output and error are kept: a good job's request id, a failed
// job's reason for the box, and only then (and only when standard error is a
// terminal) lp's words on the terminal as well.
// Trace: `printer bytes="N" mode="text|raw" request="ID"` when lp took the
// job, else `printer-failed reason="..."` (with `lp="..."`, its own words).
struct PrinterSetup {
  bool raw = false;
  std::string queue;  // "" = the system's default destination
};
void set_printer(const PrinterSetup& setup);
const PrinterSetup& printer_setup();
// A print queue name lp may be given: letters, digits and "_.-@+", not
// starting with '-', at most one "/INSTANCE" part, up to 127 bytes.
bool valid_queue_name(const std::string& name);

struct PrintJob {
  std::string title;      // lp -t; control bytes dropped
  int cpi = 10, lpi = 6;  // text mode only
};
struct Printer {
  int fd = -1;  // lp's standard input
  int pid = -1;
  int output = -1;  // lp's standard output and error, kept in a file
  bool raw = false;
  bool failed = false;  // a write failed (lp stopped reading)
  size_t bytes = 0;     // written so far, as lp got them
  std::string request;  // after a good close: lp's request id ("PDF-8"), if it said one
  std::string reason;   // after a failure: why, one or two short lines
};
int printer_open(Printer& p, const PrintJob& job);  // 0, or -1 (reason set) when lp cannot start
int printer_write(Printer& p, const void* data, size_t n);  // 0 or -1
int printer_close(Printer& p);  // 0 when lp took the whole job, else non-zero (reason set)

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
