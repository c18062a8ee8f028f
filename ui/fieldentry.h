// One-line text entry under a character mask: the field editor the team
// editor's edit mode and its number editors run over a field of the page.
#pragma once
#include <string>

// Mask characters: '9' takes a digit, 'A' a letter, 'X' any printable
// character; any other mask character takes nothing. A blank is always
// allowed as filler (it is what Backspace and Delete leave behind).
bool mask_allows(char mask, char c);

// The editing state of one entry, kept apart from the drawing so that the
// rules of the keys can be checked on their own.
struct FieldEdit {
  std::string text;  // always as long as the mask
  std::string mask;
  int pos = 0;          // cursor 0..length (length: after the last character)
  bool insert = false;  // overwrite mode first
};

// Applies one key (an ASCII code, or 0 with the scan code in `scan`) and
// returns the code that ends the entry (13, 27, or the scan code of Up,
// Down, PgUp, PgDn or F1..F10), else 0. Left, Right, Home, End move the
// cursor; Backspace and Delete remove a character (the rest moves left and
// a blank fills the end); Ins switches insert and overwrite. A typed
// character is taken only where the mask allows it; in insert mode the
// characters after it move right (the last falls off) and the insertion is
// refused when a moved character would not fit its new position.
int fieldedit_key(FieldEdit& e, int key, int scan);

// Edits text in place at (x, y), the top left of its first character, in the
// current font, colours and face. mask has the same length as text, and text
// has room for one more byte (a shorter text is padded with blanks, a longer
// one edited over the mask's length only, and the result ends there). The cursor character is
// `inscursor` in insert mode and `ovrcursor` in overwrite mode, drawn over the
// character it stands on. Returns the ending code of fieldedit_key; every
// other key is handled inside. The mouse is left as the caller set it.
int fieldentry(char* text, const char* mask, int x, int y, char inscursor, char ovrcursor);
