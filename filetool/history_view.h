// The teams a kept change touched, and a team as it was before the change.
#pragma once
#include <vector>

#include "filetool/game_dir.h"
#include "io/journal_file.h"

namespace filetool {

struct TouchedTeam {
  Place place;
  BB_TFB record;  // as it is now
};

// Every team of teams whose record a range of the change overlaps, read now.
std::vector<TouchedTeam> teams_touched(const Teams& teams, const io::JournalRecord& change);

// A record with the old bytes of the change that fall inside it laid over it.
void lay_old_bytes(const Place& place, const io::JournalRecord& change, BB_TFB& tfb);

}  // namespace filetool
