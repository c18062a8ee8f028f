// The mouse layer every mouse access goes through. All but resetmouse do
// nothing (or return 0) while the host's mousepresent is clear.
#pragma once

int resetmouse();  // -1 when a driver is installed, else 0 (works without mousepresent)
void hidemouse();
void showmouse();
// Confines the pointer and stores the window in mw.
void setmouserange(int x1, int y1, int x2, int y2);
// Releases of button b (0 left, 1 right) since the previous call; reading clears.
int buttonreleased(int b);
int getmousex();
int getmousey();
int buttondown();  // bits 0..2: left, right, middle
