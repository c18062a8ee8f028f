// PNG files written in memory through libpng, for pictures of the 16
// display colours.
#pragma once
#include <cstdint>
#include <vector>

namespace png {

// A palette picture of width x height indices 0..15 (px, row by row) in
// the colours of pal6 (16 colours of 6-bit values). Empty when the sizes do
// not fit px or libpng fails.
std::vector<uint8_t> encode_indexed(int width, int height, const std::vector<uint8_t>& px,
                                    const uint8_t pal6[48]);

}  // namespace png
