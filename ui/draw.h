// Inside the toolkit: the solid fills and one-pixel lines its boxes are drawn
// with, each in a colour of its own.
#pragma once
#include "platform/screen.h"

namespace draw {

inline void fill(int x1, int y1, int x2, int y2, int colour) {
  screen::set_fill_style(screen::kFillSolid, colour, false);
  screen::rect(x1, y1, x2, y2, screen::RectMode::Filled);
}

inline void outline(int x1, int y1, int x2, int y2, int colour) {
  screen::set_color(colour);
  screen::rect(x1, y1, x2, y2, screen::RectMode::Outline);
}

inline void line(int x1, int y1, int x2, int y2, int colour) {
  screen::set_color(colour);
  screen::line(x1, y1, x2, y2);
}

}  // namespace draw
