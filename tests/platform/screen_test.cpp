/*
 * Checks the drawing module by rendering primitives and reading the result back as single pixels,
 * whole-buffer copies, text grids or run lengths. The module keeps its colour, drawing operation,
 * line style, fill style and palette between calls, so the fixture puts the drawing state back to
 * a known start before each test. Expected results come from two sources: fixed coordinates and
 * pictures, or a second drawing of the same shape that must agree, as when XOR is compared with
 * Replace. Coordinates are inclusive at both ends, which is why so many checks pair the last inked
 * pixel with its neighbour.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using screen::kHeight;
using screen::kWidth;
using screen::Op;
using screen::RectMode;

// Starts each test from a blank screen, solid one-pixel lines and a solid fill, with 15 as the
// ink. The palette is not reset here, so a test that changes it has to put it back itself.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen::clear(0);
    screen::set_op(Op::Replace);
    screen::set_color(15);
    screen::set_line_style(0xFFFF, 1);
    screen::set_fill_style(screen::kFillSolid, 15, false);
  }
  // Copies the whole buffer, row by row, so that later drawing cannot alter a picture held for
  // comparison.
  static std::vector<uint8_t> snapshot() {
    return std::vector<uint8_t>(screen::pixels(), screen::pixels() + kWidth * kHeight);
  }
  static int px(int x, int y) { return screen::get_pixel(x, y); }
};

// The cells of a w x h area at (x0, y0) as text rows: '#' ink, '.' colour 0.
std::string grid(int x0, int y0, int w, int h) {
  // Any non-zero reading counts as ink. That includes the -1 that get_pixel gives off the screen,
  // so an area reaching past an edge would show '#' there.
  std::string s;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) s += screen::get_pixel(x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

// Lengths of the alternating runs of ink and no ink, starting with ink.
std::vector<int> runs(const std::vector<int>& cells) {
  // The first entry always counts ink, so it is 0 when the cells begin with a gap: {0, 0, 5} gives
  // {0, 2, 1}. Empty input gives {0}.
  std::vector<int> out;
  bool on = true;
  int n = 0;
  for (int c : cells) {
    if ((c != 0) == on) {
      ++n;
    } else {
      out.push_back(n);
      on = !on;
      n = 1;
    }
  }
  out.push_back(n);
  return out;
}

TEST_F(ScreenTest, XorDrawnTwiceRestoresTheScreen) {
  // A varied background makes the final comparison strict: a pass that merely cleared pixels to 0
  // would not bring these values back.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) screen::pixels()[y * kWidth + x] = (x * 7 + y * 3) & 15;
  screen::touch();
  const auto before = snapshot();
  const int star[] = {100, 300, 160, 420, 40, 340, 170, 340, 60, 420};  // self-crossing
  // Returns to its first point (300, 300) and then goes on, so one pixel is shared by segments
  // that are not neighbours.
  const int path[] = {300, 300, 350, 300, 350, 350, 300, 300, 330, 290};
  // The fills come before any line style is set, so they meet width 1 on the first pass and width
  // 3 on the second. The restore therefore also depends on fills ignoring the line style.
  const auto draw_all = [&] {
    screen::set_op(Op::Xor);
    screen::set_color(13);
    screen::set_fill_style(screen::kFillSolid, 9, false);
    screen::rect(10, 10, 60, 40, RectMode::Filled);
    screen::set_fill_style(screen::kFillHalftone, 6, true);
    screen::rect(30, 20, 90, 70, RectMode::Filled);
    screen::poly(5, star, true);
    screen::set_line_style(0xCCCC, 2);
    screen::rect(200, 100, 260, 140, RectMode::Outline);
    // A box of 2 x 2 pixels with a stroke 2 wide: all four sides claim the same pixels, yet each
    // may be flipped only once.
    screen::rect(205, 105, 206, 106, RectMode::Outline);
    screen::line(0, 479, 639, 0);
    screen::line(500, 10, 510, 200);
    screen::set_line_style(0xFFFF, 3);
    screen::poly(5, path, false);
    screen::put_pixel(5, 5, 15);
    screen::set_op(Op::Replace);
  };
  draw_all();
  const auto once = snapshot();
  // Without this, drawing nothing at all would pass the restore check below.
  EXPECT_NE(once, before);
  // Every pixel is written once per primitive: the outline's corners and the
  // polyline's joints are not cancelled out on the first pass.
  EXPECT_NE(once[100 * kWidth + 200], before[100 * kWidth + 200]);
  EXPECT_NE(once[300 * kWidth + 350], before[300 * kWidth + 350]);
  draw_all();
  EXPECT_EQ(snapshot(), before);
}

// Solid straight strokes written over are drawn as runs; XOR still walks
// them pixel by pixel, once each. From a blank screen both must ink the
// same pixels: thick, clipped and off-screen, every direction, polyline
// joints left out.
TEST_F(ScreenTest, SolidStraightStrokesInkWhatXorInks) {
  const int path[] = {-30, 5, 700, 5, 700, 470, 600, 470, 600, -9};
  const std::function<void()> strokes[] = {
      [] { screen::rect(10, 10, 60, 40, RectMode::Outline); },
      [] { screen::rect(630, 470, 700, 500, RectMode::Outline); },
      [] { screen::rect(-5, -5, 3, 3, RectMode::Outline); },
      [] { screen::rect(100, 100, 101, 101, RectMode::Outline); },
      [] { screen::line(300, 200, 100, 200); },
      [] { screen::line(320, 400, 320, 100); },
      [] { screen::line(-100, 479, 900, 479); },
      [] { screen::line(639, -50, 639, 900); },
      [] { screen::line(50, 50, 50, 50); },
      [&] { screen::poly(5, path, false); },
  };
  // Width 16 is larger than some of the boxes, so opposite sides of their outlines overlap.
  for (int width : {1, 2, 3, 16})
    for (size_t i = 0; i < std::size(strokes); ++i) {
      screen::set_line_style(0xFFFF, width);
      screen::clear(0);
      // On a blank screen 0 ^ 15 is 15, the value Replace writes. A pixel hit twice under XOR
      // falls back to 0 and shows up as a difference.
      screen::set_op(Op::Xor);
      strokes[i]();
      const auto by_xor = snapshot();
      screen::clear(0);
      screen::set_op(Op::Replace);
      strokes[i]();
      EXPECT_EQ(snapshot(), by_xor) << "stroke " << i << ", width " << width;
    }
}

TEST_F(ScreenTest, HalftoneIsACheckerboardSolidOrTransparent) {
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    // Background 5 separates the two modes: an opaque halftone paints its gaps 0, a transparent
    // one leaves the 5.
    screen::clear(5);
    screen::set_fill_style(screen::kFillHalftone, 9, transparent);
    screen::rect(10, 11, 20, 17, RectMode::Filled);
    for (int y = 11; y <= 17; ++y)
      for (int x = 10; x <= 20; ++x) {
        // The pattern is tied to screen coordinates, not to the rectangle's corner. Here the
        // corner (10, 11) has the odd sum 21 and is a gap, while (11, 11) has 22 and gets colour
        // 9.
        const int want = (x + y) % 2 == 0 ? 9 : transparent ? 5 : 0;
        ASSERT_EQ(px(x, y), want) << x << "," << y;
      }
    EXPECT_EQ(px(9, 11), 5);
    EXPECT_EQ(px(21, 17), 5);
    EXPECT_EQ(px(10, 18), 5);
  }
}

TEST_F(ScreenTest, DashedWideOutlineKeepsItsRunsAndStaysInside) {
  screen::set_line_style(0xCCCC, 2);
  screen::rect(140, 120, 100, 100, RectMode::Outline);  // reversed corners
  std::vector<int> top, inner_top, left, right, bottom;
  for (int x = 100; x <= 140; ++x) top.push_back(px(x, 100));
  // Starts at 102 and stops at 138 because the two columns at either end belong to the vertical
  // strokes, which carry their own part of the pattern.
  for (int x = 102; x <= 138; ++x) {
    ASSERT_EQ(px(x, 101), px(x, 100)) << x;  // thickened downwards, inside the box
    inner_top.push_back(px(x, 101));
  }
  for (int y = 102; y <= 118; ++y) {
    left.push_back(px(100, y));
    right.push_back(px(140, y));
    ASSERT_EQ(px(101, y), px(100, y)) << y;
    ASSERT_EQ(px(139, y), px(140, y)) << y;
  }
  for (int x = 102; x <= 138; ++x) bottom.push_back(px(x, 120));
  // The pattern starts at the top-left corner: two on, two off.
  std::vector<int> want_top(20, 2);
  // The top edge has 41 pixels: twenty runs of two make 40, and the last pixel starts a new run of
  // ink.
  want_top.push_back(1);
  EXPECT_EQ(runs(top), want_top);
  for (const auto* edge : {&left, &right, &bottom}) {
    auto r = runs(*edge);
    // An edge that begins in a gap has a leading 0 from runs(), which is not a real run.
    if (r.front() == 0) r.erase(r.begin());
    ASSERT_GE(r.size(), 4u);
    // The phase at which the pattern reaches these edges is left open, so the first and last runs
    // may be cut short and only those between them must be 2 long.
    for (size_t i = 1; i + 1 < r.size(); ++i) EXPECT_EQ(r[i], 2) << i;
  }
  // Nothing outside the rectangle, nothing deep inside it.
  for (int y = 98; y <= 122; ++y)
    for (int x = 98; x <= 142; ++x) {
      const bool outside = x < 100 || x > 140 || y < 100 || y > 120;
      // The stroke covers two pixels on each side, columns 100-101 and 139-140 and rows 100-101
      // and 119-120, so the interior starts one pixel further in.
      const bool deep = x > 101 && x < 139 && y > 101 && y < 119;
      if (outside || deep) {
        ASSERT_EQ(px(x, y), 0) << x << "," << y;
      }
    }
}

TEST_F(ScreenTest, LinePatternStepsPerPixelAndWidthThickensAcross) {
  screen::set_line_style(0xCCCC, 2);
  screen::line(10, 50, 41, 50);  // horizontal: a second row below
  screen::line(60, 10, 60, 41);  // vertical: a second column to the right
  std::vector<int> row, col;
  for (int x = 10; x <= 41; ++x) {
    row.push_back(px(x, 50));
    ASSERT_EQ(px(x, 51), px(x, 50));
  }
  for (int y = 10; y <= 41; ++y) {
    col.push_back(px(60, y));
    ASSERT_EQ(px(61, y), px(60, y));
  }
  // Each line covers 32 pixels, 10 to 41 inclusive, which is sixteen runs of two.
  const std::vector<int> want(16, 2);
  EXPECT_EQ(runs(row), want);
  EXPECT_EQ(runs(col), want);
  // Both lines begin with ink, so a stroke thickened upwards or to the left would mark these two
  // pixels.
  EXPECT_EQ(px(10, 49), 0);
  EXPECT_EQ(px(59, 10), 0);
}

TEST_F(ScreenTest, LinesReachTheirEndpointsInEveryDirection) {
  const int ends[][4] = {{300, 200, 340, 215}, {340, 215, 300, 200}, {300, 200, 310, 260},
                         {310, 260, 300, 200}, {300, 200, 250, 150}, {5, 5, 5, 5}};
  for (const auto& e : ends) {
    screen::clear(0);
    screen::line(e[0], e[1], e[2], e[3]);
    EXPECT_EQ(px(e[0], e[1]), 15);
    EXPECT_EQ(px(e[2], e[3]), 15) << e[0] << "," << e[1] << " " << e[2] << "," << e[3];
    int count = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) count += screen::pixels()[i] != 0;
    // One pixel per step along the longer axis, with both ends counted: 300,200 to 340,215 gives
    // max(40, 15) + 1 = 41, and the single point gives 1.
    EXPECT_EQ(count, std::max(std::abs(e[2] - e[0]), std::abs(e[3] - e[1])) + 1);
  }
}

TEST_F(ScreenTest, ClipsAtEveryEdgeAndIgnoresWhatIsOffScreen) {
  // Pixels in inked must read 15 after the draw and those in clean must read 0.
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::vector<std::pair<int, int>> inked, clean;
  };
  const int big[] = {-1000, -1000, 3000, -1000, 3000, 3000, -1000, 3000};
  const int off[] = {-50, -50, -10, -50, -30, -10};
  // Clipping must cut a shape, not move its edges: the outline from x = -10 leaves (0, 15) clean
  // instead of gaining a side at the border. The extreme lines span more than an int can hold,
  // since INT_MAX - INT_MIN overflows, and the long diagonal must still pass exactly through (250,
  // 250).
  const std::vector<Case> cases = {
      {"fill top-left",
       [] { screen::rect(-10, -10, 5, 5, RectMode::Filled); },
       {{0, 0}, {5, 5}, {0, 5}},
       {{6, 0}, {0, 6}}},
      {"fill bottom-right reversed",
       [] { screen::rect(700, 500, 630, 470, RectMode::Filled); },
       {{639, 479}, {630, 470}},
       {{629, 479}, {639, 469}}},
      {"outline crossing the left edge",
       [] { screen::rect(-10, 10, 5, 20, RectMode::Outline); },
       {{0, 10}, {5, 15}, {0, 20}},
       {{0, 15}, {4, 15}}},
      {"outline around the screen",
       [] { screen::rect(-1, -1, 640, 480, RectMode::Outline); },
       {},
       {{0, 0}, {639, 479}, {320, 0}}},
      {"outline wholly right",
       [] { screen::rect(640, 0, 900, 479, RectMode::Outline); },
       {},
       {{639, 0}, {639, 479}}},
      {"huge horizontal line",
       [] { screen::line(INT_MIN, 240, INT_MAX, 240); },
       {{0, 240}, {320, 240}, {639, 240}},
       {{0, 239}, {0, 241}}},
      {"huge diagonal",
       [] { screen::line(-1000000, -1000000, 1000000, 1000000); },
       {{0, 0}, {250, 250}, {479, 479}},
       {{1, 0}, {480, 479}}},
      {"huge vertical, wide",
       [] {
         // The second column of the stroke would be 640, off the screen. It has to be dropped, not
         // shifted inwards to 638.
         screen::set_line_style(0xFFFF, 2);
         screen::line(639, INT_MAX, 639, INT_MIN);
       },
       {{639, 0}, {639, 479}},
       {{638, 0}}},
      {"polygon covering the screen",
       [&] { screen::poly(4, big, true); },
       {{0, 0}, {639, 0}, {0, 479}, {639, 479}},
       {}},
      {"polygon wholly off", [&] { screen::poly(3, off, true); }, {}, {{0, 0}}},
      {"pixels outside",
       [] {
         screen::put_pixel(-1, 0, 15);
         screen::put_pixel(640, 0, 15);
         screen::put_pixel(0, 480, 15);
       },
       {},
       {{0, 0}, {639, 0}, {0, 479}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases run inside one test, so the reset is called by hand; otherwise ink, and the width
    // set by the wide vertical line, would carry over to the next case.
    SetUp();
    c.draw();
    for (auto [x, y] : c.inked) EXPECT_EQ(px(x, y), 15) << x << "," << y;
    for (auto [x, y] : c.clean) EXPECT_EQ(px(x, y), 0) << x << "," << y;
  }
  // -1 keeps an off-screen read distinct from colour 0.
  EXPECT_EQ(screen::get_pixel(-1, 0), -1);
  EXPECT_EQ(screen::get_pixel(0, 480), -1);
}

TEST_F(ScreenTest, ListBoxArrowsRasteriseAsArrows) {
  // Eight x, y pairs relative to the button's corner, the last repeating the first to close the
  // shape.
  const int up[] = {6, 18, 6, 12, 2, 12, 10, 4, 18, 12, 14, 12, 14, 18, 6, 18};
  const int down[] = {6, 3, 6, 9, 2, 9, 10, 17, 18, 9, 14, 9, 14, 3, 6, 3};
  const int bx = 200, by = 100;  // the button's top-left corner
  const auto at = [&](const int* rel) {
    std::vector<int> p(rel, rel + 16);
    for (int i = 0; i < 16; i += 2) {
      p[i] += bx;
      p[i + 1] += by;
    }
    return p;
  };
  const std::string want_up =
      ".....................\n"
      ".....................\n"
      ".....................\n"
      ".....................\n"
      "..........#..........\n"
      ".........###.........\n"
      "........#####........\n"
      ".......#######.......\n"
      "......#########......\n"
      ".....###########.....\n"
      "....#############....\n"
      "...###############...\n"
      "..#################..\n"
      "......#########......\n"
      "......#########......\n"
      "......#########......\n"
      "......#########......\n"
      "......#########......\n"
      "......#########......\n"
      ".....................\n"
      ".....................\n";
  const std::string want_down =
      ".....................\n"
      ".....................\n"
      ".....................\n"
      "......#########......\n"
      "......#########......\n"
      "......#########......\n"
      "......#########......\n"
      "......#########......\n"
      "......#########......\n"
      "..#################..\n"
      "...###############...\n"
      "....#############....\n"
      ".....###########.....\n"
      "......#########......\n"
      ".......#######.......\n"
      "........#####........\n"
      ".........###.........\n"
      "..........#..........\n"
      ".....................\n"
      ".....................\n"
      ".....................\n";
  screen::set_fill_style(screen::kFillSolid, 15, false);
  // The vector from at() is a temporary that lives until the end of this statement, long enough
  // for the call to read its points.
  screen::poly(8, at(up).data(), true);
  // Vertices and edges are part of the fill: the tip at (10, 4) is a single pixel, and row 12 runs
  // from 2 to 18, 17 pixels wide.
  EXPECT_EQ(grid(bx, by, 21, 21), want_up);
  screen::clear(0);
  screen::poly(8, at(down).data(), true);
  EXPECT_EQ(grid(bx, by, 21, 21), want_down);
}

TEST_F(ScreenTest, EveryPrimitiveBumpsTheGenerationOnce) {
  const int tri[] = {10, 10, 600, 20, 300, 470};
  const std::vector<std::pair<const char*, std::function<void()>>> draws = {
      {"clear", [] { screen::clear(3); }},
      {"full fill", [] { screen::rect(0, 0, 639, 479, RectMode::Filled); }},
      {"outline", [] { screen::rect(0, 0, 639, 479, RectMode::Outline); }},
      {"line", [] { screen::line(0, 0, 639, 479); }},
      {"polygon", [&] { screen::poly(3, tri, true); }},
      {"polyline", [&] { screen::poly(3, tri, false); }},
      {"pixel", [] { screen::put_pixel(1, 1, 4); }},
      {"palette", [] { screen::set_palette(screen::standard_palette()); }},
  };
  for (const auto& [name, draw] : draws) {
    // Read afresh for each draw, so the check is on the step and not on how many draws came
    // before. A shape of several edges still counts as one change, and so does a new palette.
    const uint64_t g = screen::generation();
    draw();
    EXPECT_EQ(screen::generation(), g + 1) << name;
  }
  const uint64_t g = screen::generation();
  // Both shapes lie wholly outside, the rectangle right of column 639 and the line at negative
  // coordinates.
  screen::rect(700, 0, 800, 10, RectMode::Filled);
  screen::line(-5, -5, -50, -9);
  EXPECT_EQ(screen::generation(), g) << "nothing on screen changed";
}

TEST_F(ScreenTest, PaletteIsTheStandardPcSetInSixBits) {
  const uint8_t* p = screen::standard_palette();
  const uint8_t want[][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 42},  {42, 0, 0},   {42, 42, 42},
                             {21, 21, 21}, {21, 21, 63}, {63, 21, 21}, {63, 63, 21}, {63, 63, 63}};
  // Row i of want belongs to palette entry index[i], three bytes per entry; the entries not listed
  // are not checked.
  const int index[] = {0, 1, 3, 4, 7, 8, 9, 12, 14, 15};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(0, std::memcmp(p + 3 * index[i], want[i], 3)) << index[i];
  uint8_t pal[screen::kPaletteBytes], back[screen::kPaletteBytes];
  for (int i = 0; i < screen::kPaletteBytes; ++i) pal[i] = static_cast<uint8_t>(i * 5);
  screen::set_palette(pal);
  screen::get_palette(back);
  // Only the low six bits of a component are kept: byte 13 is set to 65 and reads back as 1.
  // Narrowing to uint8_t above keeps those bits, so the int expression here still matches.
  for (int i = 0; i < screen::kPaletteBytes; ++i) EXPECT_EQ(back[i], (i * 5) & 63);
  // The fixture does not reset the palette, so later tests would otherwise inherit the made-up
  // one.
  screen::set_palette(screen::standard_palette());
}

}  // namespace
