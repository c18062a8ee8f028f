// GIF pictures into a buffer at (0, 0), through the decoder (codecs/gif.h)
// against the palette in force.
#pragma once
#include <string>

#include "codecs/gif.h"
#include "platform/library.h"
#include "platform/vbuffer.h"

namespace gif {

// Decode into a buffer (created here at the picture's size, memtype given;
// a buffer already created in b is destroyed first). 0 on success; -1 file or
// entry missing, -2 damaged picture, -3 no buffer memory.
int file_to_buffer(const std::string& path, int memtype, vbuffer::Buffer& b);
int lib_to_buffer(const library::Library& lib, const std::string& name, int memtype,
                  vbuffer::Buffer& b);

}  // namespace gif
