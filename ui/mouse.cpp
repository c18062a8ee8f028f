// The mouse layer over the platform's mouse driver.
#include "ui/mouse.h"

#include "platform/input.h"
#include "ui/host.h"

// Passes calls on to the input driver only while mousepresent is set; resetmouse alone skips that
// test, so it can be used to detect a driver.
int resetmouse() {
  return input::mouse_reset();
}

void hidemouse() {
  if (mousepresent) input::mouse_hide();
}

void showmouse() {
  if (mousepresent) input::mouse_show();
}

void setmouserange(int x1, int y1, int x2, int y2) {
  if (!mousepresent) return;
  input::mouse_set_range(x1, y1, x2, y2);
  // Kept in step with the driver's range; without a mouse, mw stays unchanged.
  mw[0] = x1;
  mw[1] = y1;
  mw[2] = x2;
  mw[3] = y2;
}

int buttonreleased(int b) {
  return mousepresent ? input::mouse_released(b) : 0;
}

int getmousex() {
  return mousepresent ? input::mouse_x() : 0;
}

int getmousey() {
  return mousepresent ? input::mouse_y() : 0;
}

int buttondown() {
  return mousepresent ? input::mouse_buttons() : 0;
}
