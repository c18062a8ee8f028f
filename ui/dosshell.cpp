// Out to a command shell and back, with the graphics screen kept in a file.
#include "ui/dosshell.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/dos.h"
#include "platform/pcx.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "ui/host.h"
#include "ui/mouse.h"

namespace {

constexpr char kScreenFile[] = "dosshell.tmp";
constexpr char kReminder[] = "\r\nType EXIT for Corvanne Baseball\r\n";

std::optional<std::string> get(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

void put_back(const char* name, const std::optional<std::string>& old) {
  if (old)
    setenv(name, old->c_str(), 1);
  else
    unsetenv(name);
}

// The console banner, in the console colours where the console has them.
void banner() {
  const bool colour = isatty(STDOUT_FILENO);
  auto say = [colour](const char* ansi, const char* s) {
    std::printf("%s%s", colour ? ansi : "", s);
  };
  say("\033[0;35m", "Type ");
  say("\033[1;37m", "EXIT");
  say("\033[0;35m", " to return to\r\n");
  say("\033[1;31m", "CORVANNE ");
  say("\033[1;34m", "BASEBALL!\r\n");
  if (colour) std::printf("\033[0m");
  std::fflush(stdout);
}

[[noreturn]] void fatal(const char* format, int r) {
  char text[64];
  std::snprintf(text, sizeof text, format, r);
  errorexit(text);
}

}  // namespace

void dosshell(const char* command) {
  hidemouse();
  if (int r = pcx::screen_to_file(kScreenFile); r != 0)
    fatal("Can't create 'DOSSHELL.PCX' (%d)", r);
  uint8_t palette[screen::kPaletteBytes];
  screen::get_palette(palette);
  platform::set_mode(0);
  banner();

  // Every prompt of the shell says how to come back: PROMPT as on DOS, PS1
  // for a Linux shell. Both are put back as they were afterwards.
  const std::optional<std::string> old_prompt = get("PROMPT"), old_ps1 = get("PS1");
  setenv("PROMPT", (kReminder + old_prompt.value_or("")).c_str(), 1);
  setenv("PS1", (kReminder + old_ps1.value_or("")).c_str(), 1);
  dos::shell(command ? command : "");
  put_back("PROMPT", old_prompt);
  put_back("PS1", old_ps1);

  platform::set_mode(1);
  screen::clear(0);
  screen::set_palette(palette);
  if (int r = pcx::file_to_screen(kScreenFile); r != 0)
    fatal("Can't access 'DOSSHELL.PCX' (%d)", r);
  // mended: the file removed is the file written (names are case-sensitive here).
  std::remove(kScreenFile);
  showmouse();
}
