/*
 * Checks the indexed PNG encoder by decoding its output with libpng and comparing each pixel with
 * its palette colour. It also checks that sizes which disagree with the pixel count, or are zero,
 * give an empty result.
 */
#include "codecs/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "codecs/palette.h"

namespace {

struct Rgb {
  int width = 0, height = 0;
  std::vector<uint8_t> px;
};

// Read back with libpng's own reader, as any viewer would.
bool read_png(const std::vector<uint8_t>& bytes, Rgb& out) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return false;
  // Asking for RGB makes libpng expand the palette indices to three bytes a pixel.
  img.format = PNG_FORMAT_RGB;
  out.width = img.width;
  out.height = img.height;
  out.px.resize(PNG_IMAGE_SIZE(img));
  return png_image_finish_read(&img, nullptr, out.px.data(), 0, nullptr) != 0;
}

TEST(Png, IndexedPictureReadsBackInItsPaletteColours) {
  // An odd width puts the last pixel of each row in a half-used byte.
  const int w = 5, h = 3;
  std::vector<uint8_t> px(w * h);
  // Gives 0, 7, 14, 5, 12 in the first row; the 15 pixels all get different indices.
  for (int i = 0; i < w * h; ++i) px[i] = static_cast<uint8_t>((i * 7) % 16);
  const std::vector<uint8_t> bytes = png::encode_indexed(w, h, px, palette::kStandard);
  Rgb back;
  ASSERT_TRUE(read_png(bytes, back));
  ASSERT_EQ(back.width, w);
  ASSERT_EQ(back.height, h);
  for (int i = 0; i < w * h; ++i)
    for (int c = 0; c < 3; ++c)
      ASSERT_EQ(back.px[3 * i + c], palette::dac_to_8bit(palette::kStandard[3 * px[i] + c]))
          << "pixel " << i;
}

TEST(Png, SizesThatDoNotFitThePixelsGiveNothing) {
  const std::vector<uint8_t> px(6, 1);
  // Six pixels are too few for 4 by 2 but fit 3 by 2.
  EXPECT_TRUE(png::encode_indexed(4, 2, px, palette::kStandard).empty());
  EXPECT_TRUE(png::encode_indexed(0, 0, {}, palette::kStandard).empty());
  EXPECT_FALSE(png::encode_indexed(3, 2, px, palette::kStandard).empty());
}

}  // namespace
