/*
 * Copies rectangles between the screen and off-screen buffers and checks which pixels arrive, what
 * is clipped and how many bytes each memory pool has left. A buffer must be created from a pool
 * before it can be copied to or from, and destroying it gives its bytes back. The pools are shared
 * by the whole process, so the fixture sets their sizes again after each test.
 */
#include "platform/vbuffer.h"

#include <gtest/gtest.h>

#include "platform/screen.h"

namespace {

using screen::kHeight;
using screen::kWidth;

// Gives colours 0 to 15. One step in x adds 7 and one in y adds 3, so a copy that is off by one
// pixel in either direction shows a wrong colour.
int pattern(int x, int y) {
  return (x * 7 + y * 3) & 15;
}

class VbufferTest : public ::testing::Test {
 protected:
  void TearDown() override {
    vbuffer::set_pool_size(vbuffer::kConventional, 640L * 1024);
    vbuffer::set_pool_size(vbuffer::kExtended, 8L * 1024 * 1024);
  }
  static void paint() {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) screen::pixels()[y * kWidth + x] = pattern(x, y);
    screen::touch();
  }
};

TEST_F(VbufferTest, RoundTripWithASourceOffset) {
  paint();
  vbuffer::Buffer b;
  ASSERT_EQ(vbuffer::create(b, vbuffer::kExtended, 100, 80), 0);
  // Both corners belong to the rectangle: 199 - 100 + 1 = 100 columns and 129 - 50 + 1 = 80 rows,
  // exactly the buffer.
  ASSERT_EQ(vbuffer::from_screen(199, 129, 100, 50, b), 0);  // reversed corners
  EXPECT_EQ(b.px[0], pattern(100, 50));
  EXPECT_EQ(b.px[79 * 100 + 99], pattern(199, 129));
  screen::clear(0);
  const uint64_t g = screen::generation();
  ASSERT_EQ(vbuffer::to_screen(b, 10, 20, 300, 200, 389, 259), 0);
  EXPECT_GT(screen::generation(), g);
  for (int y = 195; y < 265; ++y)
    for (int x = 295; x < 395; ++x) {
      const bool in = x >= 300 && x <= 389 && y >= 200 && y <= 259;
      // The buffer began at (100, 50) and the copy starts at its pixel (10, 20), so screen (300,
      // 200) must show what was painted at (110, 70). The five-pixel rim must stay 0.
      ASSERT_EQ(screen::get_pixel(x, y), in ? pattern(x - 300 + 110, y - 200 + 70) : 0)
          << x << "," << y;
    }
  vbuffer::destroy(b);
}

TEST_F(VbufferTest, CopiesClipToScreenAndBuffer) {
  paint();
  vbuffer::Buffer b;
  ASSERT_EQ(vbuffer::create(b, vbuffer::kConventional, 50, 40), 0);
  vbuffer::clear(b, 9);
  // Partly above and left of the screen: the buffer keeps the geometry.
  ASSERT_EQ(vbuffer::from_screen(-10, -5, 39, 34, b), 0);
  EXPECT_EQ(b.px[0], 9);
  EXPECT_EQ(b.px[5 * 50 + 9], 9);
  // The screen's corner lands at column 10, row 5 of the buffer. What lies left of it or above has
  // no source and keeps the 9.
  EXPECT_EQ(b.px[5 * 50 + 10], pattern(0, 0));
  EXPECT_EQ(b.px[39 * 50 + 49], pattern(39, 34));
  screen::clear(0);
  // A destination larger than the buffer and crossing the bottom-right corner.
  ASSERT_EQ(vbuffer::to_screen(b, 0, 0, 620, 460, 900, 900), 0);
  EXPECT_EQ(screen::get_pixel(620, 460), 9);
  // From (620, 460) there is room for 20 x 20 pixels, so the last one comes from column 19, row
  // 19.
  EXPECT_EQ(screen::get_pixel(639, 479), b.px[19 * 50 + 19]);
  EXPECT_EQ(screen::get_pixel(619, 460), 0);
  // A source offset past the buffer's end copies nothing.
  ASSERT_EQ(vbuffer::to_screen(b, 50, 0, 0, 0, 10, 10), 0);
  EXPECT_EQ(screen::get_pixel(0, 0), 0);
  // With a negative source offset the buffer's first pixel lands at (5, 5), and the screen before
  // it is left alone.
  ASSERT_EQ(vbuffer::to_screen(b, -5, -5, 0, 0, 10, 10), 0);
  EXPECT_EQ(screen::get_pixel(4, 4), 0);
  EXPECT_EQ(screen::get_pixel(5, 5), 9);
  vbuffer::destroy(b);
  EXPECT_LT(vbuffer::from_screen(0, 0, 9, 9, b), 0);
  EXPECT_LT(vbuffer::to_screen(b, 0, 0, 0, 0, 9, 9), 0);
}

TEST_F(VbufferTest, PoolsCountBytesAndGetThemBack) {
  vbuffer::set_pool_size(vbuffer::kConventional, 10000);
  vbuffer::set_pool_size(vbuffer::kExtended, 3000);
  vbuffer::Buffer a, b, x;
  // Four bit planes, rows padded to a byte: 80 x 150 costs 4 * 10 * 150.
  ASSERT_EQ(vbuffer::create(a, vbuffer::kConventional, 80, 150), 0);
  EXPECT_EQ(vbuffer::free_bytes(vbuffer::kConventional), 4000);
  // 4 * 10 * 101 = 4040 bytes, 40 more than are free. The refusal must leave both the buffer and
  // the pool as they were.
  EXPECT_LT(vbuffer::create(b, vbuffer::kConventional, 80, 101), 0);
  EXPECT_FALSE(b.valid());
  EXPECT_EQ(vbuffer::free_bytes(vbuffer::kConventional), 4000);
  // 4 * 10 * 75 = 3000, the whole pool: an exact fit is accepted.
  EXPECT_EQ(vbuffer::create(x, vbuffer::kExtended, 73, 75), 0);  // the other pool; 73 pads to 80
  EXPECT_EQ(vbuffer::free_bytes(vbuffer::kExtended), 0);
  vbuffer::destroy(a);
  vbuffer::destroy(a);  // harmless twice
  EXPECT_EQ(vbuffer::free_bytes(vbuffer::kConventional), 10000);
  ASSERT_EQ(vbuffer::create(b, vbuffer::kConventional, 80, 100), 0);
  ASSERT_EQ(vbuffer::create(b, vbuffer::kConventional, 10, 10), 0);  // re-created in place
  // The first 4000 bytes came back before the new charge. A width of 10 pads to 2 bytes, so 4 * 2
  // * 10 = 80 are in use.
  EXPECT_EQ(vbuffer::free_bytes(vbuffer::kConventional), 9920);
  vbuffer::destroy(b);
  vbuffer::destroy(x);
  EXPECT_EQ(vbuffer::free_bytes(vbuffer::kExtended), 3000);
  // Sizes of zero or less and an unknown type are refused. The last row would need 2^59 bytes,
  // which does not fit in 32 bits.
  for (auto [type, w, h] : {std::tuple{vbuffer::kConventional, 0, 10},
                            {vbuffer::kConventional, 10, -1},
                            {1, 10, 10},
                            {vbuffer::kExtended, 1 << 30, 1 << 30}})
    EXPECT_LT(vbuffer::create(b, type, w, h), 0) << type << " " << w << "x" << h;
  EXPECT_EQ(vbuffer::free_bytes(vbuffer::kConventional), 10000);
}

}  // namespace
