#include "teamedit/edit.h"

#include <cctype>
#include <cstring>
#include <string>

#include "formats/field.h"
#include "formats/tables.h"
#include "formats/textline.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "platform/vbuffer.h"
#include "teamedit/fieldmap.h"
#include "teamedit/roster.h"
#include "teamedit/state.h"
#include "ui/fieldentry.h"
#include "ui/host.h"
#include "ui/mouse.h"

namespace {

// The strip under the hint, saved while edit mode runs.
constexpr int kStripX1 = 93, kStripY1 = 396, kStripX2 = 545, kStripY2 = 419;

int FieldWidth(int i) {
  return i == 0 ? 18 : 4;
}

void TrimTrailing(char* s) {
  size_t n = std::strlen(s);
  while (n > 0 && s[n - 1] == ' ') s[--n] = '\0';
}

void UpperCase(char* s) {
  for (; *s; ++s) *s = static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
}

int16_t StatValue(const char* s) {
  return static_cast<int16_t>(textline::LeadingNumber(s));
}

void DrawHint() {
  hidemouse();
  text::set_color(15, 0);
  text::set_face(text::kFaceTransparent);
  aligntext("Press <ESC> to exit edit mode.", 320, 403, 1);
  text::set_face(0);
  showmouse();
  hidemouse();
}

// The field after `i` for a moving key, on a page whose last field is `last`
// (54 batters, 44 pitchers): the identity row 0..4, then rows of ten.
int NextField(int i, int key, int last) {
  switch (key) {
    case keys::kEnter:
      return i + 1;
    case keys::kUp:
      if (i == 0) return last - 9;
      return i < 15 ? 0 : i - 10;
    case keys::kDown:
      if (i < 5) return 5;
      return i + 10 > last ? 0 : i + 10;
    default:
      return i;
  }
}

// The same text but for the blanks the entry pads it with.
bool SameText(const char* entry, const char* field) {
  std::string a = entry, b = field;
  while (!a.empty() && a.back() == ' ') a.pop_back();
  while (!b.empty() && b.back() == ' ') b.pop_back();
  return a == b;
}

}  // namespace

int PositionCode(const char* text) {
  return formats::position_code(text);
}

void StoreBatterFields() {
  TrimTrailing(batfield[0]);
  TrimTrailing(batfield[1]);
  BATTERDATA& b = tfb.bd[curbatter];
  formats::set_field(b.name, batfield[0]);
  UpperCase(batfield[1]);
  b.bats = batfield[2][0];
  b.throws = batfield[3][0];
  UpperCase(batfield[4]);
  b.position = static_cast<signed char>(PositionCode(batfield[4]));
  for (int k = 5; k < kBatterFields; ++k) b.pstat[k - 5] = StatValue(batfield[k]);
}

void StorePitcherFields() {
  TrimTrailing(pitfield[0]);
  TrimTrailing(pitfield[1]);
  PITCHERDATA& p = tfb.pd[curpitcher];
  formats::set_field(p.name, pitfield[0]);
  UpperCase(pitfield[1]);
  p.bats = pitfield[2][0];
  p.throws = pitfield[3][0];
  UpperCase(pitfield[4]);
  for (int k = 5; k < kPitcherFields; ++k) p.pstat[k - 5] = StatValue(pitfield[k]);
}

void EditPlayer(int field) {
  const bool batters = showbatters != 0;
  const int last = batters ? kBatterFields - 1 : kPitcherFields - 1;
  char(*fields)[kFieldTextBytes] = batters ? batfield : pitfield;

  while (buttondown()) input::idle();
  buttonreleased(0);
  buttonreleased(1);
  vbuffer::Buffer strip;
  if (vbuffer::create(strip, BUFTYPE, kStripX2 - kStripX1 + 1, kStripY2 - kStripY1 + 1) != 0)
    errorexit("No vb (temp)");
  hidemouse();
  vbuffer::from_screen(kStripX1, kStripY1, kStripX2, kStripY2, strip);
  showmouse();
  DrawHint();

  int i = field;
  for (;;) {
    if (i > last) i = 0;
    const FIELDRECT& r = fieldrect[i];
    std::string padded(fields[i], strnlen(fields[i], kFieldTextBytes - 1));
    if (static_cast<int>(padded.size()) < FieldWidth(i)) padded.resize(FieldWidth(i), ' ');
    char entry[kFieldTextBytes] = {};
    std::memcpy(entry, padded.data(), padded.size());
    std::string mask(std::strlen(entry), 'X');
    text::set_color(15, batters ? 4 : 1);
    int key;
    do {
      key = fieldentry(entry, mask.c_str(), r.x1 + 1, r.y1, '|', '_');
    } while (key != keys::kEnter && key != keys::kEscape && key != keys::kUp &&
             key != keys::kDown && key != keys::kPgUp && key != keys::kPgDn);
    text::set_color(14, 0);
    if (batters) {
      text::set_face(0);
      text::put_string(std::string(FieldWidth(i), ' '), r.x1 + 1, r.y1);
    }
    if (key == keys::kEscape) {
      text::put_string(fields[i], r.x1 + 1, r.y1);
      break;
    }
    if (i != 0) UpperCase(entry);
    text::put_string(entry, r.x1 + 1, r.y1);
    // mended: the blanks the entry pads a short text with are no change, so
    // passing over the name or the bats field does not mark the team changed.
    if (!SameText(entry, fields[i])) ++teamchanged;
    std::memcpy(fields[i], entry, kFieldTextBytes);
    if (batters) {
      StoreBatterFields();
      FormatBatterFields();
    } else {
      StorePitcherFields();
      FormatPitcherFields();
    }
    if (key == keys::kPgUp || key == keys::kPgDn) {
      const int rows = batters ? 25 : 15;
      int& row = batters ? curbatter : curpitcher;
      row = (row + (key == keys::kPgDn ? 1 : rows - 1)) % rows;
      showmouse();
      if (batters)
        ShowBatter(curbatter);
      else
        ShowPitcher(curpitcher);
      DrawHint();
    } else {
      i = NextField(i, key, last);
    }
  }

  // The pointer is still hidden from the entry loop; showing it once after
  // the copy leaves the driver's count as edit mode found it.
  vbuffer::to_screen(strip, 0, 0, kStripX1, kStripY1, kStripX2, kStripY2);
  showmouse();
  vbuffer::destroy(strip);
}
