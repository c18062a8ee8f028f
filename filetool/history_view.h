// The teams a kept change touched, and a team as it was before the change.
#pragma once
#include <vector>

#include "filetool/game_dir.h"
#include "io/history.h"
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

// The fields a stretch of a data file holds, as "ATL94 batters[0].name", in
// file order; a stretch no team's field holds is named by its bytes
// ("ZYR_94.BTR bytes 0 to 15").
std::vector<std::string> field_names(const Teams& teams, const io::ByteRange& range);

}  // namespace filetool
