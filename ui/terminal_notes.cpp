#include "ui/terminal_notes.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dos.h"
#include "platform/platform.h"

void note_fatal(const char* text) {
  platform::say("fatal: %s", text);
}

void note_open_failure(const char* name, int err) {
  platform::say("%s: %s", name, std::strerror(err));
}

void note_gm_failure(int err) {
  std::error_code ec;
  const std::filesystem::path where = std::filesystem::absolute(dos::resolve("ZYRGM.EXE"), ec);
  platform::say("cannot start the General Manager %s: %s", where.c_str(), std::strerror(err));
  platform::say(
      "put the game's ZYRGM.EXE (or a script that starts the game) there, or start with nogm "
      "to just exit");
}
