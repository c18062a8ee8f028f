#include "formats/team_record.h"

#include <cstring>

namespace formats {

void SortRotation(BB_TFB& tfb) {
  // kept: the game's exchange sort, whose handling of equal values the saved
  // files show; memcpy because the entries are packed.
  for (int i = 0; i < kRotationEntries - 1; ++i) {
    for (int j = i + 1; j < kRotationEntries; ++j) {
      if (tfb.rot[i][1] < tfb.rot[j][1]) {
        int16_t hold[3];
        std::memcpy(hold, tfb.rot[i], sizeof hold);
        std::memcpy(tfb.rot[i], tfb.rot[j], sizeof hold);
        std::memcpy(tfb.rot[j], hold, sizeof hold);
      }
    }
  }
}

}  // namespace formats
