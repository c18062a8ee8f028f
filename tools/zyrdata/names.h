// Fictional names made from syllables: players and team nicknames.
#pragma once
#include <string>

#include "tools/zyrdata/rng.h"

namespace zyrdata {

// "First Last", at most 19 characters.
std::string player_name(Rng& rng);
// The nickname of franchise code 0..37 (fixed, not drawn).
const char* team_nickname(int franchise);

}  // namespace zyrdata
