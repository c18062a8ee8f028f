// What both programs do for the game directory before they read it: every
// data write and every step of the journal goes to the trace, a journal left
// by a crash is rolled back, and temporaries of crashed runs are removed.
#pragma once
#include <string>

// Sets the write and journal observers to the trace ("file-write" and
// "journal" lines).
void trace_file_writes();

// Rolls back an interrupted change in the working directory and removes the
// temporaries crashed runs left. Returns the one text to tell the user ("An
// interrupted save of ATL94 to ZYR_94.BTR was undone."), "" when nothing
// needs telling.
std::string recover_game_directory();
