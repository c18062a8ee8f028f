// The stats keeper's orderly exit, its fatal messages and the file-opening rule.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/dos.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "statskeep/rldata.h"
#include "ui/message.h"
#include "ui/mouse.h"
#include "ui/terminal_notes.h"

// Formats into the shared ebuf, which cuts a long text at 127 characters, and format takes exactly
// one string argument.
void fatalf(const char* format, const char* arg) {
  std::snprintf(ebuf, sizeof ebuf, format, arg);
  errorexit(ebuf);
}

// The library, mouse and graphics mode are given up before ZYRGM.EXE runs. If that start fails,
// graphics mode comes back just long enough to show the dialog.
void terminate() {
  library::close(gxlib);
  BUFTYPE = 0;
  if (mousepresent) resetmouse();
  platform::set_mode(0);
  if (rungm && dos::exec("ZYRGM.EXE", {"RELOAD"}) != 0) {
    // errno is read first, before the mode change below can overwrite it.
    note_gm_failure(errno);
    exit_status = 1;
    platform::set_mode(1);
    screen::clear(0);  // the return to graphics mode leaves a cleared screen
    showmouse();
    dialog("Can't execute 'ZYRGM.EXE'");
    hidemouse();
    platform::set_mode(0);
  }
  platform::shutdown();
  std::exit(exit_status);
}

void cant_open(const char* name, const char* mode, int tag) {
  std::snprintf(ebuf, sizeof ebuf, "Can't open '%s:%s:%d'", name, mode, tag);
  errorexit(ebuf);
}

io::File OpenFile(const char* name, const char* mode, int tag) {
  FILE* f = dos::open(name, mode);
  if (!f) {
    // The system's reason is noted first because cant_open never returns and its text carries no
    // reason.
    note_open_failure(name, errno);
    cant_open(name, mode, tag);
  }
  return io::File(f);
}
