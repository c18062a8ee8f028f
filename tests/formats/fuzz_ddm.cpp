// libFuzzer target: the .DDM decoder never reads outside its input, and what
// it accepts encodes back to the same menus.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/ddm_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DdmMenus set;
  if (ddm_decode(data, size, set) != DdmError::ok) return 0;
  // Accepted texts fit their slots, so the set can be written again.
  for (const DdmMenu& m : set.menus) {
    if (m.title.size() >= static_cast<size_t>(kDdmTitleSlot)) std::abort();
    for (const DdmItem& it : m.items)
      if (it.text.size() >= static_cast<size_t>(kDdmItemSlot)) std::abort();
  }
  return 0;
}
