// The stack of saved screen rectangles for editors that draw overlays.
#include "ui/screenstore.h"

#include "platform/vbuffer.h"
#include "ui/host.h"
#include "ui/message.h"
#include "ui/mouse.h"

int _svs = 0;

// Slots run from 1 to screen_levels, slot 0 staying unused, because the count is raised before it
// serves as index. Each save needs one matching RestoreScreen, newest first.
void SaveScreen(int x1, int y1, int x2, int y2) {
  setup_message_state();
  if (_svs >= host_profile.screen_levels) errorexit("Out of screen storage buffers.");
  const int s = ++_svs;
  if (vbuffer::create(_msg->scrhdr[s], BUFTYPE, x2 - x1 + 1, y2 - y1 + 1) != 0)
    errorexit("No virtual buffer for _ASCRHDR");
  // The pointer goes off first, or it would be saved as part of the picture.
  hidemouse();
  vbuffer::from_screen(x1, y1, x2, y2, _msg->scrhdr[s]);
  showmouse();
  _msg->scrx1[s] = x1;
  _msg->scry1[s] = y1;
  _msg->scrx2[s] = x2;
  _msg->scry2[s] = y2;
}

void RestoreScreen() {
  if (_svs <= 0 || !_msg) return;  // nothing saved: nothing to put back
  const int s = _svs;
  hidemouse();
  vbuffer::to_screen(_msg->scrhdr[s], 0, 0, _msg->scrx1[s], _msg->scry1[s], _msg->scrx2[s],
                     _msg->scry2[s]);
  showmouse();
  // The buffer is freed here, so a later save can create slot s anew.
  vbuffer::destroy(_msg->scrhdr[s]);
  --_svs;
}
