// Writing a team back where it lives, as one journaled transaction that the
// history keeps.
#pragma once
#include <string>

#include "filetool/game_dir.h"
#include "io/status.h"

namespace filetool {

// Writes after over the record at place, which must still hold before (else
// nothing is written: another program changed it meanwhile). command is the
// history's name for the change. True with number set to the history entry;
// false with problem set when nothing was written. A journal that a crash
// left is rolled back first; recovered then says what was undone.
bool store_team(const std::string& dir, const Place& place, const BB_TFB& before,
                const BB_TFB& after, const std::string& command, int& number, std::string& problem,
                std::string& recovered);

// The words for a lock another program holds, or the status's reason.
std::string reason_of(const io::Status& s);

}  // namespace filetool
