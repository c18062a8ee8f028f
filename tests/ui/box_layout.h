// The geometry a message box must have, worked out from the font metrics
// (the rules the boxes are drawn by), for checking what the toolkit drew.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "tests/ui/toolkit_test.h"

namespace uitest {

struct BoxLayout {
  Rect box;
  std::vector<Rect> buttons;
  int lh = 0;
};

// Splits at each bar except one in first place, which stays in its label: "|A|B" gives "|A" and
// "B". Two bars together give an empty label.
inline std::vector<std::string> labels_of(const std::string& buttons) {
  std::vector<std::string> out;
  if (buttons.empty()) return out;
  out.emplace_back();
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i] == '|' && i > 0)
      out.emplace_back();
    else
      out.back() += buttons[i];
  }
  return out;
}

inline BoxLayout expect_box(Font& f, const std::string& title,
                            const std::vector<std::string>& lines, const std::string& buttons,
                            int x, int y, bool keeper) {
  BoxLayout b;
  const int lh = b.lh = f.height() + 1;
  const std::vector<std::string> labels = labels_of(buttons);
  const int nb = static_cast<int>(labels.size()), L = static_cast<int>(lines.size());
  int W = f.width(title) + 20;
  for (const std::string& l : lines) W = std::max(W, f.width(l) + 30);
  W += 14;
  int c = 0;
  for (const std::string& l : labels) c = std::max(c, std::max(f.width(l, 1) + 20, 60) + 20);
  const int binc = std::min(nb, 4);
  W = std::max(W, c) + 20;
  // With a title 100 wide, one line of 200 and one label of 30, W is 264 and bw goes from 256 to
  // 60, then up to the floor of 100. No buttons means binc is 0, hence the guard on the division.
  int bw = binc ? (W - 8 * binc) / binc : c;
  if (nb == 1) bw = std::min(bw, 2 * f.width(labels[0]));
  bw = std::max(bw, 100);
  if ((bw + 6) * binc > W - 20) W = (bw + 6) * binc + 20;

  const int sw = keeper ? 639 : 640, sh = keeper ? 479 : 480;
  int x1 = x ? x : ((sw - W) >> 1) - 10;
  int y1 = y ? y : (sh - L * lh - 71) >> 2;
  int x2 = x1 + W + 10;
  int y2 = y1 + L * (lh + 1) + 71;
  if (nb) y2 += 2 * lh + 3;
  if (nb > 4) y2 += 2 * lh * (nb >> 2) + 5;
  // Each step lowers the sum by 2, moving the box up with its height unchanged until its middle is
  // no lower than the screen's.
  if (!y)
    while (y1 + y2 > sh) --y1, --y2;
  if (x2 > 639) x1 -= x2 - 639, x2 = 639;
  if (y2 > 479) y1 -= y2 - 479, y2 = 479;
  // Only the reported corner is clamped; the buttons are still placed from the unclamped x1 and
  // y1.
  b.box = {std::max(x1, 0), std::max(y1, 0), x2, y2};

  const int h = 2 * f.height();
  const int cx = x1 + ((x2 - x1) >> 1) - 1;
  // Left edge that centres r buttons with gaps of 6: for r = 2, half of 2 * bw + 6 is bw + 3.
  auto start = [&](int r) {
    return r <= 1   ? cx - (bw >> 1)
           : r == 2 ? cx - bw - 3
           : r == 3 ? cx - bw - 6 - (bw >> 1)
                    : cx - 2 * bw - 9;
  };
  int row = y1 + 2 * lh + L * (lh + 1) + 58;
  int bx = start(binc);
  bool last_row = false;
  for (int j = 0; j < nb; ++j) {
    const int by1 = row - 2 - (h >> 1) - 8;
    b.buttons.push_back({bx, by1, bx + bw, by1 + h - 2});
    bx += bw + 6;
    if (j > 0 && (j + 1) % binc == 0) {
      row += 2 * lh + 1;
      const int left = nb - j - 1;
      // A short last row is centred by its own count: of six buttons, two remain after j = 3, so
      // the row begins at start(2).
      bx = (!last_row && left <= binc) ? (last_row = true, start(left)) : start(binc);
    }
  }
  return b;
}

}  // namespace uitest
