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
      // ESC is \033, SI \017, DC2 \022 (octal, so that a digit may follow).
      // clang-format off
      {""s, 10, 6},
      {"\033@\017\0330"s, 17, 8},  // the sample: reset, condensed, 1/8 inch
      {"\017"s, 17, 6},
      {"\033\017"s, 17, 6},
      {"\033M\017"s, 20, 6},       // condensed elite
      {"\033g"s, 15, 6},
      {"\017\022"s, 10, 6},        // DC2 ends condensed
      {"\017\033@"s, 10, 6},       // a reset after it too
      {"\033!\004"s, 17, 6},       // master select: condensed
      {"\033!\001"s, 12, 6},       // master select: elite
      {"\0330\0332"s, 10, 6},
      {"\0333\017"s, 10, 6},       // the SI is ESC 3's argument, not a code
      {"\033l\0330"s, 10, 6},      // so is the ESC after ESC l
      {"\033"s, 10, 6},            // cut short
      {"\033!"s, 10, 6},
      // clang-format on
  };
  for (const Case& c : cases) {
    const formats::Pitch p = formats::setup_pitch(c.bytes);
    EXPECT_EQ(p.cpi, c.cpi) << testing::PrintToString(c.bytes);
    EXPECT_EQ(p.lpi, c.lpi) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
