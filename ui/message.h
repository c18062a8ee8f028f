// Stacked message boxes (up to seven open at once, alerts among them), the
// push buttons drawn in them and the speaker beep.
#pragma once
#include "platform/vbuffer.h"

// Per nesting level k = 1..7 (row 0 unused).
struct MESSAGE_DATA {
  char* btext[8][40];                                  // label buffers, 32 bytes each
  int bx1[8][40], by1[8][40], bx2[8][40], by2[8][40];  // button hit rectangles
  int bcount[8];
  vbuffer::Buffer msghdr[8];  // screen under the box of the level
  vbuffer::Buffer scrhdr[8];  // SaveScreen stack (levels 1..7)
  int scrx1[8], scry1[8], scrx2[8], scry2[8];
  int MSGx1[8], MSGy1[8], MSGx2[8], MSGy2[8];  // box rectangle, shadow included
  char fontname[16];                           // "PFONT.SYS"
};

extern MESSAGE_DATA* _msg;   // allocated on first use, never freed
extern int _currentmessage;  // open boxes = level of the newest
extern int MESSAGESETUP;     // 1 until _msg is allocated
extern int binc;             // buttons per row of the newest box
extern int minw;             // least measured label width (60)
extern int _LeftJustify;     // one-shot: next box left-aligns its lines
extern int PROPORTIONAL;     // one-shot: next box uses PFONT.SYS
extern long _msg_TIMER;  // one-shot: next alert takes its focused button after this many seconds

// lines: string pointers ended by a pointer to an empty string (as for
// alert, alert.h). buttons: labels separated by "|" ("Yes|No"). x, y:
// top-left corner, 0 centres.
// Draws the box and leaves it open; buttons may be "". Pair with removemessage.
void message(int x, int y, const char* const* lines, const char* title, const char* buttons);
void removemessage();  // closes the newest box, puts back its pixels
// Up to five lines split at newlines (the fifth keeps the rest), title
// "** MESSAGE **", button "OK"; returns 0. The caller's text is not changed.
int dialog(const char* text);

// Button n of the newest level at (x, y) with width w; records its rectangle.
void button(int x, int y, int w, int n, const char* label);
void beep(int ms);  // 9000 Hz for ms milliseconds; trace beep hz= ms=

// Allocates _msg when MESSAGESETUP is 1 (message and SaveScreen call it).
void setup_message_state();
