// Any bytes as "ZYRHATS.RSC": a map cut short or with a wrong header is
// refused; from a map that is taken, every franchise's cap is copied off the
// cap sheet from wherever its record says, clipped to the sheet.
#include <cstdint>

#include "formats/capmap.h"
#include "formats/tables.h"
#include "platform/vbuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vbuffer::Buffer sheet = [] {
    vbuffer::Buffer b;
    if (vbuffer::create(b, vbuffer::kConventional, 640, 480) != 0) __builtin_trap();
    return b;
  }();
  capmap::CapMap m;
  bool taken = capmap::Parse(data, size, m);
  if (size < capmap::kBytes && taken) __builtin_trap();
  if (!taken) return 0;
  for (int i = 0; i <= formats::kFranchises; ++i) {
    const capmap::HatRecord* h = capmap::Find(m, formats::teamabbr[i]);
    if (h == nullptr) continue;
    if (h < m.hatrec || h >= m.hatrec + capmap::kRecords) __builtin_trap();
    vbuffer::to_screen(sheet, h->x, h->y, 8, 413, 83, 471);
  }
  capmap::Find(m, "");
  capmap::Find(m, "A");
  return 0;
}
