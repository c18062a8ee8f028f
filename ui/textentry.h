// One line of text entry: the prompt box and its line editor.
#pragma once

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
