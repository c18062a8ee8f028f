// The list box's scroll bar: drawing it and reading a press on it.
#include "ui/scrollbar.h"

#include <cstdio>
#include <cstdlib>

#include "platform/dos.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "ui/alert.h"
#include "ui/draw.h"
#include "ui/host.h"
#include "ui/mouse.h"

namespace {

using draw::line;

// An eight-point arrow, points relative to the button's top-left corner.
void arrow(const SCROLLRECT& r, const int (&shape)[16]) {
  int pts[16];
  for (int i = 0; i < 16; i += 2) {
    pts[i] = r.x1 + shape[i];
    pts[i + 1] = r.y1 + shape[i + 1];
  }
  screen::set_fill_style(screen::kFillSolid, 0, false);
  screen::poly(8, pts, true);
}

constexpr int kUpArrow[16] = {6, 18, 6, 12, 2, 12, 10, 4, 18, 12, 14, 12, 14, 18, 6, 18};
constexpr int kDownArrow[16] = {6, 3, 6, 9, 2, 9, 10, 17, 18, 9, 14, 9, 14, 3, 6, 3};

void flash(int x1, int y1, int x2, int y2) {
  reversebox(x1, y1, x2, y2);
  dos::delay(20);
  reversebox(x1, y1, x2, y2);
}

// A null button is never hit, so a caller may pass none; the border pixels do not count either.
bool strictly_inside(const buttondata* b, int mx, int my) {
  return b && mx > b->x1 && mx < b->x2 && my > b->y1 && my < b->y2;
}

// Follows the thumb while the button is held; the page code on release.
int drag_thumb(SCROLLBAR* sb, int my, int n) {
  SCROLLRECT& th = sb->thumb;
  const SCROLLRECT& tr = sb->track;
  // py is the pointer's last accepted row. The thumb moves by the difference to it, so it keeps
  // its place under the pointer instead of jumping to it.
  int py = my;
  while (buttondown()) {
    input::idle();
    const int x = getmousex(), y = getmousey();
    // Outside the track or beside the thumb the drag pauses but does not end; py stays, so the
    // thumb catches up when the pointer returns.
    if (y <= tr.y1 || y >= tr.y2 || x <= th.x1 || x >= th.x2 || y == py) continue;
    hidemouse();
    screen::set_fill_style(screen::kFillSolid, 7, false);
    screen::rect(th.x1, th.y1, th.x2, th.y2, screen::RectMode::Filled);
    th.y1 += y - py;
    th.y2 += y - py;
    // Both limits hold the thumb one pixel inside the track and set the two edges together, so its
    // height stays 20.
    if (th.y2 > tr.y2 - 1) th.y2 = tr.y2 - 1, th.y1 = th.y2 - 20;
    if (th.y1 < tr.y1 + 1) th.y1 = tr.y1 + 1, th.y2 = th.y1 + 20;
    DrawBlankButton(th.x1, th.y1, th.x2, th.y2);
    showmouse();
    py = y;
  }
  if (th.y1 <= tr.y1 + 1) return 1000;
  // With a track from 100 to 300, n = 50 and the thumb at 190, q is 100 / 180 = 0.556, n * q is
  // 27.78, and the code is 27 + 993 = 1020.
  const double q = (th.y1 - tr.y1 + 10) / static_cast<double>(tr.y2 - tr.y1 - 20);
  char figure[48];
  // Printing rounds to six decimals and atoi then drops the fraction, so 2.9999999 counts as 3
  // where a plain cast would give 2.
  std::snprintf(figure, sizeof figure, "%f", n * q);
  const int code = std::atoi(figure) + 993;
  return code > n + 1000 ? n + 1000 : code;
}

}  // namespace

void DrawBlankButton(int x1, int y1, int x2, int y2) {
  screen::set_fill_style(screen::kFillSolid, 7, false);
  screen::rect(x1, y1, x2, y2, screen::RectMode::Filled);
  line(x1, y2, x1, y1, 15);
  line(x1, y1, x2, y1, 15);
  line(x1 + 1, y2, x2, y2, 8);
  line(x2, y2, x2, y1 + 1, 8);
}

void drawscrollbar(SCROLLBAR* sb, int lo, int hi, int pos) {
  // An empty range puts the thumb at the top instead of dividing by zero.
  const double f = hi > lo ? static_cast<double>(pos) / (hi - lo) : 0.0;
  SCROLLRECT& tr = sb->track;
  // The thumb covers 21 rows, which are taken off its travel. For a track from 100 to 300 and f =
  // 0.5 that is 100 + 89 + 1 = 190.
  sb->thumb.y1 = tr.y1 + static_cast<int>((tr.y2 - tr.y1 - 21) * f) + 1;
  sb->thumb.y2 = sb->thumb.y1 + 20;
  hidemouse();
  screen::set_fill_style(screen::kFillSolid, 7, false);
  screen::rect(tr.x1, tr.y1, tr.x2, tr.y2, screen::RectMode::Filled);
  screen::set_color(15);
  screen::rect(tr.x1, tr.y1, tr.x2, tr.y2, screen::RectMode::Outline);
  DrawBlankButton(sb->up.x1, sb->up.y1, sb->up.x2, sb->up.y2);
  // ScanScrollBar uses the same limit of 14 to ignore the bar; change both together, or arrows
  // would show that do not react.
  if (hi > 14) arrow(sb->up, kUpArrow);
  DrawBlankButton(sb->down.x1, sb->down.y1, sb->down.x2, sb->down.y2);
  if (hi > 14) {
    arrow(sb->down, kDownArrow);
    DrawBlankButton(sb->thumb.x1, sb->thumb.y1, sb->thumb.x2, sb->thumb.y2);
  }
  showmouse();
}

int ScanScrollBar(SCROLLBAR* sb, int mx, int my, buttondata* accept, buttondata* cancel, int n) {
  const SCROLLRECT &up = sb->up, &down = sb->down, &th = sb->thumb, &tr = sb->track;
  // The up button's x range stands for the whole bar. A press in this column returns from within
  // the block, so Accept and Cancel are tested only for presses elsewhere or for short lists.
  if (mx > up.x1 && mx < up.x2 && n > 14) {
    if (my > up.y1 && my < up.y2) {
      flash(up.x1 + 1, up.y1 + 1, up.x2 - 1, up.y2 - 1);
      return 1;
    }
    if (my > down.y1 && my < down.y2) {
      flash(down.x1 + 1, down.y1 + 1, down.x2 - 1, down.y2 - 1);
      return 2;
    }
    if (my > up.y2 && my < th.y1) {
      flash(tr.x1 + 1, up.y2 + 1, tr.x2 - 1, th.y1 - 1);
      return 3;
    }
    if (my > th.y2 && my < down.y1) {
      flash(tr.x1 + 1, th.y2 + 1, tr.x2 - 1, down.y1 - 1);
      return 4;
    }
    if (my > th.y1 && my < th.y2) return drag_thumb(sb, my, n);
    return 0;
  }
  if (strictly_inside(accept, mx, my))
    return blinkbutton(accept->x1, accept->y1, accept->x2, accept->y2) ? 5 : 0;
  if (strictly_inside(cancel, mx, my))
    return blinkbutton(cancel->x1, cancel->y1, cancel->x2, cancel->y2) ? 6 : 0;
  return 0;
}
