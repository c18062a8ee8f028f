// The roster pages: one player at a time on the batter page (55 fields) or
// the pitcher page (45 fields), with the title, the cap and the photo.
#pragma once
#include <string_view>

// Start-up: reads the cap map "ZYRHATS.RSC".
void LoadCapMap();

void ShowBatter(int row);
void ShowPitcher(int row);
void FormatBatterFields();
void FormatPitcherFields();
void DrawBatterFields();
void DrawPitcherFields();
void CountPlayers();
// Copies the cap of the key's franchise to (x, y); 1 when a cap record matched.
int ShowCap(std::string_view key, int x, int y);
// align 0 left, 1 centred on x, 2 right-aligned at x (current font).
void aligntext(std::string_view text, int x, int y, int align);

// A slot is blank when its name is empty or starts with a space, a control
// character or a byte of 128 or more.
bool BlankName(const char (&name)[20]);
