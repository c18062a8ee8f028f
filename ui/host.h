// The toolkit's contract with the program that links it. The globals and
// the fatal path are defined once, in the toolkit (host.cpp); each program
// (and the toolkit's test host) defines its profile, its orderly exit and its
// two drawing routines. The toolkit only reads the globals the program sets
// and calls the routines.
#pragma once
#include <cstdint>

#include "platform/library.h"
#include "platform/text.h"

// A raised button for the host's drawButton. The list box fills text and the
// rectangle; grp and just are carried but drive no behaviour.
struct buttondata {
  const char* text = nullptr;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int grp = 0;
  int just = 0;
};

// ---- Globals of the program, defined here in the toolkit ----
extern int mousepresent;      // a mouse driver answered resetmouse (the host sets it)
extern int noisy;             // the toolkit's error beeps are wanted
extern int mw[4];             // current mouse window x1, y1, x2, y2 (start 0, 0, 639, 479)
extern int BUFTYPE;           // memory type of virtual buffers: vbuffer::kConventional or kExtended
extern text::Font alertfont;  // the default text font (menus, boxes)
extern library::Library gxlib;    // the open RESOURCE.M01, fonts are loaded from it
constexpr int kLineBytes = 1024;  // size of the line buffer buf and of workbuf
extern char* buf;                 // the program's line buffer
extern char* workbuf;             // the program's work buffer
extern int graphics;              // 1 once the graphics mode is on
extern uint8_t defpal[48];        // the display's palette at start-up
extern int exit_status;           // the process's status at exit: 1 after a fatal error
// The editor's display globals. Both programs define them; only the team
// editor's profile reads them (the toolkit stores 7 / 640 / 480 there).
extern int disptype;   // start 7
extern int scrwidth;   // start 639
extern int scrheight;  // start 479

// ---- The fatal path, defined here in the toolkit ----
// Trace `fatal text=..`, the line on stderr, exit_status 1; in graphics mode
// the default palette and the "FATAL ERROR" alert with the text; terminate.
[[noreturn]] void errorexit(const char* text);

// ---- Routines the program supplies ----
// Orderly exit (text mode, hand-over to the General Manager), with
// exit_status.
[[noreturn]] void terminate();
// Pointer hidden, rectangle filled with 15 in XOR mode, pointer shown,
// operation back to replace. Twice restores the pixels.
void reversebox(int x1, int y1, int x2, int y2);
// A raised button with bd->text in bd's rectangle; restores the text face.
void drawButton(buttondata* bd);

// ---- The few places where the two programs' copies of the toolkit differ ----
struct HostProfile {
  // Stats keeper: centre and clamp boxes against the fixed 639 / 479 and
  // never refresh scrwidth/scrheight. Team editor: 640 / 480 from the display.
  bool fixed_screen;
  // Nested SaveScreen levels before "Out of screen storage buffers.": 7 or 2.
  int screen_levels;
  // memrpt: the keeper's three-line "Virtual Buffer Memory Report" in the
  // proportional font, else the editor's one line under "Available Memory".
  bool memrpt_report;
  // Ctrl+Alt+F12 in an alert prints the message dump (team editor only).
  bool message_dump;
  // getstring strips trailing blanks from the default text (team editor).
  bool strip_trailing_blanks;
  // A pull-down box passing the last column is moved left (team editor).
  bool menu_box_moves_left;
};

constexpr HostProfile kTeamEditorProfile{false, 7, false, true, true, true};
constexpr HostProfile kStatsKeeperProfile{true, 2, true, false, false, false};

// Each program defines it: `const HostProfile host_profile = kTeamEditorProfile;`
extern const HostProfile host_profile;
