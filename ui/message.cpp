// Message boxes: drawing, nesting and the one-button dialog.
#include "ui/message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "ui/alert.h"
#include "ui/draw.h"
#include "ui/host.h"
#include "ui/message_box.h"
#include "ui/mouse.h"

// Keeps a stack of boxes drawn straight on the screen, at most seven deep. Opening one measures
// its texts, fits a rectangle to the screen, saves the pixels under it in its level's buffer and
// then draws frame, lines and buttons; closing puts the pixels back and drops a level. Boxes must
// close newest first, since each saved picture shows the screen as it was with the older boxes on
// it. _currentmessage ties the steps together: it selects the buffer, the labels and the row where
// button rectangles are stored.
MESSAGE_DATA* _msg = nullptr;
int _currentmessage = 0;
int MESSAGESETUP = 1;
int binc = 0;
int minw = 60;
int _LeftJustify = 0;
int PROPORTIONAL = 0;
long _msg_TIMER = 0;

namespace {

constexpr int kMaxLevels = 7;
int skipped_boxes = 0;  // boxes refused at the eighth level, still to be "closed"
text::Font proportional_font;

using draw::fill;
using draw::line;
using draw::outline;

std::string joined(const char* const* lines) {
  std::string s;
  for (int i = 0; lines && lines[i] && lines[i][0]; ++i) {
    if (i) s += '\n';
    s += lines[i];
  }
  return s;
}

// kept: with no memory for the box, the texts go to the console, the user
// presses a key and the program ends.
[[noreturn]] void no_box_memory(const char* const* lines) {
  platform::set_mode(0);
  for (int i = 0; lines && lines[i] && lines[i][0]; ++i) std::printf("%s\n", lines[i]);
  // Flushed before the wait, or the text could still sit in the buffer while the program waits for
  // the key.
  std::fflush(stdout);
  input::read_key();
  platform::set_mode(1);
  terminate();
}

// Splits the buttons string into the labels of level k.
void parse_buttons(int k, const char* buttons) {
  _msg->bcount[k] = 0;
  if (!buttons || !buttons[0]) return;
  for (int i = 0; i < 40; ++i) std::memset(_msg->btext[k][i], 0, 32);
  int label = 0, len = 0;
  for (int i = 0; buttons[i]; ++i) {
    if (buttons[i] == '|' && i > 0) {  // the first character is always label text
      if (++label == 40) break;
      len = 0;
      continue;
    }
    if (len < 31) _msg->btext[k][label][len++] = buttons[i];
  }
  // Leaving the loop at the 40th separator leaves label at 40, so the count is capped to the
  // number of buffers.
  _msg->bcount[k] = std::min(label + 1, 40);
}

// Left x of a row of r buttons of width bw about the centre cx.
int row_start(int cx, int bw, int r) {
  if (r <= 1) return cx - (bw >> 1);
  if (r == 2) return cx - bw - 3;
  if (r == 3) return cx - bw - 6 - (bw >> 1);
  return cx - 2 * bw - 9;
}

}  // namespace

// Must run before the first use of _msg in open_box. The flag is cleared only once the state and
// its label buffers exist; later calls then return at once.
void setup_message_state() {
  if (!MESSAGESETUP) return;
  _msg = new (std::nothrow) MESSAGE_DATA{};
  if (!_msg) errorexit("OOM_msg");
  for (auto& level : _msg->btext)
    for (char*& label : level) {
      label = new (std::nothrow) char[32]{};
      if (!label) errorexit("OOM bt");
    }
  std::strcpy(_msg->fontname, "PFONT.SYS");
  MESSAGESETUP = 0;
  if (!host_profile.fixed_screen) disptype = 7;
}

// The last five columns and rows belong to the shadow, so the body ends at x2 - 5, y2 - 5. Later
// lines overdraw the ends of earlier ones, so the order of the calls decides the corner pixels.
void draw_box_frame(int x1, int y1, int x2, int y2, int title_bottom, int panel_top,
                    int panel_bottom, int panel_colour) {
  // Frame.
  fill(x1, y1, x2 - 5, y2 - 5, 7);
  outline(x1, y1, x2 - 5, y2 - 5, 0);
  outline(x1 + 1, y1, x2 - 5, y2 - 6, 8);
  outline(x1 + 2, y1 + 1, x2 - 6, y2 - 7, 15);
  // Title bar.
  const int tb = title_bottom;
  fill(x1 + 8, y1 + 8, x2 - 13, tb, 1);
  line(x1 + 8, y1 + 8, x1 + 8, tb, 15);
  line(x1 + 8, tb, x2 - 13, tb, 15);
  line(x1 + 8, y1 + 8, x2 - 13, y1 + 8, 8);
  line(x2 - 13, y1 + 8, x2 - 13, tb - 1, 8);
  // Panel.
  const int pt = panel_top, pb = panel_bottom;
  fill(x1 + 16, pt, x2 - 21, pb - 8, panel_colour);
  line(x1 + 16, pt, x1 + 16, pb - 8, 15);
  line(x1 + 16, pb - 8, x2 - 21, pb - 8, 15);
  line(x1 + 16, pt, x2 - 21, pt, 8);
  line(x2 - 21, pb - 8, x2 - 21, pt, 8);
  // The same rectangle twice, the second one pixel left and down, which makes a light and dark
  // groove around the panel.
  outline(x1 + 9, pt - 8, x2 - 12, pb - 1, 15);
  outline(x1 + 8, pt - 7, x2 - 13, pb, 8);
  // Shadow.
  screen::set_fill_style(screen::kFillHalftone, 8, true);
  screen::rect(x2 - 4, y1 + 5, x2, y2, screen::RectMode::Filled);
  screen::rect(x1 + 5, y2 - 4, x2, y2, screen::RectMode::Filled);
}

ScreenFrame screen_frame() {
  if (host_profile.fixed_screen) return {639, 479, 639, 479};
  return {scrwidth, scrheight, scrwidth - 1, scrheight - 1};
}

bool open_box(const char* kind, int x, int y, const char* const* lines, const char* title,
              const char* buttons) {
  // Refused before anything is touched; the count lets the caller's matching close_box pass
  // without closing a box that was really opened.
  if (_currentmessage >= kMaxLevels) {
    ++skipped_boxes;
    return false;
  }
  // The pointer must be off the screen before the pixels are saved, or closing the box would paint
  // a stale pointer back.
  hidemouse();
  screen::set_line_style(0xFFFF, 1);
  setup_message_state();
  if (!host_profile.fixed_screen) {
    scrwidth = screen::kWidth;
    scrheight = screen::kHeight;
  }
  // Raised before the buttons are drawn, because button() files its rectangle under
  // _currentmessage.
  const int k = ++_currentmessage;
  const text::Font* saved_font = text::font();
  const int saved_face = text::face();

  // mended: a box shown before the game's fonts are loaded (a fatal error in
  // a folder without them) is written in the program's built-in font.
  const text::Font* f = alertfont.loaded() ? &alertfont : &text::builtin_font();
  if (PROPORTIONAL && text::load(gxlib, _msg->fontname, proportional_font) == 0)
    f = &proportional_font;
  text::set_font(f);
  text::set_face(0);
  const int lh = text::char_height() + 1;

  parse_buttons(k, buttons);
  const int nb = _msg->bcount[k];

  int W = text::string_width(title) + 20;
  int L = 0;
  for (; lines && lines[L] && lines[L][0]; ++L) W = std::max(W, text::string_width(lines[L]) + 30);
  W += 14;

  text::set_face(1);
  int c = 0;
  for (int i = 0; i < nb; ++i)
    c = std::max(c, std::max(text::string_width(_msg->btext[k][i]) + 20, minw) + 20);
  binc = std::min(nb, 4);
  text::set_face(0);
  W = std::max(W, c) + 20;

  // With no buttons binc is 0, and the test avoids dividing by it. A single button is held to
  // twice its label's width, but none is narrower than 100.
  int bw = binc > 0 ? (W - 8 * binc) / binc : c;
  if (nb == 1) bw = std::min(bw, 2 * text::string_width(_msg->btext[k][0]));
  bw = std::max(bw, 100);
  // Widens the box when the minimum width makes the row too long: with W = 154 and three buttons,
  // bw goes from 43 to 100, the row needs 318, and W becomes 338.
  if ((bw + 6) * binc > W - 20) W = (bw + 6) * binc + 20;

  const ScreenFrame sf = screen_frame();
  int x1 = ((sf.width - W) >> 1) - 10;
  // A quarter of the spare height goes above the box, so it sits higher than the middle.
  int y1 = (sf.height - L * lh - 71) >> 2;
  if (x) x1 = x;
  if (y) y1 = y;
  int x2 = x1 + W + 10;
  int y2 = y1 + L * (lh + 1) + 71;
  if (nb > 0) y2 += 2 * lh + 3;
  if (nb > 4) y2 += 2 * lh * (nb >> 2) + 5;

  // Slides a self-placed box up until its middle is no lower than the screen's: at height 480,
  // rows 50 to 460 add up to 510, so 15 steps give 35 to 445.
  if (y == 0)
    while (y1 + y2 > sf.height) --y1, --y2;
  // An overhanging box is moved whole, keeping its size; only one larger than the screen is then
  // cut at column or row 0.
  if (x2 > sf.last_col) x1 -= x2 - sf.last_col, x2 = sf.last_col;
  if (y2 > sf.last_row) y1 -= y2 - sf.last_row, y2 = sf.last_row;
  if (y1 > y2) std::swap(y1, y2);
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);

  vbuffer::Buffer& save = _msg->msghdr[k];
  if (vbuffer::create(save, BUFTYPE, x2 - x1 + 1, y2 - y1 + 1) != 0) no_box_memory(lines);
  // Taken before the first drawing call, as this copy is what close_box puts back.
  vbuffer::from_screen(x1, y1, x2, y2, save);

  trace::event("box-open", {{"kind", kind},
                            {"title", title ? title : ""},
                            {"lines", joined(lines)},
                            {"buttons", buttons ? buttons : ""}});

  draw_box_frame(x1, y1, x2, y2, y1 + lh + 18, y1 + lh + 33, y1 + 2 * lh + L * (lh + 1) + 25, 3);
  text::set_color(15, 1);
  const int tx = x1 + ((x2 - x1) >> 1) - (text::string_width(title) >> 1);
  text::put_string(title, tx, y1 + 13);
  // Drawn again one pixel to the right, which makes the title bold.
  text::put_string(title, tx + 1, y1 + 13);
  // Lines.
  text::set_color(0, 3);
  for (int i = 0; i < L; ++i) {
    const int lx = _LeftJustify ? x1 + 20 : x1 + ((W - text::string_width(lines[i])) >> 1);
    text::put_string(lines[i], lx, y1 + lh + i * (lh + 1) + 34);
  }

  _msg->MSGx1[k] = x1;
  _msg->MSGy1[k] = y1;
  _msg->MSGx2[k] = x2;
  _msg->MSGy2[k] = y2;

  if (nb > 0) {
    int by = y1 + 2 * lh + L * (lh + 1) + 58;
    const int cx = x1 + ((x2 - x1) >> 1) - 1;
    text::set_face(1);
    int bx = row_start(cx, bw, binc);
    bool last_row_started = false;
    for (int j = 0; j < nb; ++j) {
      button(bx, by, bw, j, _msg->btext[k][j]);
      bx += bw + 6;
      // Starts a new row after binc buttons and centres a short last one. With six buttons, four
      // fill the first row and the remaining two are centred below; with nine, the rows hold 4, 4
      // and 1.
      if (j > 0 && (j + 1) % binc == 0) {
        by += 2 * lh + 1;
        const int remaining = nb - j - 1;
        if (!last_row_started && remaining <= binc) {
          last_row_started = true;
          bx = row_start(cx, bw, remaining);
        } else {
          bx = row_start(cx, bw, binc);
        }
      }
    }
  }

  text::set_font(saved_font);
  text::set_face(saved_face);
  // Cleared only now, because button() still reads PROPORTIONAL when it places a label.
  PROPORTIONAL = 0;
  _LeftJustify = 0;
  showmouse();
  return true;
}

void close_box(const std::string& answer) {
  // Refused boxes are newer than the open ones, so their closes come first: with seven open and an
  // eighth refused, the first close only lowers the count and the second removes level 7.
  if (skipped_boxes > 0) {
    --skipped_boxes;
    return;
  }
  if (_currentmessage <= 0) return;
  const int k = _currentmessage;
  hidemouse();
  vbuffer::to_screen(_msg->msghdr[k], 0, 0, _msg->MSGx1[k], _msg->MSGy1[k], _msg->MSGx2[k],
                     _msg->MSGy2[k]);
  vbuffer::destroy(_msg->msghdr[k]);
  showmouse();
  _msg->bcount[k] = 0;
  --_currentmessage;
  trace::event("box-close", {{"answer", answer}});
}

void message(int x, int y, const char* const* lines, const char* title, const char* buttons) {
  open_box("message", x, y, lines, title, buttons);
}

void removemessage() {
  close_box("");
}

int dialog(const char* text) {
  // The five parts: the text after the fourth newline stays in the fifth.
  std::string copy = text ? text : "";
  std::vector<std::string> parts;
  size_t start = 0;
  while (parts.size() < 4) {
    const size_t nl = copy.find('\n', start);
    if (nl == std::string::npos) break;
    parts.push_back(copy.substr(start, nl - start));
    start = nl + 1;
  }
  parts.push_back(copy.substr(start));
  // The pointers refer into parts, so they are taken only after the last push_back, which could
  // have moved the strings. An empty string ends a list of lines, so a blank line in the text ends
  // the message there.
  std::vector<const char*> lines;
  for (const std::string& p : parts) lines.push_back(p.c_str());
  lines.push_back("");
  run_alert("dialog", 0, 0, lines.data(), "** MESSAGE **", "OK");
  return 0;
}

// y lies near the button's lower edge, not its top: with a character height of 16 the face runs
// from y - 26 to y + 4. The text face is left at 0.
void button(int x, int y, int w, int n, const char* label) {
  const int h = 2 * text::char_height();
  int x1 = x, x2 = x + w;
  int y1 = y - 2 - (h >> 1) - 8, y2 = y1 + h - 2;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  fill(x1, y1, x2, y2, 7);
  line(x1, y2, x2, y2, 8);
  line(x1 + 1, y2 - 1, x2, y2 - 1, 8);
  line(x2, y1, x2, y2, 8);
  line(x2 - 1, y1 + 1, x2 - 1, y2, 8);
  line(x2 - 2, y1 + 2, x2 - 2, y2, 8);
  outline(x1 - 1, y1 - 1, x2 + 1, y2 + 1, 8);
  screen::set_color(15);
  const int outer[] = {x1, y2 - 2, x1, y1, x2 - 2, y1};
  screen::poly(3, outer, false);
  const int inner[] = {x1 + 1, y2 - 3, x1 + 1, y1 + 1, x2 - 4, y1 + 1};
  screen::poly(3, inner, false);
  line(x1, y1, x1 + 3, y1 + 3, 7);
  line(x1, y2, x1 + 3, y2 - 3, 7);
  line(x2, y2, x2 - 4, y2 - 3, 7);

  const int lx = x1 + ((x2 - x1) >> 1) - (text::string_width(label) >> 1);
  const int ly = y - 2 - (h >> 1) + (PROPORTIONAL ? -1 : 1);
  text::set_color(0, 7);
  text::set_face(text::kFaceTransparent);
  text::put_string(label, lx, ly);
  text::put_string(label, lx + 1, ly);
  text::set_face(0);

  const int k = _currentmessage;
  // The rectangle goes to the current level's row, which is row 0 when no box is open. A number
  // outside 0 to 39 is drawn but not recorded.
  if (_msg && n >= 0 && n < 40) {
    _msg->bx1[k][n] = x1;
    _msg->by1[k][n] = y1;
    _msg->bx2[k][n] = x2;
    _msg->by2[k][n] = y2;
  }
}

// Holds up the caller for the whole ms, since the tone lasts until nosound.
void beep(int ms) {
  trace::event("beep", {{"hz", "9000"}, {"ms", std::to_string(ms)}});
  dos::sound(9000);
  dos::delay(ms);
  dos::nosound();
}
