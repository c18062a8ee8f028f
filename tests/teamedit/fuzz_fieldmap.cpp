// Any bytes as "TEFIELDS.MAP": 220 lines of leading numbers become the field
// rectangles, which the pages then fill, caption and write into wherever
// they lie; drawing off the screen must be clipped, never written outside it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/textline.h"
#include "platform/screen.h"
#include "platform/text.h"

namespace {

const text::Font& SeedFont() {
  static text::Font font = [] {
    text::Font f;
    std::FILE* in = std::fopen(ZYR_SEED_FONT, "rb");
    std::vector<uint8_t> bytes;
    if (in) {
      int c;
      while ((c = std::fgetc(in)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
      std::fclose(in);
    }
    if (text::parse_bdf(bytes.data(), bytes.size(), f) != 0) __builtin_trap();
    return f;
  }();
  return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> copy(data, data + size);
  FILE* f = size > 0 ? fmemopen(copy.data(), size, "r") : nullptr;
  std::string line;
  auto next = [&] {
    textline::Next(f, line);
    return static_cast<int16_t>(textline::LeadingNumber(line));
  };
  text::set_font(&SeedFont());
  screen::set_fill_style(screen::kFillSolid, 0, false);
  screen::set_line_style(0xFFFF, 1);
  text::set_color(14, 0);
  for (int i = 0; i < 55; ++i) {
    int x1 = next();
    int y1 = static_cast<int16_t>(next() - 2);
    int x2 = next();
    int y2 = static_cast<int16_t>(next() - 2);
    text::put_string("CAPTION", x1 + (x2 - x1) / 2, y1 - 20);
    screen::rect(x1, y1, x2, y2, screen::RectMode::Filled);
    screen::rect(x1, y1, x2, y2, screen::RectMode::Outline);
    text::put_string("Field text of 18 c", x1 + 1, y1);
  }
  if (f) std::fclose(f);
  return 0;
}
