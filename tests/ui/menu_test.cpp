// The menu bar and its pull-down menus: loading the resource, the hot
// letters, keyboard mode and mouse mode.
#include <gtest/gtest.h>

#include "formats/ddm_format.h"
#include "tests/ui/toolkit_test.h"

using namespace uitest;

namespace {

// Ten titles; menu 0 has a separator and a disabled last item, menu 1 twenty
// items, menu 2 a disabled first item and several starting with "A".
DdmMenus test_menus() {
  DdmMenus set;
  set.menus.push_back(
      {"~File", {{"Open", 1, 0, "F5"}, {"", 2, 0, ""}, {"Close", 1, 0, ""}, {"Gone", 0, 0, ""}}});
  DdmMenu twenty{"Edit", {}};
  for (int i = 0; i < 20; ++i) twenty.items.push_back({"Item " + std::to_string(i), 1, 0, ""});
  set.menus.push_back(twenty);
  set.menus.push_back({"F~ind",
                       {{"Zero", 0, 0, ""},
                        {"Alpha", 1, 0, ""},
                        {"Beta", 1, 0, ""},
                        {"Apple", 0, 0, ""},
                        {"Avocado", 3, 0, ""}}});
  for (int m = 3; m < 10; ++m) set.menus.push_back({"M" + std::to_string(m), {{"Only", 1, 0, ""}}});
  return set;
}

std::vector<uint8_t> encoded_test_menus() {
  std::vector<uint8_t> out;
  EXPECT_EQ(ddm_encode(test_menus(), out), io::Error::none);
  return out;
}

class Menus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new std::string(game_dir("menus"));
    scenario::write_bytes(*dir_ + "/TEST.DDM", encoded_test_menus());
  }
  static const std::string& dir() { return *dir_; }
  static std::string* dir_;

  // Keyboard call of menu m (the host protocol) with the given keys.
  static std::string keyboard(int m, const std::string& keys) {
    auto r = host(dir(), {"menus", "TEST.DDM", std::to_string(m)}, keys);
    EXPECT_EQ(r.status, 0) << r.trace;
    return result(r, "code");
  }
  static std::vector<int> menux() {
    auto r = host(dir(), {"menus", "TEST.DDM", "0"}, "key Esc\n");
    std::vector<int> x;
    std::istringstream in(result(r, "menux"));
    for (int v; in >> v;) x.push_back(v);
    return x;
  }
};
std::string* Menus::dir_ = nullptr;

TEST_F(Menus, ResourceFailuresAreFatal) {
  std::vector<uint8_t> good = encoded_test_menus();
  std::vector<uint8_t> bad_lead = good, bad_trail = good;
  bad_lead[0] = 'X';
  bad_trail[bad_trail.size() - 3] = 'F';  // "RESOURCF"
  std::vector<uint8_t> last_byte = good;
  last_byte.back() = 0x42;  // after the trailer's zero: never compared
  scenario::write_bytes(dir() + "/LEAD.DDM", bad_lead);
  scenario::write_bytes(dir() + "/TRAIL.DDM", bad_trail);
  scenario::write_bytes(dir() + "/LAST.DDM", last_byte);
  struct Case {
    const char* file;
    const char* fatal;
  };
  for (const Case& c : {Case{"NOPE.DDM", "fatal text=\"Can't access 'NOPE.DDM'.\""},
                        Case{"LEAD.DDM", "fatal text=\"Invalid DDM Resource.\""},
                        Case{"TRAIL.DDM", "fatal text=\"Corrupt DDM Resource.\""}}) {
    auto r = host(dir(), {"menus", c.file, "0"}, "key Esc\n");
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_TRUE(scenario::has_line(r, c.fatal)) << r.trace;
  }
  auto r = host(dir(), {"menus", "LAST.DDM", "0"}, "key Esc\n");
  EXPECT_EQ(r.status, 0) << r.trace;
}

TEST_F(Menus, HotLettersOnTheBar) {
  const std::vector<int> x = menux();
  ASSERT_EQ(x.size(), 11u);  // ten titles and the right limit of the last
  EXPECT_EQ(x[0], 40);
  Font f(dir(), "afont.sys");
  EXPECT_EQ(x[1], 40 + f.width("File", 1) + 20);  // the "~" takes no room
  const Frame bar = load_frame(dir() + "/bar.bin");
  // Columns holding the bar's key colour (1) within [from, to).
  auto keyed = [&](int from, int to) {
    int n = 0;
    for (int y = 0; y <= 21; ++y)
      for (int px = from; px < to; ++px) n += bar.at(px, y) == 1;
    return n;
  };
  EXPECT_GT(keyed(x[0], x[0] + f.width("F", 1)), 0);  // ~File: the F
  EXPECT_EQ(keyed(x[0] + f.width("F", 1) + 1, x[1] - 20), 0);
  EXPECT_GT(keyed(x[1], x[1] + f.width("E", 1)), 0);  // Edit: its first letter
  EXPECT_EQ(keyed(x[1] + f.width("E", 1) + 1, x[2] - 20), 0);
  const int i_at = x[2] + f.width("F", 1);  // F~ind: the i
  EXPECT_EQ(keyed(x[2], i_at - 1), 0);
  EXPECT_GT(keyed(i_at, i_at + f.width("i", 1)), 0);
  EXPECT_EQ(bar.at(639, 21), 7);  // the bar band reaches the last column
  EXPECT_NE(bar.at(639, 22), 7);
}

TEST_F(Menus, KeyboardMode) {
  struct Case {
    int menu;
    const char* keys;
    const char* code;
  };
  const Case cases[] = {
      {1, "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n",
       "1281"},                                        // item 5 of menu 1
      {2, "key Enter\nkey Esc\n", "-1"},               // opens on disabled item 0: Enter ignored
      {2, "key a\nkey Enter\n", "258"},                // Alpha
      {2, "key a\nkey a\nkey Enter\n", "1026"},        // Avocado: the disabled Apple is skipped
      {2, "key a\nkey a\nkey A\nkey Enter\n", "258"},  // round again
      {2, "key z\nkey Down\nkey Enter\n", "258"},      // no match: the cursor stays
      {0, "key Down\nkey Enter\n", "512"},             // Down skips the separator
      {0, "key Down\nkey Down\nkey Enter\n", "0"},  // past a disabled last item: wraps to the top
      {0, "key Up\nkey Enter\nkey Up\nkey Enter\n",
       "512"},                                        // Up from the top: the (disabled) last item
      {0, "key Left\nkey Enter\n", "9"},              // Left wraps to the last menu
      {9, "key Right\nkey Right\nkey Enter\n", "1"},  // Right wraps to the first
      {1, "key Esc\n", "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.menu) + ": " + c.keys);
    EXPECT_EQ(keyboard(c.menu, c.keys), c.code);
  }
  auto r = host(dir(), {"menus", "TEST.DDM", "1"}, "key Down\nkey Enter\n");
  EXPECT_TRUE(scenario::has_line(r, "menu answer=\"257\""));
}

TEST_F(Menus, MouseMode) {
  const std::vector<int> x = menux();
  const int oh = Font(dir(), "afont.sys").height();
  auto item_y = [&](int i) { return std::to_string(20 + oh / 2 + i * (oh + 2) + oh / 2); };
  auto at = [](int px, const std::string& py) {
    return "move " + std::to_string(px) + " " + py + "\n";
  };

  // Press on File, drag along the bar to Edit, down to its item 2, release.
  const std::string drag =
      at(x[0] + 5, "10") + "press\n" + at(x[1] + 5, "10") + at(x[1] + 15, item_y(2)) + "release\n";
  auto r = host(dir(), {"menus", "TEST.DDM"}, drag);
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_EQ(result(r, "code"), "513");

  // Released on the bar: the menu stays open and the keyboard takes over.
  const std::string on_bar = at(x[0] + 5, "10") + "press\nrelease\nkey Down\nkey Enter\n";
  auto open = host(dir(), {"menus", "TEST.DDM"}, on_bar);
  EXPECT_EQ(result(open, "code"), "512") << open.trace;

  // Released on a disabled item: nothing is highlighted, nothing chosen.
  const std::string disabled =
      at(x[0] + 5, "10") + "press\n" + at(x[0] + 15, item_y(3)) + "release\n";
  EXPECT_EQ(result(host(dir(), {"menus", "TEST.DDM"}, disabled), "code"), "-1");

  // The box closes and gives back the screen.
  const Frame after = load_frame(dir() + "/after.bin"), bar = load_frame(dir() + "/bar.bin");
  EXPECT_EQ(after.px, bar.px);
}

// A click on a title leaves its menu open wherever the release comes: at
// once, or at any poll of the driver's (a window's events come between any
// two of its looks at the button).
TEST_F(Menus, AClickOnATitleOpensItsMenuWheneverTheButtonComesUp) {
  const std::vector<int> x = menux();
  const std::string to_title = "move " + std::to_string(x[0] + 5) + " 10\n";
  std::string missed;
  for (int polls = 0; polls <= 40; ++polls) {
    auto r = host(dir(), {"menus", "TEST.DDM"},
                  to_title + "tap " + std::to_string(polls) + "\nkey Down\nkey Enter\n");
    if (result(r, "code") != "512") missed += " " + std::to_string(polls);
  }
  EXPECT_EQ(missed, "") << "released after these many polls, the click was lost";
}

}  // namespace
