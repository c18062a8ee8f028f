// Writing a team back where it lives.
#pragma once
#include <string>

#include "filetool/game_dir.h"

namespace filetool {

// Writes after over the record at place (which held before), as one
// transaction kept in the history under command. False with problem when
// nothing was written.
bool store_team(const std::string& dir, const Place& place, const BB_TFB& before,
                const BB_TFB& after, const std::string& command, std::string& problem);

}  // namespace filetool
