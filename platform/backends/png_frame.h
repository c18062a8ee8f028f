// The current frame as a PNG picture (internal to the platform).
#pragma once
#include <string>

namespace platform {

// Writes the 640x480 frame through the current palette as an 8-bit RGB PNG.
// False with a reason when the file cannot be written.
bool write_frame_png(const std::string& path, std::string& error);

}  // namespace platform
