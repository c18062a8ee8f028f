// The fatal path, the exit path and the file-opening rule.
#include <cstdio>
#include <cstdlib>

#include "platform/dos.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/trace.h"
#include "statskeep/rldata.h"
#include "ui/message.h"
#include "ui/mouse.h"

void errorexit(const char* text) {
  trace::event("fatal", {{"text", text}});
  // Before the fonts are loaded a box could not show the text: it goes to
  // the terminal instead.
  if (!alertfont.loaded()) std::fprintf(stderr, "FATAL ERROR: %s\n", text);
  if (graphics && alertfont.loaded()) {
    screen::set_palette(defpal);
    const char* lines[] = {text, ""};
    alert(0, 0, lines, "FATAL ERROR", "General Manager");
  }
  terminate();
}

void fatalf(const char* format, const char* arg) {
  std::snprintf(ebuf, sizeof ebuf, format, arg);
  errorexit(ebuf);
}

void terminate() {
  library::close(gxlib);
  BUFTYPE = 0;
  if (mousepresent) resetmouse();
  platform::set_mode(0);
  if (rungm && dos::exec("ZYRGM.EXE", {"RELOAD"}) != 0) {
    platform::set_mode(1);
    showmouse();
    dialog("Can't execute 'ZYRGM.EXE'");
    hidemouse();
    platform::set_mode(0);
  }
  platform::shutdown();
  std::exit(0);
}

void cant_open(const char* name, const char* mode, int tag) {
  std::snprintf(ebuf, sizeof ebuf, "Can't open '%s:%s:%d'", name, mode, tag);
  errorexit(ebuf);
}

FileHandle OpenFile(const char* name, const char* mode, int tag) {
  FILE* f = dos::open(name, mode);
  if (!f) cant_open(name, mode, tag);
  return FileHandle(f);
}
