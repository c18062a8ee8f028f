// The command line of both programs: the game's own words (nogm, noxms, in
// any letter case; any other word is ignored, as it always was) beside the
// options of a Linux program. Reads the settings file too, applies the game
// directory and configures the window; the command line wins over the file.
#pragma once
#include <string>

struct GameWords {
  bool nogm = false;
  bool noxms = false;
  // No game directory was named and the current one holds no game file:
  // the first-run box comes before the start-up (ui/first_run.h).
  bool no_game_directory = false;
  std::string settings_file;
};

struct ProgramName {
  const char* command;  // "zyrte"
  const char* title;    // one line for --help
};

// Ends the process after --help or --version (status 0), after a usage
// error (message and usage on stderr, status 2) and when the game directory
// cannot be entered (status 1).
GameWords read_command_line(const ProgramName& program, int argc, char** argv);
