// Any bytes as a team record: the lineup rules load, judge and store every
// lineup whatever its entries name, and never reach outside the batters.
#include <cstdint>
#include <cstring>

#include "teamedit/lineup_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int actualbatters = data[0] % 30;  // beyond 24 too: the rules must bound it
  BB_TFB t;
  std::memset(&t, 0, sizeof t);
  std::memcpy(&t, data + 1, size - 1 < sizeof t ? size - 1 : sizeof t);
  const int length = lineup::Length(t, actualbatters);
  if (length != 8 && length != 9) __builtin_trap();
  for (int n = 0; n < 6; ++n) {
    lineup::CopyUnsetLineup(t, n);
    lineup::Working w = lineup::Load(t, n);
    for (int k = 0; k < lineup::kEntries; ++k) {
      if (w.player[k] < -1 || w.player[k] >= lineup::kBatterSlots) __builtin_trap();
      if (w.posname[k][sizeof w.posname[k] - 1] != '\0') __builtin_trap();
    }
    for (int filled = 0; filled <= lineup::kEntries; ++filled)
      for (int slot : lineup::Eligible(t, w, filled))
        if (slot < 0 || slot >= lineup::kBatterSlots) __builtin_trap();
    lineup::Judge(t, w, length);
    // A stored lineup loads back as it was.
    lineup::Store(t, n, w);
    lineup::Working again = lineup::Load(t, n);
    if (std::memcmp(again.player, w.player, sizeof w.player) != 0) __builtin_trap();
  }
  return 0;
}
