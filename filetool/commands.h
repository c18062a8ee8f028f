// The commands of zyrtool, each over one game directory. Every command
// returns the exit status: 0 done, 1 problems found or refused.
#pragma once
#include <cstddef>
#include <ostream>
#include <string>

#include "filetool/game_dir.h"

namespace filetool {

struct Context {
  std::string dir;  // the game directory
  std::ostream& out;
  std::ostream& err;
  bool quiet = false;  // -q: no report of what was done
};

int run_list(const Context& c, bool json);
int run_show(const Context& c, const std::string& key);
int run_export(const Context& c, const std::string& key, const std::string& format,
               const std::string& output, const std::string& table);
int run_import(const Context& c, const std::string& path, const std::string& as, bool dry_run);
// Every team of the directory, or of one league (league: its letter or its
// file's name; "" for all), as one document: JSON of format
// kDirectoryFormat ({"format", "league"?, "teams": [each team's export]}),
// or the two CSV tables of a team export with every team's rows; to output
// as one team's export goes. Its import (what read_input read of it) is one
// journaled change of every team it changes, or nothing.
inline constexpr const char* kDirectoryFormat = "zyrtool directory 1";
int run_export_all(const Context& c, const std::string& format, const std::string& output,
                   const std::string& table, const std::string& league);
struct DirectoryInput;
// again: refused only because the rollback of an interrupted change, as the
// write began, changed a team since it was read (not on the last try): the
// input is to be read again.
int run_import_all(const Context& c, const DirectoryInput& all, const std::string& path,
                   bool dry_run, bool last_try, bool& again);
int run_check(const Context& c, bool json);
int run_diff(const Context& c, const std::string& a, const std::string& b);
int run_history(const Context& c, const std::string& key);
int run_undo(const Context& c, int number);
// Undoes change number (0: the newest change neither an undo nor undone),
// refused naming the fields a later change wrote over unless force; with
// dry_run, says what it would do and writes nothing.
int run_undo(const Context& c, int number, bool force, bool dry_run);
// Without key: the kept unsaved edits of the team editor, one a line. With
// key: that team's kept edits as a JSON export, to output ("" or "-":
// standard output).
int run_unsaved(const Context& c, const std::string& key, const std::string& output);

// An export of one team is a few hundred KB at most: the bound on a file
// zyrtool reads as an export keeps a wrong path (a device, a huge file) from
// costing a wait or the memory.
constexpr std::size_t kLargestExport = 16u << 20;

// Shared by the commands: the directory's teams (false, told on err, when it
// is not a game directory) and one team's place and record (false, told on
// err, when the key is not there or its record cannot be read).
bool open_teams(const Context& c, Teams& teams);
bool load_team(const Context& c, const Teams& teams, const std::string& key, Place& place,
               BB_TFB& tfb);
// For the commands that only read: one line on err when a journal is in the
// directory (a change a crash interrupted, or one being written now), whose
// files may then be read half changed until it is rolled back.
void note_pending_journal(const Context& c);
// For the exports: false, told on err, when --format, -o and --table do not
// go together (--table with JSON; a CSV to standard output without one).
bool export_options_fit(const Context& c, const std::string& format, const std::string& output,
                        const std::string& table);

}  // namespace filetool
