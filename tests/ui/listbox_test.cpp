// The list box: rows, scrolling, the scroll bar, the buttons and the mouse.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/toolkit_test.h"

using namespace uitest;

namespace {

// Where the box and its parts are for n items under a one-line title.
struct ListGeometry {
  int lh, x1, y1, x2, y2, sy1, sy2;
  Rect track, thumb;
  int row_y(int r) const { return y1 + r * lh + 57; }  // middle of row r
};

class ListBox : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dir_ = new std::string(game_dir("listbox")); }
  static const std::string& dir() { return *dir_; }
  static std::string* dir_;

  static ListGeometry geometry(int n, int W = 260) {
    Font f(dir(), "BARFNT.SYS");
    ListGeometry g;
    g.lh = f.height() + 1;
    const int vis = std::min(n, 15), extra = n < 15 ? 1 : 0;
    g.x1 = 320 - (W >> 1);
    g.x2 = 320 + (W >> 1);
    g.y1 = (479 - (vis + extra + 1) * (g.lh + 1) - 71) >> 2;
    g.y2 = g.y1 + (vis + extra + 1) * (g.lh + 1) + 71;
    const int wb = g.y1 + (vis + 1) * g.lh + 44;
    g.sy1 = g.y1 + g.lh + 36;
    g.sy2 = wb - 9;
    const int sx2 = g.x2 - 44;
    g.track = {sx2 + 1, g.sy1 + 20, sx2 + 21, g.sy2 - 22};
    g.thumb = {sx2 + 2, g.sy1 + 21, sx2 + 20, g.sy1 + 41};
    return g;
  }
  static std::string pick(int n, const std::string& keys) {
    auto r = host(dir(), {"listbox", std::to_string(n)}, keys);
    EXPECT_EQ(r.status, 0) << r.trace;
    return result(r, "answer");
  }
};
std::string* ListBox::dir_ = nullptr;

std::string repeat(const std::string& step, int n) {
  std::string s;
  while (n-- > 0) s += step;
  return s;
}

TEST_F(ListBox, Keys) {
  struct Case {
    int n;
    std::string keys;
    const char* answer;
  };
  const std::string down = "key Down\n";
  const Case cases[] = {
      {3, repeat(down, 5) + "key Enter\n", "2"},  // the highlight stays on the three rows
      {3, "key End\nkey Up\nkey Enter\n", "1"},
      {16, repeat(down, 15) + "key Enter\n", "15"},            // one row scrolled
      {16, repeat(down, 15) + "key PgDn\nkey Enter\n", "15"},  // already at the end
      {16, repeat(down, 15) + "key PgUp\nkey Enter\n", "0"},
      {16, repeat(down, 15) + repeat("key Up\n", 15) + "key Enter\n", "0"},  // scrolls back
      {40, "key PgDn\nkey Enter\n", "29"},
      {40, "key PgDn\nkey PgDn\nkey PgDn\nkey Enter\n", "39"},
      {40, "key PgDn\nkey PgUp\nkey Enter\n", "0"},
      {40, "key PgDn\nkey Home\nkey Enter\n", "15"},
      {40, "key PgDn\nkey End\nkey Up\nkey Enter\n", "28"},
      {40, "key C-PgDn\nkey Enter\n", "39"},
      {40, "key C-PgDn\nkey C-PgUp\nkey Enter\n", "0"},
      {40, "key C-PgDn\nkey Home\nkey Enter\n", "25"},
      {40, "key x\nkey F5\nkey Esc\n", "-1"},
      {0, "key Enter\n", "-1"},  // nothing to choose from
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " items: " + c.keys);
    EXPECT_EQ(pick(c.n, c.keys), c.answer);
  }
  auto r = host(dir(), {"listbox", "16"}, repeat(down, 15) + "key Enter\n");
  EXPECT_TRUE(scenario::has_line(r, "listbox title=\"Pick One\" items=\"16\" answer=\"15\""));
  // The screen under the box comes back.
  const Frame after = load_frame(dir() + "/after.bin");
  int wrong = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) wrong += after.at(x, y) != backdrop(x, y);
  EXPECT_EQ(wrong, 0);
}

TEST_F(ListBox, OneRowScrollMovesThePicture) {
  const ListGeometry g = geometry(16);
  auto r = host(dir(), {"listbox", "16"},
                "shot before.png\n" + repeat("key Down\n", 15) + "shot after.png\nkey Esc\n");
  ASSERT_EQ(r.status, 0) << r.trace;
  const scenario::Png before = scenario::load_png(dir() + "/before.png");
  const scenario::Png after = scenario::load_png(dir() + "/after.png");
  // Row r + 1 of the first page is row r after the scroll (rows 1..13, away
  // from both highlights); the new bottom row holds item 15, drawn afresh.
  int differ = 0, ink = 0;
  for (int r = 1; r <= 12; ++r)
    for (int y = 0; y < g.lh; ++y)
      for (int x = g.x1 + 22; x <= g.x2 - 48; ++x) {
        differ +=
            after.at(x, g.y1 + r * g.lh + 51 + y) != before.at(x, g.y1 + (r + 1) * g.lh + 51 + y);
        ink += after.at(x, g.y1 + r * g.lh + 51 + y) == 0xFFFFFFu;
      }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(ink, 0);
  // Sixteen items: arrows in the scroll bar; three: none.
  EXPECT_EQ(before.at(g.track.x1 + 10, g.sy1 + 12), 0x000000u);
  const ListGeometry g3 = geometry(3);
  auto three = host(dir(), {"listbox", "3"}, "shot three.png\nkey Esc\n");
  const scenario::Png p3 = scenario::load_png(dir() + "/three.png");
  EXPECT_EQ(p3.at(g3.track.x1 + 10, g3.sy1 + 12), 0xAAAAAAu);
  EXPECT_EQ(p3.at(g3.track.x1 + 10, g3.track.y1 + 12), 0xAAAAAAu);  // no thumb either
}

// The top of the thumb as drawn: its white top edge is the first white pixel
// inside the track, down the middle of the bar (-1 when there is none).
int thumb_top(const scenario::Png& shot, const ListGeometry& g) {
  const int x = (g.thumb.x1 + g.thumb.x2) / 2;
  for (int y = g.track.y1 + 1; y < g.track.y2; ++y)
    if (shot.at(x, y) == 0xFFFFFFu) return y;
  return -1;
}

TEST_F(ListBox, ThumbStandsWhereTheHighlightIsInTheList) {
  // Forty items: the thumb's top moves over the track less its own height,
  // in proportion to the highlighted item.
  const ListGeometry g = geometry(40);
  const int travel = g.track.y2 - g.track.y1 - 21;
  struct Case {
    const char* keys;
    int item;
  };
  for (const Case& c : {Case{"", 0}, Case{"key PgDn\n", 29}, Case{"key C-PgDn\n", 39}}) {
    SCOPED_TRACE(c.item);
    auto r = host(dir(), {"listbox", "40"}, std::string(c.keys) + "shot thumb.png\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.trace;
    EXPECT_EQ(thumb_top(scenario::load_png(dir() + "/thumb.png"), g),
              g.track.y1 + 1 + travel * c.item / 40);
  }
}

TEST_F(ListBox, Mouse) {
  const ListGeometry g = geometry(40);
  const int tx = (g.thumb.x1 + g.thumb.x2) / 2;
  // Thumb dragged to the bottom: the last page, highlight on its last row.
  const std::string to_bottom =
      "move " + std::to_string(tx) + " " + std::to_string(g.thumb.y1 + 10) + "\npress\n" + "move " +
      std::to_string(tx) + " " + std::to_string(g.track.y2 - 3) + "\nrelease\n";
  EXPECT_EQ(pick(40, to_bottom + "key Enter\n"), "39");
  // From the bottom back to the top, the press on the thumb where it is
  // drawn: the first page.
  auto end = host(dir(), {"listbox", "40"}, "key C-PgDn\nshot end.png\nkey Esc\n");
  const int bottom_thumb = thumb_top(scenario::load_png(dir() + "/end.png"), g);
  ASSERT_GT(bottom_thumb, g.track.y1 + 21) << "the thumb is not near the end of the track";
  const std::string to_top = "key C-PgDn\nmove " + std::to_string(tx) + " " +
                             std::to_string(bottom_thumb + 10) + "\npress\n" + "move " +
                             std::to_string(tx) + " " + std::to_string(g.track.y1 + 2) +
                             "\nrelease\n";
  EXPECT_EQ(pick(40, to_top + "key Enter\n"), "0");
  // The down arrow steps one row; a click on a row only moves the highlight.
  EXPECT_EQ(pick(40, click(tx, g.sy2 - 12) + "key Enter\n"), "1");
  EXPECT_EQ(pick(40, click(g.x1 + 60, g.row_y(5)) + "key Enter\n"), "5");
  EXPECT_EQ(pick(40, click(g.x1 + 60, g.row_y(5)) + "key Esc\n"), "-1");
  // The two buttons.
  EXPECT_EQ(pick(40, "key Down\n" + click(260, g.y2 - 25)), "1");
  EXPECT_EQ(pick(40, "key Down\n" + click(380, g.y2 - 25)), "-1");
  // Three items: the scroll bar ignores clicks.
  const ListGeometry g3 = geometry(3);
  EXPECT_EQ(pick(3, click(tx, g3.sy2 - 12) + "key Enter\n"), "0");
}

TEST_F(ListBox, LongItemWidensTheBoxAboutTheCentre) {
  const std::string wide = "A very long item that needs a much wider list box";
  Font f(dir(), "BARFNT.SYS");
  const int w = f.width(wide, 0x20);
  ASSERT_GT(w, 185);
  const int W = w + 55 + 20;
  const ListGeometry g = geometry(3, W);
  auto r = host(dir(), {"listbox", "3", wide}, "shot wide.png\nkey Esc\n");
  ASSERT_EQ(r.status, 0) << r.trace;
  const scenario::Png p = scenario::load_png(dir() + "/wide.png");
  EXPECT_EQ(p.at(g.x1, g.y1 + 30), 0x000000u);      // outer outline, left
  EXPECT_EQ(p.at(g.x2 - 5, g.y1 + 30), 0x555555u);  // and the dark bevel on the right
  EXPECT_EQ(p.at(g.x2 - 6, g.y1 + 30), 0xFFFFFFu);
  EXPECT_EQ(p.at(g.x1 + 3, g.y1 + 30), 0xAAAAAAu);
  EXPECT_EQ((g.x1 + g.x2) / 2, 320);
}

}  // namespace
