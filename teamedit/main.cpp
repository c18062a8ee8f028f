// ZYRTE, the team editor: start-up, the first question and the main loop.
#include <cctype>
#include <string>

#include "formats/file_io.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "teamedit/mainloop.h"
#include "teamedit/startup.h"
#include "teamedit/state.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (a == "noxms") useXMS = 0;
    if (a == "nogm") rungm = 0;
  }
  formats::set_write_observer([](const std::string& name, long offset, long length) {
    trace::event(
        "file-write",
        {{"name", name}, {"offset", std::to_string(offset)}, {"length", std::to_string(length)}});
  });
  platform::init("Team Editor");
  program_init();
  FirstQuestion();
  MainLoop();
}
