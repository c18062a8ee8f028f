// The rules of the lineup editor that need no screen: the lineup length,
// the working copy of a lineup, the eligible batters and the judgement of
// a complete lineup.
#pragma once
#include <string>
#include <vector>

#include "formats/team_record.h"

namespace lineup {

constexpr int kEntries = 9;
constexpr int kBatterSlots = 25;
constexpr int kDesignatedHitter = 9;

// The lineup being edited: the batter slot of every entry (-1 for none) and
// the name of the position the entry plays ("" for none).
struct Working {
  int player[kEntries];
  char posname[kEntries][3];
};

// 9 when a listed batter (slots 0..actualbatters-1) plays DH, else 8.
int Length(const BB_TFB& t, int actualbatters);

// A lineup 2..6 whose first two entries both name batter 0 was never set:
// it becomes a copy of lineup 1.
void CopyUnsetLineup(BB_TFB& t, int n);

// mended: a stored batter slot outside 0..24 is taken as an empty entry.
Working Load(const BB_TFB& t, int n);
// Every entry's batter and the code of its position name (12 for "", 0 for
// a name that is no position).
void Store(BB_TFB& t, int n, const Working& w);

// Batter slots in slot order whose names begin with a character 65..127,
// without the first `filled` working players and without a DH who is
// working player 8.
std::vector<int> Eligible(const BB_TFB& t, const Working& w, int filled);

// The messages a lineup of `length` entries earns, each the lines of one
// alert, in the order they are shown; none when it is legal. Entries
// without a batter count under no position.
std::vector<std::vector<std::string>> Judge(const BB_TFB& t, const Working& w, int length);

}  // namespace lineup
