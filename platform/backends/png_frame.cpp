/*
 * Expands the screen's colour indices through the palette into an RGB buffer, then hands it row by
 * row to libpng. Once the file is open, every return closes it first.
 */
#include "platform/backends/png_frame.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/screen.h"

namespace platform {

bool write_frame_png(const std::string& path, std::string& error) {
  uint8_t pal[screen::kPaletteBytes];
  screen::get_palette(pal);
  const uint8_t* px = screen::pixels();
  std::vector<uint8_t> rgb(static_cast<size_t>(screen::kWidth) * screen::kHeight * 3);
  for (size_t i = 0; i < static_cast<size_t>(screen::kWidth) * screen::kHeight; ++i) {
    // The low four bits choose a three-byte entry: pixel 0x12 gives 2, so c points at pal[6].
    const uint8_t* c = pal + 3 * (px[i] & 15);
    for (int k = 0; k < 3; ++k) rgb[3 * i + k] = dac_to_8bit(c[k] & 63);
  }

  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A failed png also leaves info null, so one test covers both.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(f);
    error = "out of memory";
    return false;
  }
  // libpng errors jump back here; f and rgb are set earlier and not reassigned after.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    error = "PNG encoding failed";
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, screen::kWidth, screen::kHeight, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < screen::kHeight; ++y)
    png_write_row(png, rgb.data() + static_cast<size_t>(y) * screen::kWidth * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered bytes, so a full disk may first show here.
  if (std::fclose(f) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace platform
