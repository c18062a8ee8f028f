// The pitch a printer's set-up bytes select.
#include "formats/print_setup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintSetup, PitchOfSetUpBytes) {
  using namespace std::string_literals;
  struct Case {
    std::string bytes;
    int cpi, lpi;
  } cases[] = {
      {""s, 10, 6},
      {"\x1b@\x0f\x1b" "0"s, 17, 8},  // the sample: reset, condensed, 1/8 inch
      {"\x0f"s, 17, 6},
      {"\x1b\x0f"s, 17, 6},
      {"\x1bM\x0f"s, 20, 6},        // condensed elite
      {"\x1bg"s, 15, 6},
      {"\x0f\x12"s, 10, 6},         // DC2 ends condensed
      {"\x0f\x1b@"s, 10, 6},        // a reset after it too
      {"\x1b!\x04"s, 17, 6},        // master select: condensed
      {"\x1b!\x01"s, 12, 6},        // master select: elite
      {"\x1b" "0\x1b" "2"s, 10, 6},
      {"\x1b" "3\x0f"s, 10, 6},     // the SI is ESC 3's argument, not a code
      {"\x1bl\x1b" "0"s, 10, 6},    // so is the ESC after ESC l
      {"\x1b"s, 10, 6},             // cut short
      {"\x1b!"s, 10, 6},
  };
  for (const Case& c : cases) {
    const formats::Pitch p = formats::setup_pitch(c.bytes);
    EXPECT_EQ(p.cpi, c.cpi) << testing::PrintToString(c.bytes);
    EXPECT_EQ(p.lpi, c.lpi) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
