/*
 * Draws a roster page: background picture, title, cap and photo first, then the fields of one
 * player on top. ShowBatter and ShowPitcher set the current slot, format its record from tfb into
 * the text arrays batfield or pitfield, and have DrawFields put those on the screen. Formatting
 * and drawing are joined only by these arrays, so a changed record shows only after both have run,
 * in that order. LoadCapMap must have filled the cap map before a cap can be found.
 */
#include "teamedit/roster.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/capmap.h"
#include "formats/field.h"
#include "formats/tables.h"
#include "platform/library.h"
#include "platform/pcx.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/vbuffer.h"
#include "teamedit/captions.h"
#include "teamedit/fieldmap.h"
#include "teamedit/photo.h"
#include "teamedit/startup.h"
#include "teamedit/state.h"
#include "teamedit/statmap.h"
#include "ui/host.h"
#include "ui/message.h"
#include "ui/mouse.h"

namespace {

constexpr int kCapWidth = 76;
constexpr int kCapHeight = 59;

capmap::CapMap caps;

// "%d" padded with spaces to at least four characters.
void StatText(char (&out)[kFieldTextBytes], int value) {
  std::snprintf(out, sizeof out, "%-4d", value);
}

// The shadow goes down first, two pixels to the right and below, and the title over it; the
// transparent face keeps the title's background from wiping out the shadow. Face 0 and efont are
// set again for the drawing that follows.
void ShowTitle() {
  text::set_font(&tfont);
  text::set_face(text::kFaceTransparent);
  text::set_color(formats::titleshadow_of(colorindex), 7);
  aligntext(teamtitle, 322, 437, 1);
  text::set_color(formats::titlecolor_of(colorindex), 7);
  aligntext(teamtitle, 320, 435, 1);
  text::set_face(0);
  text::set_font(&efont);
}

// The pitcher picture straight from the library onto the screen at (0, 26),
// for a run without extended memory, where no buffer holds it: the page
// looks the same and costs no buffer memory. It is read and decoded once,
// on the first pitcher page, not again for every page drawn.
void DrawPitcherPictureFromLibrary() {
  static pcx::Image picture;
  if (picture.px.empty()) {
    std::vector<uint8_t> bytes;
    if (library::read(gxlib, "TEPIT.PCX", bytes) != 0 ||
        pcx::decode(bytes.data(), bytes.size(), picture) != 0)
      errorexit("Can't load TEPIT.PCX");
  }
  uint8_t* px = screen::pixels();
  // At most columns 0 to 638 are painted, the same right edge ShowPitcher passes to ShowPage for
  // the buffered picture.
  const int width = std::min(picture.width, 638 + 1);
  for (int y = 0; y < picture.height && 26 + y < screen::kHeight; ++y)
    std::memcpy(px + (26 + y) * screen::kWidth, &picture.px[static_cast<size_t>(y) * picture.width],
                static_cast<size_t>(width));
  screen::touch();
}

// Title, cap and photo over the page picture already on the screen.
void ShowPageParts(int photo) {
  ShowTitle();
  if (!ShowCap(formats::field_string(tfb.fname), 8, 413)) {
    std::snprintf(ebuf, sizeof ebuf, "No hat found for '%s'", teamfile);
    dialog(ebuf);
  }
  ShowPhoto(photo, 8, 33);
}

void ShowPage(const vbuffer::Buffer& background, int x2, int photo) {
  hidemouse();
  vbuffer::to_screen(background, 0, 0, 0, 26, x2, 479);
  ShowPageParts(photo);
  showmouse();
}

// The release counts are cleared once the page is complete (the original
// cleared them before drawing the fields; nothing reads them in between).
void ClearReleases() {
  buttonreleased(0);
  buttonreleased(1);
}

void DrawFields(char (*fields)[kFieldTextBytes], int count,
                const char (*labels)[statorder::kCaptionBytes], CaptionSet& captions) {
  hidemouse();
  screen::set_fill_style(screen::kFillSolid, 7, false);
  // The transparent face leaves old pixels between the letters, so the heading area, like each
  // field box below, is filled before its text; otherwise the previous player's text would show
  // through.
  screen::rect(98, 34, 630, 68, screen::RectMode::Filled);
  text::set_font(&tfont);
  text::set_face(text::kFaceTransparent);
  text::set_color(formats::titleshadow_of(colorindex), 7);
  aligntext(fields[0], 362, 38, 1);
  text::set_color(formats::titlecolor_of(colorindex), 7);
  aligntext(fields[0], 360, 36, 1);
  text::set_font(&efont);
  screen::set_fill_style(screen::kFillSolid, 0, false);
  text::set_face(text::kFaceTransparent);
  for (int i = 0; i < count; ++i) {
    const FIELDRECT& r = fieldrect[i];
    // The first five fields get no caption here, so field 5 takes labels[0]. A box from x 100 to
    // 140 has its caption placed at x 120, 20 pixels above the top edge.
    if (i > 4)
      captions.Draw(i, formats::field_string(labels[i - 5]), r.x1 + (r.x2 - r.x1) / 2, r.y1 - 20,
                    15);
    screen::rect(r.x1, r.y1, r.x2, r.y2, screen::RectMode::Filled);
    text::set_color(14, 0);
    text::put_string(fields[i], r.x1 + 1, r.y1);
  }
  text::set_face(0);
  showmouse();
}

}  // namespace

// The cast makes the test the same whether plain char is signed or not: byte 200 becomes -56 and
// falls under c < 32.
bool BlankName(const char (&name)[20]) {
  signed char c = static_cast<signed char>(name[0]);
  return c == '\0' || c == ' ' || c < 32 || c == 127;
}

void LoadCapMap() {
  FILE* f = OpenFile("ZYRHATS.RSC", "rb", 357);
  uint8_t bytes[capmap::kBytes];
  size_t got = std::fread(bytes, 1, sizeof bytes, f);
  std::fclose(f);
  if (!capmap::Parse(bytes, got, caps)) errorexit("Invalid ZYRHATS.RSC");
}

// A missing record returns 0 with nothing drawn; a failed copy shows a box and still returns 1, so
// the result tells whether the key matched, not whether the cap is visible.
int ShowCap(std::string_view key, int x, int y) {
  const capmap::HatRecord* h = capmap::Find(caps, key);
  if (h == nullptr) return 0;
  hidemouse();
  if (vbuffer::to_screen(ShownPicture(hat_screen), h->x, h->y, x, y, x + kCapWidth - 1,
                         y + kCapHeight - 1) != 0)
    dialog("Couldn't show virtual hat.");
  showmouse();
  return 1;
}

// The width is halved in whole pixels: a string 101 wide centred on 320 starts at 270.
void aligntext(std::string_view s, int x, int y, int align) {
  int w = text::string_width(s);
  if (align == 1) x -= w / 2;
  if (align == 2) x -= w;
  text::put_string(s, x, y);
}

// Counts up to the first blank slot, so a player behind a gap is left out. The bound is tested
// before the name, which keeps the index inside the slots.
void CountPlayers() {
  actualbatters = 0;
  while (actualbatters < 24 && !BlankName(tfb.bd[actualbatters].name)) ++actualbatters;
  actualpitchers = 0;
  while (actualpitchers < 15 && !BlankName(tfb.pd[actualpitchers].name)) ++actualpitchers;
}

void FormatBatterFields() {
  std::memset(batfield, 0, sizeof batfield);
  BATTERDATA& b = tfb.bd[curbatter];
  int photo = StatSlot('b', formats::kBatterPhotoStat);
  // A blank slot leaves the texts empty except for the team and the photo number, whose -1 is also
  // written to the record. The team comes from teamcode, not from the slot.
  if (BlankName(b.name)) {
    std::snprintf(batfield[1], kFieldTextBytes, "%s ", formats::teamabbr_of(teamcode));
    if (photo >= 0) {
      std::snprintf(batfield[5 + photo], kFieldTextBytes, "-1  ");
      b.pstat[photo] = -1;
    }
    return;
  }
  // Raised in the record itself, not just in the text, so a position of 0 stays 1 afterwards.
  if (b.position < 1) b.position = 1;
  std::snprintf(batfield[0], kFieldTextBytes, "%s", formats::field_string(b.name).c_str());
  std::snprintf(batfield[1], kFieldTextBytes, "%s", formats::teamabbr_of(b.team));
  std::snprintf(batfield[2], kFieldTextBytes, "%c", b.bats);
  std::snprintf(batfield[3], kFieldTextBytes, "%c", b.throws);
  std::snprintf(batfield[4], kFieldTextBytes, "%s", formats::posname_of(b.position));
  for (int j = 0; j < formats::kBatterStats; ++j) StatText(batfield[5 + j], b.pstat[j]);
}

void FormatPitcherFields() {
  std::memset(pitfield, 0, sizeof pitfield);
  PITCHERDATA& p = tfb.pd[curpitcher];
  int photo = StatSlot('p', formats::kPitcherPhotoStat);
  if (BlankName(p.name)) {
    std::snprintf(pitfield[1], kFieldTextBytes, "%s ", formats::teamabbr_of(teamcode));
    if (photo >= 0) {
      std::snprintf(pitfield[5 + photo], kFieldTextBytes, "-1  ");
      p.pstat[photo] = -1;
    }
    return;
  }
  std::snprintf(pitfield[0], kFieldTextBytes, "%s", formats::field_string(p.name).c_str());
  std::snprintf(pitfield[1], kFieldTextBytes, "%s", formats::teamabbr_of(p.team));
  std::snprintf(pitfield[2], kFieldTextBytes, "%c", p.bats);
  std::snprintf(pitfield[3], kFieldTextBytes, "%c", p.throws);
  std::snprintf(pitfield[4], kFieldTextBytes, "P");
  for (int j = 0; j < formats::kPitcherStats; ++j) StatText(pitfield[5 + j], p.pstat[j]);
}

void DrawBatterFields() {
  static CaptionSet captions;
  DrawFields(batfield, kBatterFields, statmap.batlabel, captions);
}
void DrawPitcherFields() {
  static CaptionSet captions;
  DrawFields(pitfield, kPitcherFields, statmap.pitlabel, captions);
}

// curbatter is set first since FormatBatterFields takes its slot from it, and the page goes down
// before the fields, which it would otherwise cover.
void ShowBatter(int row) {
  curbatter = row;
  ShowPage(bat_screen, 637, BatterStat(row, formats::kBatterPhotoStat));
  FormatBatterFields();
  DrawBatterFields();
  ClearReleases();
  showbatters = 1;
}

void ShowPitcher(int row) {
  curpitcher = row;
  int photo = PitcherStat(row, formats::kPitcherPhotoStat);
  if (useXMS) {
    ShowPage(ShownPicture(pit_screen), 638, photo);
  } else {
    hidemouse();
    DrawPitcherPictureFromLibrary();
    ShowPageParts(photo);
    showmouse();
  }
  FormatPitcherFields();
  DrawPitcherFields();
  ClearReleases();
  showbatters = 0;
}
