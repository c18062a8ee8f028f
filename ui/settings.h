// The user's settings file, $XDG_CONFIG_HOME/zyr/zyr.ini (else
// ~/.config/zyr/zyr.ini): NAME = VALUE lines for the game directory, the
// window and the sound. The file is optional; a bad line is reported on
// stderr with its number and the others are used.
#pragma once
#include <string>

struct Settings {
  std::string directory;  // "" = the current directory
  int scale = 0;          // 0 = fit the desktop
  bool fullscreen = false;
  bool sound = true;
};

constexpr int kMaxScale = 8;

std::string settings_path();
// The settings in path; a missing file gives the defaults without a word.
Settings read_settings(const std::string& path);
