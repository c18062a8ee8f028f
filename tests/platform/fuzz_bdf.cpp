// Any bytes given to the font reader: it may refuse them, never crash.
#include <cstddef>
#include <cstdint>

#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  text::Font font;
  if (text::parse_bdf(data, size, font) == 0 && !font.loaded()) __builtin_trap();
  return 0;
}
