// The field geometry of the roster pages ("TEFIELDS.MAP"), the field texts
// of the current player, and the line reader of the editor's text files.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int kBatterFields = 55;
constexpr int kPitcherFields = 45;
constexpr int kFieldTextBytes = 32;

struct FIELDRECT {
  int16_t x1, y1, x2, y2;  // screen pixels; y values are the file's minus 2
};

extern FIELDRECT fieldrect[kBatterFields];
extern char batfield[kBatterFields][kFieldTextBytes];
extern char pitfield[kPitcherFields][kFieldTextBytes];

// Reads the next line of f into buf, tidied; shows "Unexpected EOF" when the
// file holds no further line (buf is then empty). Returns buf.
const char* ReadLine(FILE* f);

// Start-up: reads "TEFIELDS.MAP" into fieldrect.
void LoadFieldMap();
