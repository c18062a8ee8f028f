// ZYRTE, the team editor: start-up, the first question and the main loop.
#include <string>

#include "formats/file_io.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "teamedit/mainloop.h"
#include "teamedit/startup.h"
#include "teamedit/state.h"
#include "ui/casmutil.h"
#include "ui/command_line.h"

int main(int argc, char** argv) {
  const GameWords words =
      read_command_line({"zyrte", "Team editor of the baseball game"}, argc, argv);
  if (words.noxms) useXMS = 0;
  if (words.nogm) rungm = 0;
  formats::set_write_observer([](const std::string& name, long offset, long length) {
    trace::event(
        "file-write",
        {{"name", name}, {"offset", std::to_string(offset)}, {"length", std::to_string(length)}});
  });
  platform::init("Team Editor");
  exit_question_on_close();
  program_init();
  FirstQuestion();
  MainLoop();
}
