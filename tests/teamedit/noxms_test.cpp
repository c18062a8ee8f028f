// Without extended memory every off-screen picture comes out of the small
// conventional pool: every command of the editor still works, each reached
// and then left through the window's close request (whose question is one
// more box on top of it).
#include <gtest/gtest.h>

#include "formats/menu_codes.h"
#include "tests/support/reached_and_closed.h"
#include "tests/teamedit/editor_fixture.h"
#include "tests/teamedit/run.h"

namespace {

using Script = std::vector<std::string>;

struct Command {
  const char* name;
  Script reach;  // after loading ATL94 (ATL94_A with `league`)
  // What shows the command was reached: a trace line, else a screen that
  // differs from the page.
  const char* traced = nullptr;
  bool league = false;
};

TEST(NoXms, EveryCommandWorks) {
  const Command commands[] = {
      {"new team", {"key F1", "key Enter"}, "title=\"Enter Year\""},
      {"about", {"key F2"}, "title=\"About ...\""},
      {"report to disk", {"key F3", "key Tab", "key Enter"}, "has been created."},
      {"save", {"key F4"}, "file-write name=\"ZYR_94.BTR\""},
      {"load", {"key F5", "key Enter"}},
      {"legend", {"key F6", "key Down"}},
      {"rotation", {"key F7", "key Down"}},
      {"relief", {"key F8", "key Down"}},
      {"games by position", {"key F9", "key Down"}},
      {"help", {"key F10"}, "title=\"HELP\""},
      {"rotation data", {"key F11"}, "title=\"Create Rotation Data\""},
      {"diagnostics", {"key F12"}, "title=\"Internal Scope (main)\""},
      {"edit mode", {"key Enter", "type Zed"}},
      {"delete", {"key Del"}, "title=\"Delete Player\""},
      {"pitcher page", {"key Tab", "key Down"}},
      {"lineups", edfix::Concat(edfix::EditMenu(4), {"key Enter"})},
      {"injury report", edfix::EditMenu(6), "title=\"Injury Report\"", true},
      {"command shell", {"click 60 10", "click 60 129"}, "shell command="},
      {"exit question", {"key Esc"}, "title=\"Exit Program\""},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    const std::string dir = te::FixtureDir("noxms");
    Script s = te::LoadTeam(0, c.league ? 3 : 0);
    s = edfix::Concat(s, {"shot page.png"});
    s = edfix::Concat(s, c.reach);
    // The close's question over the command: Yes, and Don't Save if asked.
    s = edfix::Concat(s, {"shot reached.png", "close", "key Enter", "key Tab", "key Enter"});
    auto r = scenario::run(scenario::env("ZYRTE_BIN"), dir, {"nogm", "noxms"}, fixture::Script(s),
                           {"COMSPEC=/bin/true"});
    scenario::expect_reached_and_closed(r, dir, c.traced, "page.png");
  }
}

}  // namespace
