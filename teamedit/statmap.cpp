/*
 * Reads the map between file order and working order, then uses it to reorder the team in tfb and
 * to find single statistics. LoadStatMap has to run before the other functions, which all go
 * through statmap.
 */
#include "teamedit/statmap.h"

#include <cstdio>
#include <cstring>

#include "teamedit/fieldmap.h"
#include "teamedit/startup.h"
#include "teamedit/state.h"
#include "ui/host.h"
#include "ui/message.h"

statorder::StatMap statmap;

void LoadStatMap() {
  std::memset(statmap.batlabel, 0, sizeof statmap.batlabel);
  std::memset(statmap.pitlabel, 0, sizeof statmap.pitlabel);
  FILE* f = OpenFile("TEREMAP.MAP", "rt", 357);
  auto read_group = [f](int n, int16_t* map, char(*labels)[statorder::kCaptionBytes]) {
    for (int j = 0; j < n; ++j) {
      if (!statorder::ParseMapLine(ReadLine(f), labels[j], map[j])) {
        std::fclose(f);
        errorexit("Bad data (TEREMAP.MAP)");
      }
    }
  };
  // The file holds the batter lines first, then the pitcher lines, read from one handle in that
  // order.
  read_group(formats::kBatterStats, statmap.batmap, statmap.batlabel);
  read_group(formats::kPitcherStats, statmap.pitmap, statmap.pitlabel);
  std::fclose(f);
  // Lines can parse singly and still repeat an index, which would leave another statistic without
  // a slot.
  if (!statorder::IsPermutation(statmap.batmap, formats::kBatterStats) ||
      !statorder::IsPermutation(statmap.pitmap, formats::kPitcherStats))
    errorexit("Bad data (TEREMAP.MAP)");
}

void ToWorkingOrder() {
  statorder::ToWorkingOrder(tfb, statmap);
}
void ToFileOrder() {
  statorder::ToFileOrder(tfb, statmap);
}

int StatSlot(char kind, int index) {
  int slot = statorder::FindSlot(statmap, kind, index);
  if (slot < 0) {
    std::snprintf(ebuf, sizeof ebuf, "Can't map '%c' '%d'", kind, index);
    dialog(ebuf);
  }
  return slot;
}

int BatterStat(int slot, int file_index) {
  int j = StatSlot('b', file_index);
  // j is a working slot, so the result is right only while tfb is in working order.
  return j < 0 ? 0 : tfb.bd[slot].pstat[j];
}

int PitcherStat(int slot, int file_index) {
  int j = StatSlot('p', file_index);
  return j < 0 ? 0 : tfb.pd[slot].pstat[j];
}
