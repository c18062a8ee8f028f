// The writing commands of both programs as scenario scripts, with the game
// directory each starts from and the data files it changes.
#pragma once
#include <string>
#include <vector>

#include "tests/scenarios/inject.h"
#include "tests/support/scenario.h"

namespace safe {

enum class Program { team_editor, stats_keeper, tool };

struct Command {
  const char* name;
  Program program;
  std::vector<std::string> script;  // the command, then the way out
  std::vector<std::string> files;   // the data files it changes
  std::vector<std::string> args = {};
  // For the tool: the team editor's script that makes the change it undoes.
  std::vector<std::string> setup = {};
};

// Save in place of a major, farm and league team, a new team, an overwrite,
// the undo of a save from the history and the undo of a new team (zyrtool
// undo, which cuts both files back).
const std::vector<Command>& commands();
inline void PrintTo(const Command& c, std::ostream* os) {
  *os << c.name;
}

// A fresh game directory for the command (the overwrite's gets an extract
// file of slot 2 unlike the slot; the tool's the change it undoes).
std::string prepare(const Command& c, const std::string& name);

std::string bin(const Command& c);
scenario::Result run(const Command& c, const std::string& dir,
                     const std::vector<std::string>& script,
                     const std::vector<std::string>& env = {});
// Starts the program again (the team editor after the tool) and lets it
// recover; it ends when the script is used up.
scenario::Result restart(const Command& c, const std::string& dir);

// The bytes of the command's files.
std::vector<std::string> contents(const Command& c, const std::string& dir);

// A shell pattern for the base names of every data file and the journal.
inline constexpr const char* kDataAndJournal = "*.[BJM][LNTA][LRP]";

std::string script_text(const std::vector<std::string>& lines);

}  // namespace safe
