/*
 * Packs 16-colour indices two to a byte and has libpng write them as a 4-bit palette PNG, with
 * append() collecting the output in a vector instead of a file. Sizes are checked before any
 * libpng structure exists, and a failure on the way gives an empty vector, never a partial file.
 */
#include "codecs/png.h"

#include <png.h>

#include <csetjmp>

#include "codecs/palette.h"

namespace png {
namespace {

void append(png_structp p, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
  out->insert(out->end(), data, data + n);
}

void no_flush(png_structp) {}

}  // namespace

std::vector<uint8_t> encode_indexed(int width, int height, const std::vector<uint8_t>& px,
                                    const uint8_t pal6[48]) {
  if (width <= 0 || height <= 0 || px.size() != static_cast<size_t>(width) * height) return {};
  // Two pixels a byte, the high nibble first.
  const size_t stride = (static_cast<size_t>(width) + 1) / 2;
  // Zeroed because the nibbles are ORed in; an odd width leaves the last low nibble 0. A width of
  // 5 gives a stride of 3.
  std::vector<uint8_t> rows(stride * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      rows[y * stride + x / 2] |= (px[static_cast<size_t>(y) * width + x] & 0x0F)
                                  << (x & 1 ? 0 : 4);

  std::vector<uint8_t> out;
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = p ? png_create_info_struct(p) : nullptr;
  if (!info) {
    png_destroy_write_struct(&p, nullptr);
    return {};
  }
  // libpng reports an error by jumping back here with a nonzero result. Both vectors are built
  // before this point, so the jump skips no destructor of theirs.
  if (setjmp(png_jmpbuf(p))) {
    png_destroy_write_struct(&p, &info);
    return {};
  }
  png_set_write_fn(p, &out, append, no_flush);
  png_set_IHDR(p, info, width, height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int i = 0; i < 16; ++i)
    colours[i] = {palette::dac_to_8bit(pal6[3 * i] & 0x3F),
                  palette::dac_to_8bit(pal6[3 * i + 1] & 0x3F),
                  palette::dac_to_8bit(pal6[3 * i + 2] & 0x3F)};
  png_set_PLTE(p, info, colours, 16);
  png_write_info(p, info);
  for (int y = 0; y < height; ++y) png_write_row(p, rows.data() + y * stride);
  png_write_end(p, nullptr);
  png_destroy_write_struct(&p, &info);
  return out;
}

}  // namespace png
