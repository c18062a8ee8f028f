// The screenshot key of the window (internal to the window backend): the
// 640x480 frame as a PNG in the pictures folder.
#pragma once
#include <string>

namespace platform::sdl {

// The folder screenshots go to: zyr/ in the XDG pictures folder (as
// user-dirs.dirs names it, else ~/Pictures); "" when there is no home.
std::string screenshot_folder();

// Writes the frame (no pointer) as PROGRAM-YYYYMMDD-HHMMSS.png there, the
// folder made when missing. The file's name, or "" with a reason in error.
std::string write_screenshot(const std::string& program, std::string& error);

}  // namespace platform::sdl
