// The memory report and the quit confirmation, also when the window's close
// button asks for it.
#pragma once

int memrpt();  // the memory report alert; 0
// "Exit Program": Yes calls terminate, No returns 1. Yes returns 1 too when
// the program's check before leaving says to stay.
int WantToQuit();
// The check WantToQuit runs after Yes: false keeps the program where it was
// (the team editor's save on the way out failed).
void check_before_leaving(bool (*may_leave)());
// From now on a close request of the window asks WantToQuit's question over
// whatever is shown, wherever the program waits; "No" leaves the screen, the
// drawing state and the waiting loop exactly as they were. While the question
// is up (asked either way), a close request does nothing.
void exit_question_on_close();
