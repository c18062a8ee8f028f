// The user's settings file, $XDG_CONFIG_HOME/zyr/zyr.ini (else
// ~/.config/zyr/zyr.ini, the home from $HOME or else the password
// database): NAME = VALUE lines for the game directory, the window and the
// sound; ';' or '#' at a line's start or after a blank starts a comment. The
// file is optional; a bad line is reported on stderr with its number and the
// others are used.
#pragma once
#include <string>

struct Settings {
  std::string directory;  // "" = none; a relative one is below the file's folder
  int scale = 0;          // 0 = fit the desktop
  bool fullscreen = false;
  bool sound = true;
  bool printer_raw = false;   // printer = raw: the printer takes its own control codes
  std::string printer_queue;  // "" = the system's default destination
  // What quitting hands over to in place of the game's ZYRGM.EXE: "" = that
  // program of the game directory, "none" = nothing (as nogm), else a
  // command (words split at blanks, no shell) given its argument RELOAD.
  std::string handover;
};

constexpr int kMaxScale = 8;

// "" when there is no home to look in.
std::string settings_path();
// The settings in path; a missing file gives the defaults without a word.
Settings read_settings(const std::string& path);
