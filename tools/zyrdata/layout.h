// Where things are on the roster pages (screen pixels; the pages are shown
// from y = 26). Shared by "TEFIELDS.MAP" and the page backgrounds, so every
// field box of the map has its frame on the pictures.
#pragma once
#include <string>

namespace zyrdata {

struct Rect {
  int x1, y1, x2, y2;  // inclusive
};

constexpr int kFields = 55;  // batter page; the pitcher page uses 0..44
constexpr int kPitcherFields = 45;
constexpr int kPageTop = 26;  // screen row of the pictures' first row
constexpr int kStatColumns = 10;

// The box the editor fills for field i (the map's values, y already less 2).
Rect field_box(int field);
// The band of stat row r (0..4) including its captions, for the panels.
Rect stat_row_panel(int row);
// The identity row's panel and the label above field i (0..4), centred.
Rect identity_panel();
const char* identity_label(int field);

// Fixed elements the editor draws over the page.
constexpr Rect kPhotoBox{8, 33, 95, 129};
constexpr Rect kNamePlate{98, 34, 630, 68};
constexpr Rect kCapBox{8, 413, 83, 471};
constexpr Rect kHintStrip{93, 396, 545, 419};
constexpr Rect kTitlePlate{93, 424, 545, 474};
constexpr Rect kKeyPanel{552, 396, 630, 474};

// "TEFIELDS.MAP": 220 lines, x1, y1, x2, y2 of fields 0..54.
std::string tefields_text();

}  // namespace zyrdata
