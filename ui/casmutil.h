// Text entry, the list box and its scroll bar, screen storage, the command
// shell, the memory report and the quit confirmation.
#pragma once
#include "ui/host.h"

// ---- Text entry ----
extern int GSx, GSy;    // left x and text y of the input field (prompt sets them)
extern int GSfg, GSbg;  // field colours, 15 on 0
extern int _forcekey;   // non-zero: taken as the first key, then cleared
extern int _escflag;    // 1 when the last getstring ended with Escape

// lines ends with an empty string; its last non-empty entry must be a
// writable buffer of len + 1 bytes (filled with blanks for the field).
// text: default on entry, result on return (unchanged when the entry is
// empty or cancelled). len <= 80. Trace box-open kind="prompt" / box-close.
void prompt(char* const* lines, const char* title, char* text, int len);
// Line editor at (GSx, GSy); text has room for len + 1 characters.
void getstring(char* text, int len);
// XOR block cursor of character position pos in a field with top y, left x.
void gcurs(int x, int y, int pos);

// ---- List box ----
struct SCROLLRECT {
  int x1, y1, x2, y2;
};
struct SCROLLBAR {
  SCROLLRECT up, down, track, thumb;  // thumb y1/y2 rewritten by the helpers
};

// items ends with an empty string; title may hold newlines. Returns the
// chosen index or -1 (cancel, or an empty list). Trace listbox title= items= answer=.
int listbox(const char* const* items, const char* title);
void drawscrollbar(SCROLLBAR* sb, int lo, int hi, int pos);
// 0 nothing, 1 up, 2 down, 3 page up, 4 page down, 5 Accept, 6 Cancel,
// >= 1000 thumb dragged (first item = code - 1007, clamped by the caller).
int ScanScrollBar(SCROLLBAR* sb, int mx, int my, buttondata* accept, buttondata* cancel, int n);
void DrawBlankButton(int x1, int y1, int x2, int y2);

// ---- Screen storage, shell, memory, quit ----
extern int _svs;                                  // saved rectangles
void SaveScreen(int x1, int y1, int x2, int y2);  // fatal past the profile's levels
void RestoreScreen();                             // pops the newest
// Runs command ("" = interactive) through $COMSPEC (else $SHELL, /bin/sh)
// with the screen kept in "dosshell.tmp" and PROMPT / PS1 carrying a reminder.
void dosshell(const char* command);
int memrpt();      // the memory report alert; 0
int WantToQuit();  // "Exit Program": Yes calls terminate, No returns 1
// From now on a close request of the window asks WantToQuit's question over
// whatever is shown, wherever the program waits; "No" leaves the screen, the
// drawing state and the waiting loop exactly as they were. While the question
// is up (asked either way), a close request does nothing.
void exit_question_on_close();
