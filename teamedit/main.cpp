// ZYRTE, the team editor: start-up, the first question and the main loop.
#include <string>

#include "platform/platform.h"
#include "teamedit/kept.h"
#include "teamedit/mainloop.h"
#include "teamedit/save.h"
#include "teamedit/startup.h"
#include "teamedit/state.h"
#include "ui/boxes.h"
#include "ui/command_line.h"
#include "ui/first_run.h"
#include "ui/game_directory.h"
#include "ui/quit.h"

int main(int argc, char** argv) {
  const GameWords words =
      read_command_line({"zyrte", "Team editor of the baseball game"}, argc, argv);
  if (words.noxms) useXMS = 0;
  if (words.nogm) rungm = 0;
  trace_file_writes();
  // The text is held back until program_init has run and is then shown in an alert; an empty one
  // shows nothing.
  const std::string undone = recover_game_directory();
  platform::init("Team Editor");
  if (words.no_game_directory && !first_run("zyrte", words.settings_file)) {
    // platform::init has already run here, so this early return has to shut it down itself.
    platform::shutdown();
    return 1;
  }
  exit_question_on_close();
  check_before_leaving(save_before_leaving);
  program_init();
  if (!undone.empty()) ShowAlert({undone}, "ALERT", "OK");
  platform::set_forced_end_handler(KeepUnsavedEdits);
  // A true result from OfferKeptEdits takes the place of the first question; either way MainLoop,
  // which does not return, takes over.
  if (!OfferKeptEdits()) FirstQuestion();
  MainLoop();
}
