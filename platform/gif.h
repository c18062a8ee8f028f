// GIF pictures through giflib, decoded into a buffer at (0, 0) with colours
// mapped to the display palette by nearest colour (a colour equal to the
// display colour of the same index keeps its index). The first image of the
// file is drawn on its logical screen, the rest filled with the background.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/library.h"
#include "platform/vbuffer.h"

namespace gif {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> px;  // indices into the display palette in force
};

// 0 on success, negative on a damaged or cut-short file.
int decode(const uint8_t* data, size_t size, const uint8_t display_palette[48], Image& out);
// Decode into a buffer (created here at the picture's size, memtype given;
// a buffer already created in b is destroyed first). 0 on success; -1 file or
// entry missing, -2 damaged picture, -3 no buffer memory.
int file_to_buffer(const std::string& path, int memtype, vbuffer::Buffer& b);
int lib_to_buffer(const library::Library& lib, const std::string& name, int memtype,
                  vbuffer::Buffer& b);

}  // namespace gif
