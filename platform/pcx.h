// PCX pictures on the screen: the decoder (codecs/pcx.h) against the palette
// in force, library pictures into buffers, the whole screen to a file and back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "codecs/pcx.h"
#include "platform/library.h"
#include "platform/vbuffer.h"

namespace pcx {

// decode() with the palette in force as the display palette.
int decode(const uint8_t* data, size_t size, Image& out);

// Library picture into a buffer at (x, y), clipped to the buffer / its palette.
// 0 on success; -1 entry missing, -2 damaged picture, -3 buffer not created.
int lib_to_buffer(const library::Library& lib, const std::string& name, vbuffer::Buffer& b, int x,
                  int y);
// The same at (0, 0), decoded straight into the buffer with no picture of
// its own: for a caller that gives up on a damaged picture, since the
// buffer may then be partly written.
int lib_into_buffer(const library::Library& lib, const std::string& name, vbuffer::Buffer& b);
int lib_palette(const library::Library& lib, const std::string& name, uint8_t pal[48]);

// Whole screen to a PCX file and back (at 0, 0; the palette is left alone).
// 0 on success; -1 the file cannot be opened or written, -2 damaged picture.
int screen_to_file(const std::string& path);
int file_to_screen(const std::string& path);

}  // namespace pcx
