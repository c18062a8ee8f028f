// The prompt box and its line editor: keys, modes, beeps and the mouse.
#include <gtest/gtest.h>

#include "tests/ui/box_layout.h"
#include "tests/ui/toolkit_test.h"

using namespace uitest;

namespace {

// Shares one game directory among the tests, created once before the first of them.
class TextEntry : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dir_ = new std::string(game_dir("textentry")); }
  static const std::string& dir() { return *dir_; }
  static std::string* dir_;
};
std::string* TextEntry::dir_ = nullptr;

// Joins the lengths of the beeps in the order they sounded, with a blank after each. Beeps of 25
// and 20 ms give ms="25" ms="20" and a final blank, so one comparison checks number, order and
// length.
std::string beeps(const scenario::Result& r) {
  std::string out;
  for (const auto& l : r.lines)
    if (l.rfind("beep ", 0) == 0) out += l.substr(l.find("ms=")) + " ";
  return out;
}

TEST_F(TextEntry, KeysAndModes) {
  struct Case {
    const char* name;
    const char* def;
    const char* keys;
    const char* text;
    const char* escflag;
    const char* beeps;
  };
  // The field holds four characters. In the case where Backspace ends insert mode, 123 becomes 12,
  // and the 9 typed at the start overwrites the 1 to give 92; with insert mode still on it would
  // be 912.
  const Case cases[] = {
      {"typing replaces the default", "1994", "key 5\nkey Enter\n", "5", "0", ""},
      {"Right first keeps it (overwrite)", "1994", "key Right\nkey 5\nkey Enter\n", "1594", "0",
       ""},
      {"Enter at once", "1994", "key Enter\n", "1994", "0", ""},
      {"Escape leaves it", "1994", "key 5\nkey Esc\n", "1994", "1", ""},
      {"full field, overwrite at the end", "", "type 12345\nkey Enter\n", "1234", "0",
       "ms=\"25\" "},
      {"full field, insert", "1994", "key Right\nkey Ins\nkey 7\nkey Enter\n", "1994", "0",
       "ms=\"25\" "},
      {"insert mode", "", "type 12\nkey Home\nkey Ins\nkey 9\nkey Enter\n", "912", "0", ""},
      {"Backspace ends insert mode", "",
       "type 123\nkey Home\nkey Ins\nkey End\nkey Bksp\nkey Home\nkey 9\nkey Enter\n", "92", "0",
       ""},
      {"Backspace at 0: an empty entry changes nothing", "1994", "key Bksp\nkey Enter\n", "1994",
       "0", "ms=\"20\" "},
      {"Del", "1994", "key Right\nkey Del\nkey Enter\n", "194", "0", ""},
      {"Left stops at 0, Right at the end", "12",
       "key Left\nkey End\nkey Right\nkey Right\nkey 3\nkey Enter\n", "123", "0", ""},
      {"Tab is ignored", "", "key 1\nkey Tab\nkey 2\nkey Enter\n", "12", "0", ""},
      {"trailing blanks are not part of the default", "19  ", "key End\nkey 5\nkey Enter\n", "195",
       "0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = host(dir(), {"prompt", c.def, "4"}, c.keys);
    ASSERT_EQ(r.status, 0) << r.trace;
    EXPECT_EQ(result(r, "text"), c.text);
    EXPECT_EQ(result(r, "escflag"), c.escflag);
    EXPECT_EQ(beeps(r), c.beeps);
  }
  // The stats keeper's copy keeps the blanks: End goes past them, into a full field.
  auto keeper = host(dir(), {"prompt", "19  ", "4"}, "key End\nkey 5\nkey Enter\n", {}, true);
  EXPECT_EQ(result(keeper, "text"), "19  ");
  EXPECT_EQ(beeps(keeper), "ms=\"25\" ");
}

// Both runs first turn 1994 into 1794. Releasing the left button acts like Escape and gives the
// old text back; releasing the right one acts like Enter and keeps the change.
TEST_F(TextEntry, MouseReleasesEndTheEntry) {
  auto left = host(dir(), {"prompt", "1994", "4"}, "key Right\nkey 7\npress\nrelease\n");
  EXPECT_EQ(result(left, "text"), "1994");
  EXPECT_EQ(result(left, "escflag"), "1");
  auto right =
      host(dir(), {"prompt", "1994", "4"}, "key Right\nkey 7\npress right\nrelease right\n");
  EXPECT_EQ(result(right, "text"), "1794");
  EXPECT_EQ(result(right, "escflag"), "0");
}

TEST_F(TextEntry, FieldSitsInThePromptBox) {
  auto r = host(dir(), {"prompt", "1994", "4"}, "shot p.png\nkey Enter\n");
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(scenario::has_line(
      r, "box-open kind=\"prompt\" title=\"New Team\" lines=\"Enter Year\\n    \" buttons=\"\""));
  EXPECT_TRUE(scenario::has_line(r, "box-close answer=\"1994\""));
  Font f(dir(), "afont.sys");
  // The second line is four blanks, as many as the field's length, and makes room in the box for
  // the field.
  const BoxLayout b = expect_box(f, "New Team", {"Enter Year", "    "}, "", 0, 0, false);
  const int cw = f.width("H"), ch = f.height();
  // The four cells are centred and the field starts one cell earlier, being six cells wide. With a
  // box from 200 to 440 and cw = 8, gx is 104 + 200 - 8 = 296 and the last black column is 343.
  const int gx = ((b.box.x2 - b.box.x1 - 4 * cw) >> 1) + b.box.x1 - cw, gy = b.box.y2 - ch - 24;
  const scenario::Png png = scenario::load_png(dir() + "/p.png");
  EXPECT_EQ(png.at(gx + 6 * cw - 1, gy), 0x000000u);  // the field, black
  EXPECT_EQ(png.at(gx + 6 * cw + 2, gy), 0x00AAAAu);  // the panel beside it
  EXPECT_EQ(png.at(gx - 2, gy + ch / 2), 0x00AAAAu);
}

}  // namespace
