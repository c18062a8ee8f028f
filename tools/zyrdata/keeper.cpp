// The stats keeper's background "LSK2.PCX" (a ball park at night under the
// menu bar, the program's name and a status line) and the icon
// "ZYRICON.PCX" shown at the left end of both menu bars.
#include <cmath>
#include <vector>

#include "platform/screen.h"
#include "tools/zyrdata/paint.h"
#include "tools/zyrdata/pictures.h"
#include "tools/zyrdata/rng.h"

namespace zyrdata {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A point on the outfield wall, t from 0 (left-field pole) to 1 (right).
void wall_point(double t, int& x, int& y) {
  const double a = kPi * (1.25 + 0.5 * t);  // 225 to 315 degrees
  x = 320 + static_cast<int>(std::lround(330 * std::cos(a)));
  y = 446 + static_cast<int>(std::lround(300 * std::sin(a)));
}

void fan(int colour, double from, double to, int steps) {
  std::vector<int> pts = {320, 446};
  for (int i = 0; i <= steps; ++i) {
    int x, y;
    wall_point(from + (to - from) * i / steps, x, y);
    pts.push_back(x);
    pts.push_back(y);
  }
  screen::set_fill_style(screen::kFillSolid, colour, false);
  screen::poly(static_cast<int>(pts.size() / 2), pts.data(), true);
}

void light_tower(int x, int top) {
  fill(x - 1, top + 10, x + 1, 232, kDarkGrey);
  fill(x - 14, top, x + 14, top + 9, kDarkGrey);
  for (int i = 0; i < 6; ++i) ellipse(x - 11 + i * 4 + 1, top + 3, 1, 1, kYellow);
  for (int i = 0; i < 6; ++i) ellipse(x - 11 + i * 4 + 1, top + 7, 1, 1, kWhite);
  halftone(x - 22, top - 6, x + 22, top + 14, kYellow);
}

}  // namespace

pcx::Image keeper_background() {
  begin_picture(kBlue);
  Rng rng(1994);
  // Night sky, brighter towards the lights, with a few stars.
  fill(0, 23, 639, 479, kBlue);
  halftone(0, 120, 639, 190, kLightBlue);
  for (int i = 0; i < 90; ++i) {
    const int x = rng.range(0, 639), y = rng.range(24, 118);
    fill(x, y, x, y, rng.chance(70) ? kWhite : kLightCyan);
  }
  // Stands: rows of seats with the crowd in them.
  fill(0, 150, 639, 250, kDarkGrey);
  for (int y = 154; y < 250; y += 6) hline(0, 639, y, kBlack);
  for (int y = 150; y < 250; ++y)
    for (int x = rng.range(0, 3); x < 640; x += rng.range(2, 6))
      if (rng.chance(35)) fill(x, y, x, y, rng.chance(50) ? kLightGrey : (rng.chance(50) ? kRed : kYellow));
  light_tower(70, 100);
  light_tower(570, 100);
  // Foul ground, outfield grass with mowed stripes, the wall.
  fill(0, 230, 639, 479, kGreen);
  fan(kBlack, 0.0, 1.0, 48);
  fill(0, 226, 639, 229, kGreen);
  fan(kGreen, 0.0, 1.0, 48);
  for (int s = 0; s < 12; s += 2) {
    screen::set_fill_style(screen::kFillHalftone, kLightGreen, true);
    std::vector<int> pts = {320, 446};
    for (int i = 0; i <= 4; ++i) {
      int x, y;
      wall_point((s + i / 4.0) / 12.0, x, y);
      pts.push_back(x);
      pts.push_back(y);
    }
    screen::poly(static_cast<int>(pts.size() / 2), pts.data(), true);
  }
  int lx, ly, rx, ry;
  wall_point(0, lx, ly);
  wall_point(1, rx, ry);
  for (double t = 0; t < 1.0; t += 1.0 / 96) {
    int x1, y1, x2, y2;
    wall_point(t, x1, y1);
    wall_point(t + 1.0 / 96, x2, y2);
    draw_line(x1, y1, x2, y2, kYellow);
    draw_line(x1, y1 - 1, x2, y2 - 1, kBlack);
  }
  // Infield: the dirt, the grass inside it, the bases and the mound.
  polygon({320, 452, 430, 366, 320, 292, 210, 366}, kBrown);
  ellipse(320, 318, 104, 34, kBrown);
  polygon({320, 432, 404, 366, 320, 306, 236, 366}, kGreen);
  ellipse(320, 372, 14, 6, kBrown);
  fill(317, 370, 323, 371, kWhite);
  for (auto [x, y] : {std::pair{402, 366}, {320, 304}, {238, 366}}) {
    polygon({x - 5, y, x, y - 3, x + 5, y, x, y + 3}, kWhite);
  }
  polygon({315, 440, 325, 440, 325, 444, 320, 447, 315, 444}, kWhite);
  draw_line(320, 446, lx, ly, kWhite);
  draw_line(320, 446, rx, ry, kWhite);
  ellipse(320, 446, 18, 8, kBrown);
  polygon({315, 442, 325, 442, 325, 445, 320, 448, 315, 445}, kWhite);

  // The program's name in the sky and a status line at the foot.
  const text::Font& big = font("PIOFNT.SYS");
  const text::Font& small = font("afont.sys");
  write_centred(big, "League Stats Keeper", 322, 46, kBlack);
  write_centred(big, "League Stats Keeper", 320, 44, kYellow);
  write_shadowed(small, "Extract teams  -  Overwrite team slots  -  Back up leagues", 320, 80,
                 kWhite, kBlack);
  fill(0, 458, 639, 479, kLightGrey);
  hline(0, 639, 458, kWhite);
  hline(0, 639, 457, kBlack);
  write(small, "Kestrel Baseball  -  Stats Keeper 1994.4", 8, 462, kBlack);
  const char* keys = "Alt+F File   Alt+O Options   Alt+H Help   Esc Exit";
  write(small, keys, 632 - text_width(small, keys), 462, kBlue);
  return capture(0, 0, 639, 479);
}

pcx::Image icon() {
  begin_picture(kLightGrey);
  // A ball with its red seams, on the menu bar's grey.
  ellipse(12, 9, 8, 8, kDarkGrey);
  ellipse(12, 9, 7, 7, kWhite);
  for (int dy = -5; dy <= 5; dy += 2) {
    const int dx = static_cast<int>(std::lround(2.5 * std::cos(dy / 6.0)));
    fill(7 + (dy * dy) / 12 - dx / 2, 9 + dy, 7 + (dy * dy) / 12 - dx / 2, 9 + dy, kRed);
    fill(17 - (dy * dy) / 12 + dx / 2, 9 + dy, 17 - (dy * dy) / 12 + dx / 2, 9 + dy, kRed);
  }
  fill(9, 5, 10, 5, kLightGrey);
  return capture(0, 0, 24, 17);
}

}  // namespace zyrdata
