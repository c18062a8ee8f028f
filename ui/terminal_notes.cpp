/*
 * Writes diagnostic lines through platform::say, with errno values turned into text by strerror.
 * The functions share no state; the one for a failed handover picks its advice by whether a
 * command is mapped to ZYRGM.EXE.
 */
#include "ui/terminal_notes.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/platform.h"

void note_fatal(const char* text) {
  platform::say("fatal: %s", text);
}

void note_open_failure(const char* name, int err) {
  platform::say("%s: %s", name, std::strerror(err));
}

void note_gm_failure(int err) {
  if (const std::vector<std::string> command = dos::mapped_program("ZYRGM.EXE"); !command.empty()) {
    platform::say("cannot start the handover command %s: %s", command.front().c_str(),
                  std::strerror(err));
    platform::say("change 'handover' in the settings, or set it to none to just exit");
    return;
  }
  // With an error code, absolute reports failure by an empty path instead of throwing.
  std::error_code ec;
  const std::filesystem::path where = std::filesystem::absolute(dos::resolve("ZYRGM.EXE"), ec);
  platform::say("cannot start the General Manager %s: %s", where.c_str(), std::strerror(err));
  platform::say(
      "put the game's ZYRGM.EXE (or a script that starts the game) there, name a command with "
      "'handover = COMMAND' in the settings, or start with nogm (or 'handover = none') to just "
      "exit");
}
