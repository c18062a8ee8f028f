// An error that ends a program before its window opens. On a terminal the
// lines the caller wrote to standard error say it; started from a desktop
// menu (standard error no terminal) nobody would see them, so the text is
// shown in a box in a window too, when a display is there.
#pragma once
#include <string>
#include <vector>

[[noreturn]] void end_before_window(const char* window_title, const std::vector<std::string>& lines,
                                    int status);
