#include <cstring>

#include "formats/team_record.h"
#include "teamedit/edit.h"
#include "teamedit/state.h"
#include "teamedit/statmap.h"

namespace {

// An empty slot: all zero but for the team byte and the photo number -1.
// kept: the photo number goes where the stat order map puts it.
template <typename Slot>
void Blank(Slot& s, char kind, int photo_index) {
  std::memset(&s, 0, sizeof s);
  s.team = static_cast<signed char>(teamcode);
  int j = StatSlot(kind, photo_index);
  if (j >= 0) s.pstat[j] = -1;
}

}  // namespace

void DeletePlayer(int row) {
  if (showbatters) {
    if (row < 0 || row >= actualbatters || actualbatters <= 1) return;
    for (int k = row; k < formats::kBatterSlots - 1; ++k)
      std::memcpy(&tfb.bd[k], &tfb.bd[k + 1], sizeof(BATTERDATA));
    Blank(tfb.bd[actualbatters], 'b', formats::kBatterPhotoStat);
    --actualbatters;
    if (row >= actualbatters) curbatter = actualbatters - 1;
  } else {
    if (row < 0 || row >= actualpitchers || actualpitchers <= 1) return;
    for (int k = row; k < formats::kPitcherSlots - 1; ++k)
      std::memcpy(&tfb.pd[k], &tfb.pd[k + 1], sizeof(PITCHERDATA));
    Blank(tfb.pd[actualpitchers < formats::kPitcherSlots ? actualpitchers : 14], 'p',
          formats::kPitcherPhotoStat);
    --actualpitchers;
    if (row >= actualpitchers) curpitcher = actualpitchers - 1;
  }
  teamchanged = 1;
}
