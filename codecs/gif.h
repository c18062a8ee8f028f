// GIF pictures through giflib, decoded to palette indices with colours
// mapped to the display palette by nearest colour (a colour equal to the
// display colour of the same index keeps its index). The first image of the
// file is drawn on its logical screen, the rest filled with the background.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gif {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> px;  // indices into the display palette
};

// 0 on success, negative on a damaged or cut-short file.
int decode(const uint8_t* data, size_t size, const uint8_t display_palette[48], Image& out);

}  // namespace gif
