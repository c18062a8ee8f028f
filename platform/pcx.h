// PCX pictures: 16-colour 4-plane (read and write) and 8-bit with a VGA palette
// (read, mapped to the nearest of the 16 display colours).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/library.h"
#include "platform/vbuffer.h"

namespace pcx {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> px;  // indices 0..15
  uint8_t palette[48] = {};  // 6-bit values
};

// 0 on success, negative on a truncated or inconsistent file.
int decode(const uint8_t* data, size_t size, Image& out);
std::vector<uint8_t> encode(const Image& img);

// Library picture into a buffer at (x, y) / its palette.
int lib_to_buffer(const library::Library& lib, const std::string& name, vbuffer::Buffer& b,
                  int x, int y);
int lib_palette(const library::Library& lib, const std::string& name, uint8_t pal[48]);

// Whole screen to a PCX file and back (at 0, 0).
int screen_to_file(const std::string& path);
int file_to_screen(const std::string& path);

}  // namespace pcx
