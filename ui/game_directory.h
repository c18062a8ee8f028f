// What both programs do for the game directory: which one they work in, and
// before they read it, every data write and every step of the journal goes
// to the trace, a journal left by a crash is rolled back, and temporaries of
// crashed runs are removed.
#pragma once
#include <string>

// Where a program works, in this order: the directory given with -C; else
// the current directory when it holds a game file (the game starts the
// programs in its own directory); else the settings' directory; else none.
struct GameDirectory {
  enum class From { option, current, settings, none };
  From from = From::none;
  std::string path;  // "" = the current directory
};
GameDirectory choose_game_directory(const std::string& option, const std::string& setting);

// No game directory was found: says on stderr how to point the program at
// one (the first-run box says it in the window).
void no_game_directory(const char* program, const std::string& settings_file);

// Sets the write and journal observers to the trace ("file-write" and
// "journal" lines).
void trace_file_writes();

// Rolls back an interrupted change in the working directory and removes the
// temporaries crashed runs left. Returns the one text to tell the user ("An
// interrupted save of ATL94 to ZYR_94.BTR was undone."), "" when nothing
// needs telling.
std::string recover_game_directory();
