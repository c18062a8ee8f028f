// Any bytes through the GIF loader: refused or a picture of the size it says.
#include <cstdlib>

#include "platform/gif.h"
#include "platform/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gif::Image img;
  if (gif::decode(data, size, screen::standard_palette(), img) != 0) return 0;
  if (img.px.size() != static_cast<size_t>(img.width) * img.height) std::abort();
  for (uint8_t p : img.px)
    if (p > 15) std::abort();
  return 0;
}
