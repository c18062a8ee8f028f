// The memory report and the quit confirmation.
#include <cstdio>

#include "platform/vbuffer.h"
#include "ui/casmutil.h"
#include "ui/host.h"
#include "ui/message.h"

int memrpt() {
  char conventional[41], extended[41];
  std::snprintf(conventional, sizeof conventional, "Conventional: %7ld",
                vbuffer::free_bytes(vbuffer::kConventional));
  std::snprintf(extended, sizeof extended, "Extended    : %7ld",
                vbuffer::free_bytes(vbuffer::kExtended));
  if (host_profile.memrpt_report) {
    const char* lines[] = {
        BUFTYPE == vbuffer::kExtended ? "Storage Memory: Extended" : "Storage Memory: Conventional",
        conventional, extended, ""};
    PROPORTIONAL = 1;
    alert(0, 0, lines, "Virtual Buffer Memory Report", "OK");
    return 0;
  }
  char line[41];
  if (BUFTYPE == vbuffer::kConventional)
    std::snprintf(line, sizeof line, "Conventional : %7ld",
                  vbuffer::free_bytes(vbuffer::kConventional));
  else
    std::snprintf(line, sizeof line, "Extended : %7ld", vbuffer::free_bytes(vbuffer::kExtended));
  const char* lines[] = {line, ""};
  alert(0, 0, lines, "Available Memory", "OK");
  return 0;
}

int WantToQuit() {
  const char* lines[] = {"Are you sure you want", "to exit this program?", ""};
  if (alert(0, 0, lines, "Exit Program", "Yes|No") == 0) terminate();
  return 1;
}
