// The floors for a frame: N times, one 640x480 frame of colour indices
// converted to ARGB through a 16-entry table. "plain" (the default) is the
// loop written plainly; "fast" is the window's own conversion (the widest
// byte shuffle the processor has); "ssse3" and "avx2" are the 16- and
// 32-pixel shuffles themselves (exit status 2 where the processor lacks
// one); "copy" is the plain loop and the result copied once more, as a
// window's texture takes it (the redraw rows' floor since they were set).
#include "platform/frame_convert.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1;
  const bool fast = argc > 2 && std::strcmp(argv[2], "fast") == 0;
  const bool copy = argc > 2 && std::strcmp(argv[2], "copy") == 0;
  const bool ssse3 = argc > 2 && std::strcmp(argv[2], "ssse3") == 0;
  const bool avx2 = argc > 2 && std::strcmp(argv[2], "avx2") == 0;
  if ((ssse3 && !platform::frame::simd_available()) || (avx2 && !platform::frame::avx2_available()))
    return 2;
  constexpr int kPixels = 640 * 480;
  std::vector<uint8_t> px(kPixels);
  for (int i = 0; i < kPixels; ++i) px[i] = static_cast<uint8_t>(i * 7 % 16);
  uint32_t argb[16];
  for (int i = 0; i < 16; ++i) argb[i] = 0xFF000000u | static_cast<uint32_t>(i) * 0x111111u;
  std::vector<uint32_t> frame(kPixels), texture(copy ? kPixels : 0);
  volatile uint32_t sink = 0;
  for (int k = 0; k < n; ++k) {
    if (fast)
      platform::frame::convert(px.data(), frame.data(), kPixels, argb);
    else if (ssse3)
      platform::frame::convert_simd(px.data(), frame.data(), kPixels, argb);
    else if (avx2)
      platform::frame::convert_wide(px.data(), frame.data(), kPixels, argb);
    else
      for (int i = 0; i < kPixels; ++i) frame[i] = argb[px[i] & 15];
    if (copy) std::memcpy(texture.data(), frame.data(), kPixels * sizeof(uint32_t));
    sink = sink + (copy ? texture : frame)[k % kPixels];
    px[k % kPixels] ^= 1;
  }
  return static_cast<int>(sink & 0);
}
