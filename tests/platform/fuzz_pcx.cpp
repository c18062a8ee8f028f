// Any bytes through the PCX decoder; whatever decodes must encode and read
// back to the same pixels.
#include <cstdlib>

#include "platform/pcx.h"
#include "platform/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pcx::Image img;
  if (pcx::decode(data, size, screen::standard_palette(), img) != 0) return 0;
  if (img.width * img.height > 1 << 20) return 0;
  std::vector<uint8_t> file = pcx::encode(img);
  pcx::Image back;
  if (pcx::decode(file.data(), file.size(), screen::standard_palette(), back) != 0 ||
      back.px != img.px)
    std::abort();
  return 0;
}
