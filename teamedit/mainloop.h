// The first question, the main loop and the two command tables.
#pragma once

// "Load" or "New"; ends with "No team loaded." when no team came of it.
void FirstQuestion();
[[noreturn]] void MainLoop();
void DoCommand(int n);
void handleDDMEvent(int code);
void handleMouseEvent();
