// A shot right after a step of a script shows the screen that the step led
// to, finished: the same picture as after many more passes of the program's
// input loop, and not the picture from before the step.
#include "tests/support/finished_screen.h"

#include <gtest/gtest.h>

#include "tests/teamedit/editor_fixture.h"
#include "tests/teamedit/run.h"

namespace {

using Script = std::vector<std::string>;

struct Case {
  const char* name;
  Script before;  // steps that lead to the starting screen
  Script step;    // the step under test
  Script after;   // steps that leave the program from the screen reached
};

Script Loaded(const Script& then) {
  return edfix::Concat(te::LoadTeam(0, 0), then);
}

const Script kQuit = {"key Esc", "key Enter"};

// Menu titles and items as drawn (File, Edit, Help; items 16 px apart).
const std::vector<Case> kCases = {
    {"load", {}, {"key Enter", "key Enter", "key Enter"}, kQuit},
    {"tab", Loaded({}), {"key Tab"}, kQuit},
    {"down", Loaded({}), {"key Down"}, kQuit},
    {"menu by keys", Loaded({}), {"key A-H", "key Down", "key Down", "key Enter"}, {"key Enter"}},
    {"click on a menu title", Loaded({}), {"click 148 10"}, {"key Esc"}},
    {"click on a menu item", Loaded({"click 148 10"}), {"click 160 97"}, {"key Enter"}},
    {"menu dragged", Loaded({}), {"move 100 10", "press", "move 110 65", "release"}, {"key Esc"}},
    {"click on a page field", Loaded({}), {"click 200 104"}, {"key Esc"}},
    {"click in the rotation editor", Loaded({"key F7"}), {"click 210 170"}, {"key Esc"}},
    {"click in the relief editor", Loaded({"key F8"}), {"click 191 170"}, {"key Esc"}},
    {"click in the games editor", Loaded({"key F9"}), {"click 116 110"}, {"key Esc"}},
    {"click in the lineup editor",
     Loaded(edfix::Concat(edfix::EditMenu(4), {"key Enter"})),
     {"click 30 79"},
     {"key Esc"}},
    {"click in a list box", Loaded({"key F6"}), {"click 250 142"}, {"key Esc"}},
    {"alert answered", Loaded({"key Esc"}), {"key Tab", "key Enter"}, {}},
    {"alert answered by a click", Loaded({"key F10"}), {"click 320 330"}, {}},
};

TEST(FinishedScreens, AShotRightAfterEachKindOfStep) {
  for (size_t i = 0; i < kCases.size(); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(c.name);
    std::string dir = te::FixtureDir("finished-" + std::to_string(i));
    Script s = c.before;
    s.push_back("shot before.png");
    s = edfix::Concat(s, c.step);
    s.push_back("shot now.png");
    s.insert(s.end(), 20, "wait 1");
    s.push_back("shot later.png");
    s = edfix::Concat(edfix::Concat(s, c.after), kQuit);
    auto r = te::Run(dir, s);
    ASSERT_EQ(r.status, 0) << r.trace;
    scenario::expect_finished_screen(dir);
  }
}

}  // namespace
