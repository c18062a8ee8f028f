// Message boxes and alerts as a user meets them: geometry, nesting, keys,
// the mouse, the reminder and the deadline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/ui/box_layout.h"
#include "tests/ui/toolkit_test.h"

using namespace uitest;

namespace {

// The tests of this suite share one game directory, and the host's runs leave their frame files
// there under fixed names. A test therefore has to load frame.bin or after.bin before it starts
// the next run that writes them.
class MessageBox : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so dir() must not be called earlier, for
  // instance from a static initialiser: the pointer is still null then.
  static void SetUpTestSuite() { dir_ = new std::string(game_dir("message")); }
  static std::string& dir() { return *dir_; }
  static std::string* dir_;
};
std::string* MessageBox::dir_ = nullptr;

// One row of the geometry table. It holds inputs only; the expected rectangles are worked out by
// expect_box from the same values, so a new case needs no coordinates measured by hand.
struct BoxCase {
  const char* name;
  // Button labels are joined with '|', so "Yes|No" makes two buttons and an empty string makes
  // none.
  std::string title, buttons;
  std::vector<std::string> lines;
  int x, y;
  // Picks the stats keeper's variant, both for the host run and for the expected layout; the two
  // must agree or the rectangles are compared with the wrong rules.
  bool keeper;
};

// Puts the lines last because their number varies, while the five arguments before them have fixed
// places. The first case becomes: message, 0, 0, Note, OK, Saved.
std::vector<std::string> args_of(const char* cmd, const BoxCase& c) {
  std::vector<std::string> a = {cmd, std::to_string(c.x), std::to_string(c.y), c.title, c.buttons};
  a.insert(a.end(), c.lines.begin(), c.lines.end());
  return a;
}

// Checks a case in three stages: the rectangles the host reports against those expect_box
// computes, then sample pixels inside those rectangles, then the screen after closing. The pixel
// offsets start from the reported box, so a misplaced box shows up in the first stage.
TEST_F(MessageBox, GeometryOfBoxesAndButtons) {
  const BoxCase cases[] = {
      {"one button", "Note", "OK", {"Saved."}, 0, 0, false},
      {"two buttons",
       "Exit Program",
       "Yes|No",
       {"Are you sure you want", "to exit this program?"},
       0,
       0,
       false},
      {"seven buttons", "Rotation", "1|2|3|4|5|6|Cancel", {"How many starters?"}, 0, 0, false},
      {"wide title", "A Title Much Wider Than Any Of The Lines", "OK", {"ab", "c"}, 0, 0, false},
      {"past the right edge", "Placed", "Yes|No", {"Somewhere on the right"}, 560, 100, false},
      {"no buttons", "** Please Wait **", "", {"Loading"}, 0, 0, false},
      {"keeper centring",
       "Exit Program",
       "Yes|No",
       {"Are you sure you want", "to exit this program?"},
       0,
       0,
       true},
  };
  // Loaded from the directory the host runs in, so the expected widths and heights come from that
  // directory's font file.
  Font f(dir(), "afont.sys");
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = host(dir(), args_of("message", c), "", {}, c.keeper);
    // A fatal assertion leaves the whole test, not just this pass of the loop, so the cases after
    // a failed run are not tried.
    ASSERT_EQ(r.status, 0) << r.trace;
    const BoxLayout want = expect_box(f, c.title, c.lines, c.buttons, c.x, c.y, c.keeper);
    const Rect box = rect_of(result(r, "box"));
    EXPECT_EQ(box.x1, want.box.x1);
    EXPECT_EQ(box.y1, want.box.y1);
    EXPECT_EQ(box.x2, want.box.x2);
    EXPECT_EQ(box.y2, want.box.y2);
    const auto buttons = results(r, "button");
    // Must be fatal, since the loop below indexes both lists with one counter. For the case
    // without buttons both are empty and the loop does not run.
    ASSERT_EQ(buttons.size(), want.buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
      const Rect b = rect_of(buttons[i]);
      EXPECT_EQ(b.x1, want.buttons[i].x1) << "button " << i;
      EXPECT_EQ(b.y1, want.buttons[i].y1) << "button " << i;
      EXPECT_EQ(b.x2, want.buttons[i].x2) << "button " << i;
      EXPECT_EQ(b.y2, want.buttons[i].y2) << "button " << i;
    }

    // The picture with the box still open; after.bin further down is the one taken once it has
    // closed.
    const Frame fr = load_frame(dir() + "/frame.bin");
    const int lh = want.lh;
    EXPECT_EQ(fr.at(box.x1, box.y1 + 20), 0);            // outer outline
    EXPECT_EQ(fr.at(box.x1 + 2, box.y1 + 20), 15);       // light bevel
    EXPECT_EQ(fr.at(box.x1 + 9, box.y1 + 9), 1);         // title bar
    EXPECT_EQ(fr.at(box.x1 + 17, box.y1 + lh + 34), 3);  // text panel
    EXPECT_EQ(fr.at(box.x1 + 3, box.y1 + lh + 22), 7);   // frame face
    // Stippled shadow: colour 8 where x + y is even, the backdrop between.
    const int sx = box.x2 - 1, sy = box.y2 - 1;
    // Two neighbouring pixels differ in parity, so whatever the box's position, one must be 8 and
    // the other backdrop. With x2 = 400 and y2 = 300 the sums are 399 + 299 = 698, shadow, and
    // 699, backdrop.
    EXPECT_EQ(fr.at(sx, sy), ((sx + sy) % 2 == 0) ? 8 : backdrop(sx, sy));
    EXPECT_EQ(fr.at(sx + 1, sy), ((sx + 1 + sy) % 2 == 0) ? 8 : backdrop(sx + 1, sy));
    // A box that touches the left edge has no column beside it, and x = -1 would lie outside the
    // frame.
    if (box.x1 > 0) {
      EXPECT_EQ(fr.at(box.x1 - 1, box.y1 + 20), backdrop(box.x1 - 1, box.y1 + 20));
    }
    for (const auto& s : buttons) {
      const Rect b = rect_of(s);
      EXPECT_EQ(fr.at(b.x1, b.y1 + 5), 15);     // light edge
      EXPECT_EQ(fr.at(b.x2, b.y1 + 5), 8);      // dark edge
      EXPECT_EQ(fr.at(b.x1 - 1, b.y1 + 5), 8);  // outer outline
      EXPECT_EQ(fr.at(b.x1 + 6, b.y2 - 4), 7);  // face
    }
    // Closing puts back every pixel.
    const Frame after = load_frame(dir() + "/after.bin");
    // Counted rather than asserted per pixel, so that a box left on the screen gives one failure
    // with a number instead of up to 307200 messages.
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) wrong += after.at(x, y) != backdrop(x, y);
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(MessageBox, ButtonRowsAndWidths) {
  Font f(dir(), "afont.sys");
  // Does not check the run's status. A run that fails reports too few buttons, and the size
  // assertions after the calls stop the test before any element is read.
  auto rects = [&](const std::string& buttons) {
    auto r = host(dir(), {"message", "0", "0", "T", buttons, "line"}, "");
    std::vector<Rect> out;
    for (const auto& s : results(r, "button")) out.push_back(rect_of(s));
    return out;
  };
  // One button: at most twice its label, never under 100.
  auto one = rects("OK");
  ASSERT_EQ(one.size(), 1u);
  // With a label 16 pixels wide, twice the label is 32 and the minimum of 100 wins; a label of 60
  // would give 120.
  EXPECT_EQ(one[0].x2 - one[0].x1, std::max(100, 2 * f.width("OK")));
  // Two: equal widths, one row.
  auto two = rects("Yes|No");
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].x2 - two[0].x1, two[1].x2 - two[1].x1);
  EXPECT_GE(two[0].x2 - two[0].x1, 100);
  EXPECT_EQ(two[0].y1, two[1].y1);
  // Seven: four then three, the second row on the same centre line.
  auto seven = rects("1|2|3|4|5|6|Cancel");
  ASSERT_EQ(seven.size(), 7u);
  EXPECT_EQ(seven[3].y1, seven[0].y1);
  EXPECT_GT(seven[4].y1, seven[3].y1);
  EXPECT_EQ(seven[6].y1, seven[4].y1);
  // These are sums of a left and a right edge, that is twice the centre, which avoids halving. A
  // difference of 2 therefore allows the rows' centres to be one pixel apart, as rounding may
  // cause.
  const int mid1 = (seven[0].x1 + seven[3].x2), mid2 = (seven[4].x1 + seven[6].x2);
  EXPECT_LE(std::abs(mid1 - mid2), 2);
}

TEST_F(MessageBox, LeftJustifiedLinesStartTogether) {
  // The leftmost ink of a short and a long line.
  auto left_ink = [&](bool left) {
    std::vector<std::string> env;
    if (left) env.push_back("HOST_LEFT=1");
    auto r = host(dir(), {"message", "0", "0", "Lines", "", "iiiiii", "A much longer line of text"},
                  "", env);
    const Rect box = rect_of(result(r, "box"));
    const Frame fr = load_frame(dir() + "/frame.bin");
    const int lh = Font(dir(), "afont.sys").height() + 1;
    std::vector<int> firsts;
    for (int i = 0; i < 2; ++i) {
      // Larger than any x on a 640 pixel screen, so the first ink found replaces it.
      int first = 9999;
      // Top of text line i. With lh = 15 the first line starts 49 pixels below the box's top and
      // the second 16 further down, at 65.
      const int ty = box.y1 + lh + i * (lh + 1) + 34;
      // The scan keeps inside the text panel, because the box's outline is colour 0 too and would
      // otherwise be taken for ink.
      for (int y = ty; y < ty + lh - 1; ++y)
        for (int x = box.x1 + 17; x < box.x2 - 21; ++x)
          if (fr.at(x, y) == 0) first = std::min(first, x);
      firsts.push_back(first - box.x1);
    }
    return firsts;
  };
  auto centred = left_ink(false);
  // Centring starts the short line well to the right of the long one.
  EXPECT_GT(centred[0], centred[1] + 20);
  // The small tolerance is there because ink is measured, not character cells, and different
  // letters may begin at different columns of their cell.
  auto left = left_ink(true);
  EXPECT_LE(std::abs(left[0] - left[1]), 2);
  EXPECT_GE(left[0], 20);
  EXPECT_LE(left[0], 23);
}

// The host reports the nesting level after opening a box, so the refused eighth open shows as a
// second 7. Comparing the frame with the one kept at seven boxes proves that the refusal changed
// no pixel.
TEST_F(MessageBox, EighthNestedBoxDrawsNothing) {
  auto r = host(dir(), {"nest", "8"}, "");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(results(r, "level"),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "7"}));
  EXPECT_EQ(load_frame(dir() + "/frame.bin").px, load_frame(dir() + "/seven.bin").px);
  // Eight closes for eight opens: all seven boxes go, nothing more.
  const Frame after = load_frame(dir() + "/after.bin");
  int wrong = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) wrong += after.at(x, y) != backdrop(x, y);
  EXPECT_EQ(wrong, 0);
}

TEST_F(MessageBox, KeysMoveTheFocus) {
  // The answer is the zero-based index of the chosen button, written as text; the keys are a
  // script with one event to a line.
  struct Case {
    const char* buttons;
    const char* keys;
    const char* answer;
  };
  // The focus starts on button 0. Seven buttons stand in rows of four and three, so Down from 0
  // lands on 4, the first of the second row, and Space chooses it just as Enter does.
  const Case cases[] = {
      {"Yes|No", "key Tab\nkey Right\nkey Enter\n", "0"},  // 0, 1, 0 (wraps)
      {"Yes|No", "key Left\nkey Enter\n", "1"},
      {"Yes|No", "key Down\nkey Enter\n", "0"},            // one row of two: wraps to 0
      {"1|2|3|4|5|6|Cancel", "key Up\nkey Enter\n", "6"},  // above the first row: the last
      {"1|2|3|4|5|6|Cancel", "key Down\nkey Space\n", "4"},
      {"1|2|3|4|5|6|Cancel", "key End\nkey Enter\n", "6"},
      {"1|2|3|4|5|6|Cancel", "key End\nkey Home\nkey Enter\n", "0"},
      {"1|2|3|4|5|6|Cancel", "key S-Tab\nkey Enter\n", "6"},
      {"1|2|3|4|5|6|Cancel", "key Esc\nkey x\nkey F3\nkey Tab\nkey Enter\n", "1"},  // ignored keys
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.buttons) + ": " + c.keys);
    auto r = host(dir(), {"alert", "0", "0", "Keys", c.buttons, "Pick"}, c.keys);
    ASSERT_EQ(r.status, 0) << r.trace;
    EXPECT_EQ(result(r, "answer"), c.answer);
    // The answer has to agree in two places: what the call returned and what the trace recorded
    // when the box closed.
    EXPECT_TRUE(scenario::has_line(r, std::string("box-close answer=\"") + c.answer + "\""));
    EXPECT_FALSE(scenario::has_line(r, "beep"));  // not noisy: no error beeps
  }
  // Noisy: an extended key that does nothing beeps 25 ms.
  auto r = host(dir(), {"alert", "0", "0", "Keys", "Yes|No", "Pick"}, "key F3\nkey Enter\n",
                {"HOST_NOISY=1"});
  EXPECT_TRUE(scenario::has_line(r, "beep hz=\"9000\" ms=\"25\""));
}

TEST_F(MessageBox, MouseOnButtons) {
  const std::vector<std::string> args = {"0", "0", "Mouse", "Yes|No", "Pick one"};
  // A message run with the same arguments tells where the buttons will be, so the mouse positions
  // below follow the font and layout instead of being fixed numbers.
  auto layout = host(dir(), {"message", args[0], args[1], args[2], args[3], args[4]}, "");
  const Rect box = rect_of(result(layout, "box"));
  const Rect no = rect_of(results(layout, "button").at(1));
  const int cx = (no.x1 + no.x2) / 2, cy = (no.y1 + no.y2) / 2;
  std::vector<std::string> alert_args = {"alert"};
  alert_args.insert(alert_args.end(), args.begin(), args.end());

  // The script has no key, so the click alone must end the alert.
  auto chosen = host(dir(), alert_args, click(cx, cy));
  EXPECT_EQ(result(chosen, "answer"), "1") << chosen.trace;

  // Pressed on "No", released off it: nothing chosen, the keyboard decides.
  const std::string off = "move " + std::to_string(cx) + " " + std::to_string(cy) +
                          "\npress\nmove " + std::to_string(box.x1 + 20) + " " +
                          std::to_string(box.y1 + 30) + "\nrelease\nkey Enter\n";
  auto released_off = host(dir(), alert_args, off);
  EXPECT_EQ(result(released_off, "answer"), "0") << released_off.trace;

  // A click beside the buttons beeps only when noisy.
  const std::string beside = click(box.x1 + 20, box.y1 + 30) + "key Enter\n";
  EXPECT_FALSE(scenario::has_line(host(dir(), alert_args, beside), "beep"));
  EXPECT_TRUE(scenario::has_line(host(dir(), alert_args, beside, {"HOST_NOISY=1"}),
                                 "beep hz=\"9000\" ms=\"50\""));
}

TEST_F(MessageBox, ReminderAndDeadline) {
  const std::vector<std::string> a = {"alert", "0", "0", "Wait", "Yes|No", "Waiting"};
  // Matches pitch and length together, so beeps of another length, such as the 25 and 50 ms ones
  // for wrong keys and clicks, are not counted.
  auto beeps = [](const scenario::Result& r) {
    int n = 0;
    for (const auto& l : r.lines) n += l.find("beep hz=\"9000\" ms=\"20\"") != std::string::npos;
    return n;
  };
  EXPECT_EQ(beeps(host(dir(), a, wait_ms(29000) + "key Enter\n")), 0);
  EXPECT_EQ(beeps(host(dir(), a, wait_ms(31500) + "key Enter\n")), 1);
  // At 40.5 s there is still one beep and at 42.5 s there are two. The ten seconds thus run from
  // the moment the first reminder sounded, not from a fixed 40 s mark after opening.
  EXPECT_EQ(beeps(host(dir(), a, wait_ms(31500) + wait_ms(9000) + "key Enter\n")), 1);
  EXPECT_EQ(beeps(host(dir(), a, wait_ms(31500) + wait_ms(11000) + "key Enter\n")),
            2);  // every 10 s
  // A key does not put the reminder off: it is due 30 s after the box opened.
  EXPECT_EQ(beeps(host(dir(), a, wait_ms(20000) + "key Tab\n" + wait_ms(11000) + "key Enter\n")),
            1);
  // Without a mouse there is no reminder.
  EXPECT_EQ(beeps(host(dir(), a, wait_ms(31500) + "key Enter\n", {"HOST_NOMOUSE=1"})), 0);

  // _msg_TIMER: the focused button is taken after the time with one beep;
  // the next alert has no deadline.
  auto r = host(dir(), a, "key Tab\n" + wait_ms(6000) + wait_ms(6000) + "key Tab\nkey Enter\n",
                {"HOST_TIMER=5"});
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_EQ(results(r, "answer"), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(beeps(r), 1);
  // The beep must come while the box is still open, so its place in the trace is checked as well
  // as its count.
  EXPECT_LT(scenario::find_line(r, "beep"), scenario::find_line(r, "box-close"));
}

TEST_F(MessageBox, MessageDumpGoesToThePrinter) {
  const std::string bin = dir() + "/bin";
  std::filesystem::create_directories(bin);
  scenario::write_file(bin + "/lp",
                       "#!/bin/sh\necho \"$*\" > \"$(dirname \"$0\")/args\"\n"
                       "cat > \"$(dirname \"$0\")/printed\"\n");
  std::filesystem::permissions(bin + "/lp", std::filesystem::perms::owner_all);
  // The directory goes in front so that this lp is found first; the old PATH stays behind it
  // because the script still needs cat and dirname.
  const std::string path = "PATH=" + bin + ":" + std::getenv("PATH");
  const std::vector<std::string> a = {"alert", "12", "34", "Dump", "Yes|No", "first", "second"};

  auto r = host(dir(), a, "key Tab\nkey C-A-F12\nkey Enter\n", {path});
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_EQ(result(r, "answer"), "1");  // the focus did not move
  const std::string printed = scenario::read_file(bin + "/printed");
  // The part of the dump that follows the date, byte for byte, with CR LF line ends and a closing
  // form feed. The text lines are numbered from 00.
  const std::string body =
      "\r\n\r\nXLOC = 12\r\nYLOC = 34\r\n\r\nTITLE: \"Dump\"\r\n\r\n00: \"first\"\r\n01: "
      "\"second\"\r\n"
      "\r\n(End of 2 line message)\r\n\r\nBUTTONS: \"Yes|No\"\r\n\f";
  // Guards the unsigned subtractions below: with a shorter printout they would wrap to a huge
  // offset and substr would throw.
  ASSERT_GT(printed.size(), body.size());
  EXPECT_EQ(printed.substr(0, 17), "\r\nMESSAGE DUMP  (");
  EXPECT_EQ(printed.substr(printed.size() - body.size()), body);
  // The date changes from run to run, so only its length is checked: 17 characters of heading, 24
  // of date and the bracket make 42.
  EXPECT_EQ(printed.size() - body.size(), 17u + 24u + 1u);  // ctime's 24 characters and ")"
  EXPECT_EQ(scenario::read_file(bin + "/args"),
            "-t Message dump -o document-format=text/plain -o cpi=10 -o lpi=6\n");

  // A failed dump says lp's reason.
  scenario::write_file(bin + "/lp",
                       "#!/bin/sh\ncat >/dev/null\necho 'lp: Not today.' >&2\nexit 1\n");
  // The first Enter dismisses the error dialog and the second answers the alert underneath.
  auto failed = host(dir(), a, "key C-A-F12\nkey Enter\nkey Enter\n", {path});
  ASSERT_EQ(failed.status, 0) << failed.trace;
  EXPECT_TRUE(scenario::has_line(failed,
                                 "kind=\"dialog\" title=\"** MESSAGE **\" "
                                 "lines=\"Can't print the message dump.\\nlp: Not today.\""))
      << failed.trace;

  // The stats keeper's copy has no dump: nothing is printed.
  std::filesystem::remove(bin + "/printed");
  auto keeper = host(dir(), a, "key C-A-F12\nkey Enter\n", {path}, true);
  EXPECT_EQ(result(keeper, "answer"), "0");
  EXPECT_FALSE(scenario::file_exists(bin + "/printed"));
}

// Six lines are passed, and the expected layout is built from five, the last of which still
// contains the line break and "six".
TEST_F(MessageBox, DialogKeepsTheRestInTheFifthLine) {
  Font f(dir(), "afont.sys");
  auto r =
      host(dir(), {"dialog", "one\\ntwo\\nthree\\nfour\\nfive\\nsix"}, "shot d.png\nkey Enter\n");
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(scenario::has_line(r, "box-open kind=\"dialog\" title=\"** MESSAGE **\""));
  EXPECT_TRUE(scenario::has_line(r, "buttons=\"OK\""));
  EXPECT_EQ(result(r, "answer"), "0");
  // Five lines tall, not six.
  const BoxLayout five = expect_box(
      f, "** MESSAGE **", {"one", "two", "three", "four", "five\nsix"}, "OK", 0, 0, false);
  const scenario::Png png = scenario::load_png(dir() + "/d.png");
  // The box's rectangle includes the shadow, so the outline lies 5 pixels above its lower edge. A
  // box one line taller would have other colours at these two points. The screenshot holds RGB
  // values, not palette numbers.
  EXPECT_EQ(png.at(five.box.x1 + 30, five.box.y2 - 5), 0x000000u);  // bottom outline
  EXPECT_EQ(png.at(five.box.x1 + 30, five.box.y2 - 6), 0x555555u);  // its dark bevel
}

}  // namespace
