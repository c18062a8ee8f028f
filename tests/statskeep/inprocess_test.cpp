// Commands driven in-process, where the virtual clock, the open boxes and
// the pointer's visibility can be read directly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dos.h"
#include "platform/input.h"
#include "platform/library.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "statskeep/rldata.h"
#include "tests/support/scenario.h"
#include "ui/message.h"

namespace {

TEST(StatsKeeperInProcess, WaitBoxesCloseAndThePointerComesBack) {
  const std::string dir = scenario::make_game_dir("inprocess");
  const std::string script = dir + ".script";
  const std::string trace_file = dir + ".trace";
  scenario::write_file(script,
                       "key Enter\n"               // back-up: YES
                       "key Enter\nkey Enter\n");  // back-up of a missing file: YES, OK
  setenv("ZYR_SCRIPT", script.c_str(), 1);
  setenv("ZYR_TRACE", trace_file.c_str(), 1);
  const auto home = std::filesystem::current_path();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  rungm = 0;
  program_init();

  // The loading notice stays two seconds on the clock, then goes.
  const uint64_t before = dos::clock_ms();
  LoadLeagueFile(0);
  EXPECT_GE(dos::clock_ms() - before, 2000u);
  EXPECT_EQ(_currentmessage, 0);
  EXPECT_TRUE(input::mouse_visible());

  BackUp(0);
  EXPECT_TRUE(scenario::file_exists(dir + "/LEAGUE_A.BAK"));
  EXPECT_EQ(_currentmessage, 0);
  EXPECT_TRUE(input::mouse_visible());

  // A league file gone since it was loaded: a message, and the program goes on.
  std::filesystem::remove(dir + "/LEAGUE_A.BLR");
  BackUp(0);
  EXPECT_EQ(_currentmessage, 0);
  EXPECT_TRUE(input::mouse_visible());
  EXPECT_NE(scenario::read_file(trace_file)
                .find("box-open kind=\"dialog\" title=\"** MESSAGE **\" "
                      "lines=\"There is no 'LEAGUE_A.BLR'\""),
            std::string::npos);
  ASSERT_EQ(chdir(home.c_str()), 0);
}

}  // namespace

namespace {

int count_colour(int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += screen::get_pixel(x, y) == colour;
  return n;
}

struct Box {
  int x1 = -1, y1 = -1;
};
// The top-left of the yellow (14) pixels in a rectangle, -1 when none.
Box ink_box(int x1, int y1, int x2, int y2) {
  Box b;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (screen::get_pixel(x, y) == 14) {
        if (b.y1 < 0) b.y1 = y;
        if (b.x1 < 0 || x < b.x1) b.x1 = x;
      }
  return b;
}

// The keeper's raised button: grey face, white top-left bevel, dark
// bottom-right bevel, and each label line in black with a yellow copy.
TEST(StatsKeeperDrawing, ButtonBevelAndOneOrTwoLabelLines) {
  const std::string dir = scenario::make_game_dir("button");
  library::Library lib;
  ASSERT_EQ(library::open(dir + "/RESOURCE.M01", lib), 0);
  text::Font font;
  ASSERT_EQ(text::load(lib, "AFONT.SYS", font), 0);
  text::set_font(&font);
  text::set_face(0);
  const int h = text::char_height();

  for (const char* label : {"Accept", "Two|Lines"}) {
    screen::clear(0);
    buttondata bd;
    bd.text = label;
    bd.x1 = 100, bd.y1 = 100, bd.x2 = 200, bd.y2 = 100 + 2 * h + 12;
    drawButton(&bd);
    EXPECT_EQ(screen::get_pixel(110, bd.y1), 15) << label;    // top edge
    EXPECT_EQ(screen::get_pixel(bd.x1, 110), 15) << label;    // left edge
    EXPECT_EQ(screen::get_pixel(150, bd.y2), 8) << label;     // bottom edge
    EXPECT_EQ(screen::get_pixel(bd.x2, 110), 8) << label;     // right edge
    EXPECT_EQ(screen::get_pixel(bd.x1, bd.y2), 7) << label;   // corners trimmed
    EXPECT_EQ(screen::get_pixel(bd.x2 - 1, 99), 0) << label;  // nothing outside
    EXPECT_EQ(text::face(), 0) << label;                      // face restored
    const int mid = bd.y1 + (bd.y2 - bd.y1) / 2;
    const int upper_yellow = count_colour(bd.x1 + 3, bd.y1 + 3, bd.x2 - 3, mid - 1, 14);
    const int lower_yellow = count_colour(bd.x1 + 3, mid + 1, bd.x2 - 3, bd.y2 - 3, 14);
    EXPECT_GT(count_colour(bd.x1 + 3, bd.y1 + 3, bd.x2 - 3, bd.y2 - 3, 0), 0) << label;
    if (std::string(label).find('|') != std::string::npos) {
      EXPECT_GT(upper_yellow, 0);
      EXPECT_GT(lower_yellow, 0);
    } else {
      // One line, centred on the middle row (and across): where the yellow
      // ink lies against the same text drawn at a known place gives the
      // cell of the black line, one pixel up and right of its yellow copy.
      const Box ink = ink_box(bd.x1 + 3, bd.y1 + 3, bd.x2 - 3, bd.y2 - 3);
      screen::clear(7);
      text::set_face(text::kFaceTransparent | text::kFaceBold);
      text::set_color(14, 7);
      text::put_string(label, 300, 300);
      const int width = text::string_width(label);
      text::set_face(0);
      const Box ref = ink_box(290, 290, 639, 479);
      ASSERT_GE(ink.x1, 0);
      const int cell_top = ink.y1 - (ref.y1 - 300) - 1, cell_left = ink.x1 - (ref.x1 - 300) + 1;
      EXPECT_NEAR(cell_top + h / 2, mid, 1);
      EXPECT_NEAR(cell_left + width / 2, (bd.x1 + bd.x2) / 2, 1);
    }
  }
}

}  // namespace
