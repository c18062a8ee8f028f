// The two drawing routines the toolkit calls back: an inverted rectangle and
// the stats keeper's own raised button (two-line labels, a yellow copy of the
// text one pixel down-left).
#include <string>
#include <string_view>

#include "platform/screen.h"
#include "platform/text.h"
#include "statskeep/rldata.h"
#include "ui/mouse.h"

// Both routines paint through the shared drawing state. reversebox XORs with 15, turning colour c
// into 15 - c, so a second identical call restores the area; it leaves the operation at Replace.
// drawButton paints in layers, face, edges, corners, then label, and puts back only the text face,
// not the colours or fill style.
void reversebox(int x1, int y1, int x2, int y2) {
  screen::set_fill_style(screen::kFillSolid, 15, false);
  screen::set_op(screen::Op::Xor);
  hidemouse();
  screen::rect(x1, y1, x2, y2, screen::RectMode::Filled);
  showmouse();
  screen::set_op(screen::Op::Replace);
}

namespace {

void hline(int x1, int y1, int x2, int y2) {
  screen::line(x1, y1, x2, y2);
}

void draw_label_line(std::string_view s, int x1, int x2, int y, int yellow_y) {
  // For x1 = 100, x2 = 200 and a 40-pixel string, x is 131 and the yellow copy starts at 130.
  int x = x1 + (x2 - x1) / 2 - text::string_width(s) / 2 + 1;
  text::set_color(0, 7);
  text::put_string(s, x, y);
  text::set_color(14, 7);
  text::put_string(s, x - 1, yellow_y);
}

}  // namespace

void drawButton(buttondata* bd) {
  const int saved_face = text::face();
  std::string label = bd->text ? bd->text : "";
  std::string first = label, second;
  bool two_lines = false;
  // Only the first bar splits the label; later ones stay in the second line.
  if (auto bar = label.find('|'); bar != std::string::npos) {
    first = label.substr(0, bar);
    second = label.substr(bar + 1);
    two_lines = true;
  }
  const int x1 = bd->x1, y1 = bd->y1, x2 = bd->x2, y2 = bd->y2;
  const int h = y2 - y1;
  const int ch = text::char_height();
  const int ty = two_lines ? y1 + h / 2 - ch : y1 + h / 2 - ch / 2 + 1;

  screen::set_fill_style(screen::kFillSolid, 7, false);
  screen::rect(x1, y1, x2, y2, screen::RectMode::Filled);
  screen::set_color(8);
  hline(x1, y2, x2, y2);
  hline(x1 + 1, y2 - 1, x2, y2 - 1);
  hline(x2, y1, x2, y2);
  hline(x2 - 1, y1 + 1, x2 - 1, y2);
  hline(x2 - 2, y1 + 2, x2 - 2, y2);
  screen::set_color(15);
  // Up the left side, then along the top, stopping short of the dark bottom and right edges.
  const int outer[] = {x1, y1 + h - 2, x1, y1, x2 - 2, y1};
  screen::poly(3, outer, false);
  const int inner[] = {x1 + 1, y1 + h - 3, x1 + 1, y1 + 1, x2 - 4, y1 + 1};
  screen::poly(3, inner, false);
  screen::set_color(7);
  hline(x1, y1, x1 + 3, y1 + 3);
  hline(x1, y2, x1 + 3, y2 - 3);
  hline(x2, y2, x2 - 4, y2 - 3);

  // Without the transparent face, the yellow pass would erase the black text beneath it.
  text::set_face(text::kFaceTransparent | text::kFaceBold);
  draw_label_line(first, x1, x2, ty, ty + 1);
  if (two_lines) draw_label_line(second, x1, x2, ty + ch + 1, ty + ch + 2);
  text::set_face(saved_face);
}
