// The roster page backgrounds, "TEBAT.PCX" (638 x 454) and "TEPIT.PCX"
// (639 x 454). Painted where the editor shows them, from screen row 26: the
// photo well, the name plate frame, a framed box at every field of the
// field map on row panels (the editor writes the captions and the values),
// the cap frame, the edit hint strip, the title plate and a key panel.
#include "tools/zyrdata/layout.h"
#include "tools/zyrdata/paint.h"
#include "tools/zyrdata/pictures.h"

namespace zyrdata {
namespace {

struct PageStyle {
  int panel, panel_light, panel_dark;
  int fields;  // field boxes on this page
  int width;   // picture width
};

void panel(const Rect& r, const PageStyle& s) {
  fill(r, s.panel);
  bevel(r, true, 1, s.panel_light, kBlack);
  bevel(grow(r, -1), true, 1, s.panel_light, s.panel_dark);
}

void field_frame(const Rect& box) {
  bevel(grow(box, 2), false, 1, kWhite, kDarkGrey);
  outline(grow(box, 1), kBlack);
  fill(box, kBlack);
}

void key_line(const text::Font& f, const char* key, const char* what, int x, int y) {
  write(f, key, x, y, kBlue);
  write(f, what, x + 8 * 4, y, kBlack);
}

pcx::Image paint_page(const PageStyle& s, bool pitchers) {
  begin_picture(kLightGrey);
  const int right = s.width - 1;
  const Rect page{0, kPageTop, right, 479};
  halftone(page.x1, page.y1, page.x2, page.y2, kWhite);  // a faint linen texture
  fill(4, kPageTop + 3, right - 4, 476, kLightGrey);
  bevel(page, true, 2);
  bevel(grow(page, -3), false, 1);

  // Photo well and name plate.
  fill(grow(kPhotoBox, 2), kDarkGrey);
  bevel(grow(kPhotoBox, 2), false, 2, kWhite, kBlack);
  bevel({20, 48, 81, 116}, false, 1, kLightGrey, kBlack);
  fill(grow(kNamePlate, 2), kLightGrey);
  bevel(grow(kNamePlate, 2), false, 2, kWhite, kDarkGrey);

  const text::Font& efont = font("EFONT.SYS");
  // Identity row: the editor captions only the statistics, so the labels of
  // name, team, bats, throws and position are part of the page.
  panel(identity_panel(), s);
  for (int i = 0; i < 5; ++i) {
    const Rect b = field_box(i);
    write_centred(efont, identity_label(i), b.x1 + (b.x2 - b.x1) / 2, b.y1 - 20, kWhite);
    field_frame(b);
  }
  const int rows = (s.fields - 5) / kStatColumns;
  for (int r = 0; r < rows; ++r) panel(stat_row_panel(r), s);
  for (int i = 5; i < s.fields; ++i) field_frame(field_box(i));

  if (pitchers) {
    // The row the batter page uses for its fifth line: the staff editors.
    const Rect spare = stat_row_panel(4);
    panel(spare, s);
    const char* keys = "F7 Rotation order   F8 Relief order   F11 Rotation data";
    write_centred(efont, "Pitching staff", 320, spare.y1 + 6, kYellow);
    write_centred(efont, keys, 320, spare.y1 + 24, kWhite);
  }

  // Bottom: cap frame, edit hint strip, title plate, key panel.
  fill(grow(kCapBox, 2), kLightGrey);
  bevel(grow(kCapBox, 2), false, 2, kWhite, kDarkGrey);
  fill(kHintStrip, kBlack);
  bevel(grow(kHintStrip, 1), false, 1, kDarkGrey, kWhite);
  fill(kTitlePlate, kLightGrey);
  bevel(kTitlePlate, true, 2);
  bevel(grow(kTitlePlate, -3), false, 1, kWhite, kDarkGrey);
  fill(kKeyPanel, kLightGrey);
  bevel(kKeyPanel, true, 2);
  const int x = kKeyPanel.x1 + 6;
  key_line(efont, "F10", "Help", x, kKeyPanel.y1 + 5);
  key_line(efont, "F5", "Load", x, kKeyPanel.y1 + 23);
  key_line(efont, "F4", "Save", x, kKeyPanel.y1 + 41);
  key_line(efont, "Tab", pitchers ? "Bats" : "Pits", x, kKeyPanel.y1 + 59);
  return capture(0, kPageTop, right, 479);
}

}  // namespace

pcx::Image batter_page() {
  return paint_page({kBlue, kLightBlue, kBlack, kFields, 638}, false);
}

pcx::Image pitcher_page() {
  return paint_page({kRed, kLightRed, kBlack, kPitcherFields, 639}, true);
}

}  // namespace zyrdata
