// The memory report and the quit confirmation, also when the window's close
// button asks for it.
#pragma once

int memrpt();      // the memory report alert; 0
int WantToQuit();  // "Exit Program": Yes calls terminate, No returns 1
// From now on a close request of the window asks WantToQuit's question over
// whatever is shown, wherever the program waits; "No" leaves the screen, the
// drawing state and the waiting loop exactly as they were. While the question
// is up (asked either way), a close request does nothing.
void exit_question_on_close();
