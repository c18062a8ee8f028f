// The key codes of the BIOS keyboard queue, named once for the whole tree.
// A read gives an ASCII code, or 0 and then the scan code of an extended key.
#pragma once

namespace keys {

// ASCII codes.
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kCtrlEnter = 10;
constexpr int kCtrlBackspace = 127;

// Scan codes, read after a 0.
constexpr int kAltBackspace = 14;
constexpr int kShiftTab = 15;
constexpr int kF1 = 59;  // F1..F10 are 59..68
constexpr int kF2 = 60;
constexpr int kF3 = 61;
constexpr int kF4 = 62;
constexpr int kF5 = 63;
constexpr int kF6 = 64;
constexpr int kF7 = 65;
constexpr int kF8 = 66;
constexpr int kF9 = 67;
constexpr int kF10 = 68;
constexpr int kHome = 71;
constexpr int kUp = 72;
constexpr int kPgUp = 73;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kEnd = 79;
constexpr int kDown = 80;
constexpr int kPgDn = 81;
constexpr int kIns = 82;
constexpr int kDel = 83;
constexpr int kShiftF1 = 84;  // Shift+F1..F10 are 84..93
constexpr int kCtrlF1 = 94;   // Ctrl+F1..F10 are 94..103
constexpr int kAltF1 = 104;   // Alt+F1..F10 are 104..113
constexpr int kAltF9 = 112;
constexpr int kAltF10 = 113;
constexpr int kCtrlPgDn = 118;
constexpr int kAlt1 = 120;  // Alt+1..Alt+9 are 120..128
constexpr int kAlt0 = 129;
constexpr int kAltMinus = 130;
constexpr int kAltEquals = 131;
constexpr int kCtrlPgUp = 132;
constexpr int kF11 = 133;
constexpr int kF12 = 134;
constexpr int kShiftF11 = 135;
constexpr int kShiftF12 = 136;
constexpr int kCtrlF11 = 137;
constexpr int kCtrlF12 = 138;
constexpr int kAltF11 = 139;
constexpr int kCtrlAltF12 = 140;
constexpr int kCtrlTab = 148;
constexpr int kAltTab = 165;

// Scan codes of the letter keys, A..Z (an Alt+letter is 0 then this).
constexpr int kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
// Alt and the capital letter c, as a scan code.
constexpr int alt(char c) {
  return kLetterScan[c - 'A'];
}

}  // namespace keys
