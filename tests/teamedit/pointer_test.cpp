// The modal editors run in-process, where the pointer's visibility can be
// read: every one of them gives the pointer back as it found it, also when
// keys that only restart a field's entry (PgDn, F1) were pressed in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/input.h"
#include "platform/platform.h"
#include "teamedit/edit.h"
#include "teamedit/lineup_editor.h"
#include "teamedit/position_editor.h"
#include "teamedit/relief_editor.h"
#include "teamedit/rotation_editor.h"
#include "teamedit/select.h"
#include "teamedit/startup.h"
#include "teamedit/state.h"
#include "tests/support/scenario.h"
#include "tests/teamedit/in_process.h"

namespace {

TEST(EditorsInProcess, ThePointerComesBack) {
  struct Case {
    const char* name;
    std::function<void()> run;
    std::string keys;
  } cases[] = {
      {"rotation", [] { mod_rot(); }, "key Enter\nkey PgDn\nkey F1\nkey Enter\nkey Esc\nkey Esc\n"},
      {"relief", [] { mod_rel(); }, "key Enter\nkey PgUp\nkey Enter\nkey Esc\nkey Esc\n"},
      {"games", [] { mod_pos(); }, "key Enter\nkey F2\nkey Enter\nkey Esc\nkey Esc\n"},
      {"edit mode",
       [] {
         showbatters = 1;
         EditPlayer(0);
       },
       "key F1\nkey PgDn\nkey F3\nkey Esc\n"},
      {"lineup", [] { EditLineup(); }, "key Enter\nkey Tab\nkey Esc\n"},
  };
  std::string script;
  for (const Case& c : cases) script += c.keys;
  te::InProcessEditor editor(scenario::make_game_dir("pointer"), script);
  LoadTeam("ATL91");
  ASSERT_TRUE(input::mouse_visible());
  for (const Case& c : cases) {
    c.run();
    EXPECT_TRUE(input::mouse_visible()) << c.name;
    while (!input::mouse_visible()) input::mouse_show();  // each case on its own
  }
  // The keys met the editors meant: the last of them chose lineup 1.
  EXPECT_NE(editor.trace().find("title=\"Edit Lineup\" lines=\"Select a lineup to edit.\" "
                                "buttons=\"1|2|3|4|5|6|Cancel\"\nbox-close answer=\"0\""),
            std::string::npos);
}

}  // namespace
