// The stat order map of the loaded team ("TEREMAP.MAP"): working order of
// the statistics on the pages, their captions, and the lookup by file index.
#pragma once

#include "formats/statorder.h"

extern statorder::StatMap statmap;  // batmap, pitmap, batlabel, pitlabel

// Start-up: reads "TEREMAP.MAP"; a bad line ends with "Bad data (TEREMAP.MAP)".
void LoadStatMap();
// Permute every player of tfb between file order and working order.
void ToWorkingOrder();
void ToFileOrder();
// The working slot of file index `index` of kind 'b' or 'p'; shows
// "Can't map '%c' '%d'" and returns -1 when there is none.
int StatSlot(char kind, int index);

// A player's statistic by file index, read through StatSlot; 0 when unmapped.
int BatterStat(int slot, int file_index);
int PitcherStat(int slot, int file_index);
