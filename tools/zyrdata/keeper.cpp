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

constexpr int kHomeX = 320, kHomeY = 446;

// A point on the arc `scale` of the way out to the outfield wall, t from 0
// (the left-field line) to 1 (the right-field line).
void wall_point(double t, int& x, int& y, double scale = 1.0) {
  const double a = kPi * (1.25 + 0.5 * t);  // 225 to 315 degrees
  x = kHomeX + static_cast<int>(std::lround(330 * scale * std::cos(a)));
  y = kHomeY + static_cast<int>(std::lround(300 * scale * std::sin(a)));
}

void fan(int colour, double from, double to, int steps, double scale = 1.0) {
  std::vector<int> pts = {kHomeX, kHomeY};
  for (int i = 0; i <= steps; ++i) {
    int x, y;
    wall_point(from + (to - from) * i / steps, x, y, scale);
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
      if (rng.chance(35))
        fill(x, y, x, y, rng.chance(50) ? kLightGrey : (rng.chance(50) ? kRed : kYellow));
  light_tower(70, 100);
  light_tower(570, 100);
  // Foul ground, the wall, outfield grass with mowed stripes.
  fill(0, 226, 639, 479, kGreen);
  halftone(0, 226, 639, 479, kBlack);
  fan(kGreen, 0.0, 1.0, 64);
  {
    // The wall: a band outside the fence line, pole to pole.
    std::vector<int> pts;
    for (int i = 0; i <= 64; ++i) {
      int x, y;
      wall_point(i / 64.0, x, y, 1.0);
      pts.push_back(x);
      pts.push_back(y);
    }
    for (int i = 64; i >= 0; --i) {
      int x, y;
      wall_point(i / 64.0, x, y, 1.035);
      pts.push_back(x);
      pts.push_back(y);
    }
    screen::set_fill_style(screen::kFillSolid, kBlack, false);
    screen::poly(static_cast<int>(pts.size() / 2), pts.data(), true);
  }
  for (int s = 0; s < 14; s += 2) {
    screen::set_fill_style(screen::kFillHalftone, kLightGreen, true);
    std::vector<int> pts = {kHomeX, kHomeY};
    for (int i = 0; i <= 4; ++i) {
      int x, y;
      wall_point((s + i / 4.0) / 14.0, x, y);
      pts.push_back(x);
      pts.push_back(y);
    }
    screen::poly(static_cast<int>(pts.size() / 2), pts.data(), true);
  }
  for (int i = 0; i < 64; ++i) {
    int x1, y1, x2, y2;
    wall_point(i / 64.0, x1, y1, 1.035);
    wall_point((i + 1) / 64.0, x2, y2, 1.035);
    draw_line(x1, y1, x2, y2, kYellow);
  }
  // Infield: the dirt, the grass inside the base paths, bases and mound.
  fan(kBrown, 0.0, 1.0, 32, 0.42);
  polygon({kHomeX, kHomeY - 12, 392, 372, kHomeX, 312, 248, 372}, kGreen);
  ellipse(kHomeX, 376, 13, 6, kBrown);
  fill(kHomeX - 3, 375, kHomeX + 3, 376, kWhite);
  int lx, ly, rx, ry;
  wall_point(0, lx, ly);
  wall_point(1, rx, ry);
  draw_line(kHomeX, kHomeY, lx, ly, kWhite);
  draw_line(kHomeX, kHomeY, rx, ry, kWhite);
  for (auto [x, y] : {std::pair{404, 370}, {kHomeX, 304}, {236, 370}})
    polygon({x - 5, y, x, y - 3, x + 5, y, x, y + 3}, kWhite);
  ellipse(kHomeX, kHomeY, 20, 8, kBrown);
  polygon({kHomeX - 5, kHomeY - 3, kHomeX + 5, kHomeY - 3, kHomeX + 5, kHomeY, kHomeX, kHomeY + 3,
           kHomeX - 5, kHomeY},
          kWhite);
  fill(kHomeX - 14, kHomeY - 5, kHomeX - 9, kHomeY + 4, kWhite);  // batters' boxes
  fill(kHomeX - 13, kHomeY - 4, kHomeX - 10, kHomeY + 3, kBrown);
  fill(kHomeX + 9, kHomeY - 5, kHomeX + 14, kHomeY + 4, kWhite);
  fill(kHomeX + 10, kHomeY - 4, kHomeX + 13, kHomeY + 3, kBrown);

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
  // A bat behind a ball with its red seams, on the menu bar's grey.
  for (int i = 0; i < 3; ++i) draw_line(13 + i, 16, 23 + i, 1, kBrown);
  draw_line(12, 16, 22, 1, kBlack);
  draw_line(16, 16, 26, 1, kBlack);
  fill(11, 15, 14, 17, kDarkGrey);  // the knob
  ellipse(9, 9, 8, 8, kDarkGrey);
  ellipse(9, 9, 7, 7, kWhite);
  // Each seam is an arc of a circle whose centre lies outside the ball.
  for (int dy = -5; dy <= 5; ++dy) {
    const int dx = static_cast<int>(std::lround(std::sqrt(100.0 - dy * dy)));
    const int left = 9 - 14 + dx, right = 9 + 14 - dx;
    fill(left, 9 + dy, left, 9 + dy, kRed);
    fill(right, 9 + dy, right, 9 + dy, kRed);
    if (dy % 2 == 0) {
      fill(left + 1, 9 + dy, left + 1, 9 + dy, kLightRed);
      fill(right - 1, 9 + dy, right - 1, 9 + dy, kLightRed);
    }
  }
  return capture(0, 0, 24, 17);
}

}  // namespace zyrdata
