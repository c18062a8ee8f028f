// The stat order map: the permutation between the file order of every
// player's pstat array and the editor's working order (the order of the
// fields on the roster pages), with the caption of each working slot.
#pragma once
#include <cstdint>
#include <string_view>

#include "formats/team_record.h"

namespace statorder {

constexpr int kCaptionBytes = 12;

struct StatMap {
  int16_t batmap[formats::kBatterStats] = {};  // working slot -> file index
  int16_t pitmap[formats::kPitcherStats] = {};
  char batlabel[formats::kBatterStats][kCaptionBytes] = {};
  char pitlabel[formats::kPitcherStats][kCaptionBytes] = {};
};

// One tidied map line "caption,index": the caption (cut to 11 characters)
// and the decimal value after the first comma. False when there is no comma.
bool ParseMapLine(std::string_view line, char (&caption)[kCaptionBytes], int16_t& index);

// mended: a map that is not a permutation of 0..n-1 would read outside a
// player's statistics or lose some of them on the next save, so it is refused.
bool IsPermutation(const int16_t* map, int n);

void ToWorkingOrder(BB_TFB& tfb, const StatMap& m);
void ToFileOrder(BB_TFB& tfb, const StatMap& m);

// Working slot of a file index; kind 'b'/'B' batter, 'p'/'P' pitcher; -1 when
// no slot holds it or the kind is unknown.
int FindSlot(const StatMap& m, char kind, int index);

}  // namespace statorder
