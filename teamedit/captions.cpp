/*
 * Draws centred captions by setting remembered pixels instead of rendering the text each time.
 * When a slot's text or look changes, FindInk renders it once to learn its offsets; Draw then
 * writes those offsets on every call.
 */
#include "teamedit/captions.h"

#include <algorithm>

#include "platform/screen.h"

namespace {

// The pixels text s at (left, y) inks: it is drawn over its box filled with
// another colour, and the box is then put back as it was.
std::vector<int> FindInk(std::string_view s, int left, int y, int fg) {
  // Clipping to the screen keeps every offset inside the frame buffer; text wholly outside yields
  // no ink.
  const int x1 = std::max(left, 0), x2 = std::min(left + text::string_width(s), screen::kWidth);
  const int y1 = std::max(y, 0), y2 = std::min(y + text::char_height(), screen::kHeight);
  std::vector<int> ink;
  if (x1 >= x2 || y1 >= y2) return ink;
  uint8_t* fb = screen::pixels();
  std::vector<uint8_t> saved;
  for (int r = y1; r < y2; ++r) {
    uint8_t* row = fb + r * screen::kWidth;
    saved.insert(saved.end(), row + x1, row + x2);
    // The fill must differ from fg, so that whatever equals fg afterwards is ink: colour 14 gets
    // 15, and 15 wraps to 0.
    std::fill(row + x1, row + x2, static_cast<uint8_t>((fg + 1) & 15));
  }
  text::set_color(fg, 0);
  text::put_string(s, left, y);
  auto from = saved.begin();
  for (int r = y1; r < y2; ++r) {
    uint8_t* row = fb + r * screen::kWidth;
    for (int c = x1; c < x2; ++c)
      if (row[c] == fg) ink.push_back(r * screen::kWidth + c);
    std::copy(from, from + (x2 - x1), row + x1);
    from += x2 - x1;
  }
  return ink;
}

}  // namespace

void CaptionSet::Draw(size_t slot, std::string_view s, int x, int y, int fg) {
  // Slots grow on demand, and a new one's fg of -1 forces the first search.
  if (slot >= slots_.size()) slots_.resize(slot + 1);
  Caption& c = slots_[slot];
  if (c.text != s || c.x != x || c.y != y || c.fg != fg || c.font != text::font() ||
      c.face != text::face()) {
    const int left = x - text::string_width(s) / 2;
    c.ink = FindInk(s, left, y, fg);
    c.text = s;
    c.x = x;
    c.y = y;
    c.fg = fg;
    c.font = text::font();
    c.face = text::face();
  }
  uint8_t* fb = screen::pixels();
  for (int at : c.ink) fb[at] = static_cast<uint8_t>(fg);
  screen::touch();
}
