// The window's conversion of colour indices to ARGB: each byte shuffle the
// processor can run (16 and 32 pixels at a time) gives exactly the plain
// loop's bytes, for every index byte, for lengths that end inside a block
// and start off its alignment, and for random frames through random tables;
// so does the one convert chooses.
#include "platform/frame_convert.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using platform::frame::Table;

struct Way {
  const char* name;
  bool (*convert)(const uint8_t*, uint32_t*, std::size_t, const Table&);
  bool (*available)();
};
const Way kWays[] = {{"SSSE3", platform::frame::convert_simd, platform::frame::simd_available},
                     {"AVX2", platform::frame::convert_wide, platform::frame::avx2_available}};

std::vector<uint32_t> plain(const std::vector<uint8_t>& px, size_t from, size_t n, const Table& t) {
  std::vector<uint32_t> out(n, 0xDEADBEEFu);
  platform::frame::convert_plain(px.data() + from, out.data(), n, t);
  return out;
}

std::vector<uint32_t> by(const Way& way, const std::vector<uint8_t>& px, size_t from, size_t n,
                         const Table& t) {
  std::vector<uint32_t> out(n, 0xDEADBEEFu);
  EXPECT_TRUE(way.convert(px.data() + from, out.data(), n, t)) << way.name;
  return out;
}

// The ways this processor runs; the test is skipped where it has none.
std::vector<const Way*> runnable() {
  std::vector<const Way*> ways;
  for (const Way& w : kWays)
    if (w.available())
      ways.push_back(&w);
    else
      EXPECT_FALSE(w.convert(nullptr, nullptr, 0, Table{})) << w.name;
  return ways;
}

// Every byte of each entry different, so that a plane swapped or shifted shows.
void distinct_table(Table& t) {
  for (int i = 0; i < 16; ++i)
    t[i] = 0x01000000u * static_cast<uint32_t>(0xF0 - i) | 0x10000u * static_cast<uint32_t>(i * 5) |
           0x100u * static_cast<uint32_t>(0x80 + i) | static_cast<uint32_t>(i * 11 + 3);
}

TEST(FrameConvert, EveryIndexByteGivesItsTableEntry) {
  const auto ways = runnable();
  if (ways.empty()) GTEST_SKIP() << "no SSSE3 on this processor";
  Table t;
  distinct_table(t);
  std::vector<uint8_t> px(256);
  for (int i = 0; i < 256; ++i) px[i] = static_cast<uint8_t>(i);
  const std::vector<uint32_t> want = plain(px, 0, px.size(), t);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(want[i], t[i & 15]) << i;
  for (const Way* w : ways) EXPECT_EQ(by(*w, px, 0, px.size(), t), want) << w->name;
}

TEST(FrameConvert, OddLengthsAndOffsetsMatchThePlainLoop) {
  const auto ways = runnable();
  if (ways.empty()) GTEST_SKIP() << "no SSSE3 on this processor";
  Table t;
  distinct_table(t);
  std::vector<uint8_t> px(200);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 37 + 11);
  for (const Way* w : ways)
    for (size_t from : {0, 1, 3, 15, 31})
      for (size_t n : {0, 1, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 80, 161})
        EXPECT_EQ(by(*w, px, from, n, t), plain(px, from, n, t))
            << w->name << " " << from << " " << n;
}

TEST(FrameConvert, RandomFramesMatchThePlainLoop) {
  const auto ways = runnable();
  if (ways.empty()) GTEST_SKIP() << "no SSSE3 on this processor";
  std::mt19937 rng(30);
  std::vector<uint8_t> px(640 * 480);
  for (int frame = 0; frame < 8; ++frame) {
    Table t;
    for (auto& e : t) e = static_cast<uint32_t>(rng());
    for (auto& p : px) p = static_cast<uint8_t>(rng());
    const std::vector<uint32_t> want = plain(px, 0, px.size(), t);
    for (const Way* w : ways) ASSERT_EQ(by(*w, px, 0, px.size(), t), want) << w->name << frame;
    std::vector<uint32_t> chosen(px.size());
    platform::frame::convert(px.data(), chosen.data(), px.size(), t);
    ASSERT_EQ(chosen, want) << frame;
  }
}

}  // namespace
