// Running the stats keeper in a fresh game directory under a script.
#pragma once
#include <string>
#include <vector>

#include "tests/support/scenario.h"

namespace sk {

// Script pieces. The league choice answers the first alert (Enter = League A).
inline constexpr const char* kPickA = "key Enter\n";
inline constexpr const char* kPickB = "key Tab\nkey Enter\n";
inline constexpr const char* kPickC = "key Tab\nkey Tab\nkey Enter\n";
inline constexpr const char* kCancelLeague = "key End\nkey Enter\n";
// Esc, then "Yes" in "Exit Program".
inline constexpr const char* kQuit = "key Esc\nkey Enter\n";
// Menu commands from the keyboard.
inline constexpr const char* kAbout = "key A-F\nkey Enter\n";
inline constexpr const char* kBackUp = "key A-F\nkey Down\nkey Enter\n";
inline constexpr const char* kLeagueAgain = "key A-F\nkey Down\nkey Down\nkey Enter\n";
inline constexpr const char* kExtract = "key A-O\nkey Enter\n";
inline constexpr const char* kOverwrite = "key A-O\nkey Down\nkey Enter\n";
inline constexpr const char* kDescriptions = "key A-H\nkey Enter\n";

// "key Down" n times.
std::string downs(int n);

// A game directory with a stand-in ZYRGM.EXE.
std::string game_dir(const std::string& name);
// Runs the stats keeper in dir.
scenario::Result run(const std::string& dir, const std::string& script,
                     const std::vector<std::string>& args = {});
// The lines the stand-in ZYRGM.EXE was started with ("" when never).
std::string gm_args(const std::string& dir);
// Names of the regular files in dir whose extension is ext (any case).
std::vector<std::string> files_with_extension(const std::string& dir, const std::string& ext);

}  // namespace sk
