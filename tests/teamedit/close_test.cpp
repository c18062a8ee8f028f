// A close request of the window, wherever the team editor waits: the exit
// question over what is shown; "No" gives back exactly that screen and
// state, "Yes" leaves through the normal exit.
#include <gtest/gtest.h>

#include "tests/teamedit/editor_fixture.h"
#include "tests/teamedit/run.h"

namespace {

using Script = std::vector<std::string>;
using scenario::has_line;

int Count(const scenario::Result& r, const std::string& part) {
  int n = 0;
  for (const auto& l : r.lines) n += l.find(part) != std::string::npos;
  return n;
}

Script Loaded(const Script& then) {
  return edfix::Concat(te::LoadTeam(0, 0), then);
}

const std::string kExitQuestion = "box-open kind=\"alert\" title=\"Exit Program\"";

struct Case {
  const char* name;
  Script reach;      // leads to the waiting loop under test
  Script continue_;  // typed after "No": must act as it would have before
  std::vector<std::string> env = {};
};

scenario::Result RunWith(const std::string& dir, const Script& s, const Case& c) {
  return scenario::run(scenario::env("ZYRTE_BIN"), dir, {"nogm"}, fixture::Script(s), c.env);
}

// Each loop is reached, shot, closed (twice: the second request does
// nothing), answered "No", shot again; the keys after "No" still reach the
// loop; then a close answered "Yes" ends the run from that same loop.
TEST(CloseRequest, NoGivesBackEveryKindOfLoopAndYesLeavesFromIt) {
  const std::vector<Case> cases = {
      {"first question", {}, {}},
      {"the page", Loaded({}), {"key Down"}},
      {"edit mode, half-typed", Loaded({"key Enter", "type Bo", "key Left"}), {"type x"}},
      {"an alert", Loaded({"key F10"}), {}},
      {"a list box", Loaded({"key F6", "key Down"}), {"key Down"}},
      {"the rotation editor", Loaded({"key F7", "key Down"}), {"key Down"}},
      {"the relief editor", Loaded({"key F8"}), {"key Down"}},
      {"the games editor", Loaded({"key F9"}), {"key Down"}},
      {"the lineup editor", Loaded(edfix::Concat(edfix::EditMenu(4), {"key Enter"})), {}},
      {"an open menu", Loaded({"click 148 10"}), {"key Down"}},
      {"a menu opened by keys", Loaded({"key A-E", "key Down"}), {"key Down"}},
      {"a prompt", {"key Tab", "key Enter", "key Enter", "type 9"}, {"type 4"}},
      {"back from the command shell",
       Loaded({"click 60 10", "click 60 129"}),
       {"key Down"},
       {"COMSPEC=/bin/true"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string dir = te::FixtureDir("close-" + std::to_string(i));
    Script s = c.reach;
    s = edfix::Concat(s, {"shot before.png", "close", "shot asked.png", "close", "key Tab",
                          "key Enter", "shot after.png"});
    s = edfix::Concat(s, c.continue_);
    s = edfix::Concat(s, {"shot went-on.png", "close", "key Enter"});
    // The reference: the same keys without the close and its answer.
    Script reference = edfix::Concat(c.reach, edfix::Concat(c.continue_, {"shot went-on.png"}));
    reference = edfix::Concat(reference, {"close", "key Enter"});
    auto r = RunWith(dir, s, c);
    ASSERT_EQ(r.status, 0) << r.trace;
    const std::string ref_dir = te::FixtureDir("close-ref-" + std::to_string(i));
    auto ref = RunWith(ref_dir, reference, c);
    ASSERT_EQ(ref.status, 0) << ref.trace;

    const auto before = scenario::load_png(dir + "/before.png");
    EXPECT_NE(scenario::load_png(dir + "/asked.png").rgb, before.rgb);
    EXPECT_EQ(scenario::load_png(dir + "/after.png").rgb, before.rgb);
    EXPECT_EQ(scenario::load_png(dir + "/went-on.png").rgb,
              scenario::load_png(ref_dir + "/went-on.png").rgb)
        << "the loop did not go on as it would have without the close";
    EXPECT_EQ(Count(r, kExitQuestion), 2) << r.trace;  // one per answered request
    EXPECT_FALSE(has_line(r, "title=\"Leaving ...\"")) << r.trace;
  }
}

// "Yes" with unsaved changes asks "Leaving ..." first, even from an editor;
// "Save" writes them.
TEST(CloseRequest, YesWithUnsavedChangesAsksToSaveThem) {
  const std::string dir = te::FixtureDir("close-save");
  const BB_TFB old = edfix::SavedTeam(dir);
  auto r = te::Run(dir,
                   Loaded({"key Enter", "type Zed", "key Enter", "key Esc", "key F7", "close",
                           "key Enter", "key Enter"}),
                   {"nogm"});
  ASSERT_EQ(r.status, 0) << r.trace;
  const int asked = scenario::find_line(r, kExitQuestion);
  const int leaving = scenario::find_line(r, "title=\"Leaving ...\"");
  ASSERT_GE(asked, 0) << r.trace;
  EXPECT_GT(leaving, asked) << r.trace;
  EXPECT_NE(std::string(edfix::SavedTeam(dir).bd[0].name, 3), std::string(old.bd[0].name, 3));
  EXPECT_EQ(std::string(edfix::SavedTeam(dir).bd[0].name, 3), "Zed");
}

}  // namespace
