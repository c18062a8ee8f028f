// The window's conversion of colour indices to ARGB: the byte shuffle gives
// exactly the plain loop's bytes, for every index byte, for lengths that end
// inside a block of sixteen and start off its alignment, and for random
// frames through random tables.
#include "platform/frame_convert.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using platform::frame::Table;

std::vector<uint32_t> plain(const std::vector<uint8_t>& px, size_t from, size_t n, const Table& t) {
  std::vector<uint32_t> out(n, 0xDEADBEEFu);
  platform::frame::convert_plain(px.data() + from, out.data(), n, t);
  return out;
}

std::vector<uint32_t> simd(const std::vector<uint8_t>& px, size_t from, size_t n, const Table& t) {
  std::vector<uint32_t> out(n, 0xDEADBEEFu);
  EXPECT_TRUE(platform::frame::convert_simd(px.data() + from, out.data(), n, t));
  return out;
}

// Every byte of each entry different, so that a plane swapped or shifted shows.
void distinct_table(Table& t) {
  for (int i = 0; i < 16; ++i)
    t[i] = 0x01000000u * static_cast<uint32_t>(0xF0 - i) | 0x10000u * static_cast<uint32_t>(i * 5) |
           0x100u * static_cast<uint32_t>(0x80 + i) | static_cast<uint32_t>(i * 11 + 3);
}

TEST(FrameConvert, EveryIndexByteGivesItsTableEntry) {
  if (!platform::frame::simd_available()) GTEST_SKIP() << "no SSSE3 on this processor";
  Table t;
  distinct_table(t);
  std::vector<uint8_t> px(256);
  for (int i = 0; i < 256; ++i) px[i] = static_cast<uint8_t>(i);
  const std::vector<uint32_t> want = plain(px, 0, px.size(), t);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(want[i], t[i & 15]) << i;
  EXPECT_EQ(simd(px, 0, px.size(), t), want);
}

TEST(FrameConvert, OddLengthsAndOffsetsMatchThePlainLoop) {
  if (!platform::frame::simd_available()) GTEST_SKIP() << "no SSSE3 on this processor";
  Table t;
  distinct_table(t);
  std::vector<uint8_t> px(100);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 37 + 11);
  for (size_t from : {0, 1, 3, 15})
    for (size_t n : {0, 1, 15, 16, 17, 31, 33, 80})
      EXPECT_EQ(simd(px, from, n, t), plain(px, from, n, t)) << from << " " << n;
}

TEST(FrameConvert, RandomFramesMatchThePlainLoop) {
  if (!platform::frame::simd_available()) GTEST_SKIP() << "no SSSE3 on this processor";
  std::mt19937 rng(30);
  std::vector<uint8_t> px(640 * 480);
  for (int frame = 0; frame < 8; ++frame) {
    Table t;
    for (auto& e : t) e = static_cast<uint32_t>(rng());
    for (auto& p : px) p = static_cast<uint8_t>(rng());
    ASSERT_EQ(simd(px, 0, px.size(), t), plain(px, 0, px.size(), t)) << frame;
    std::vector<uint32_t> chosen(px.size());
    platform::frame::convert(px.data(), chosen.data(), px.size(), t);
    ASSERT_EQ(chosen, plain(px, 0, px.size(), t)) << frame;
  }
}

}  // namespace
