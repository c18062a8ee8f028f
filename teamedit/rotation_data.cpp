/*
 * Builds a fresh rotation in tfb from the pitcher slots in slot order, blank ones included;
 * sorting is left to SaveTeam.
 */
#include "teamedit/rotation_data.h"

#include "formats/team_record.h"
#include "teamedit/state.h"
#include "teamedit/statmap.h"
#include "ui/boxes.h"

void CreateRotationData() {
  for (int i = 0; i < formats::kRotationEntries; ++i) {
    tfb.rot[i][0] = static_cast<int16_t>(i + 1);
    tfb.rot[i][1] = static_cast<int16_t>(PitcherStat(i, formats::kPitcherGsStat));
    tfb.rot[i][2] = 0;
  }
  teamchanged = 1;
}

void RotationDataQuestion() {
  // The result is the index of the button, so 0 is Create.
  if (ShowAlert({"If you already have rotation data,", "this process will destroy it, and",
                 "replace it with new data."},
                "Create Rotation Data", "Create|Don't Create") == 0)
    CreateRotationData();
}
