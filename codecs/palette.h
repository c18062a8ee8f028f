// The 16-colour display palette as the pictures and the screen know it:
// 6-bit DAC values, three a colour.
#pragma once
#include <cstdint>

namespace palette {

constexpr int kBytes = 48;

// The standard 16-colour PC palette (0 black, 1 blue, ... 15 white).
inline constexpr uint8_t kStandard[kBytes] = {
    0,  0,  0,   // black
    0,  0,  42,  // blue
    0,  42, 0,   // green
    0,  42, 42,  // cyan
    42, 0,  0,   // red
    42, 0,  42,  // magenta
    42, 21, 0,   // brown
    42, 42, 42,  // light grey
    21, 21, 21,  // dark grey
    21, 21, 63,  // light blue
    21, 63, 21,  // light green
    21, 63, 63,  // light cyan
    63, 21, 21,  // light red
    63, 21, 63,  // light magenta
    63, 63, 21,  // yellow
    63, 63, 63,  // white
};

// A 6-bit DAC value (0..63) as an 8-bit channel (63 -> 255).
constexpr uint8_t dac_to_8bit(uint8_t v) {
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

}  // namespace palette
