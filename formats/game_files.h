// The files that make a folder a game directory: the image libraries, the
// menu resources, the maps and tables, the team databases and the league
// files, by the names the programs use (matched in any letter case).
#pragma once
#include <string>
#include <vector>

namespace formats {

// The game's file names, as the programs spell them.
const std::vector<std::string>& game_file_names();

// The regular files of dir that are game files, as they are named on disk,
// in byte order (empty when dir cannot be read).
std::vector<std::string> game_files_in(const std::string& dir);

// dir holds at least one game file: it is a game directory, complete or not.
bool is_game_directory(const std::string& dir);

}  // namespace formats
