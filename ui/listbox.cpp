// The list box: up to fifteen rows of a list of any length, a scroll bar and
// the buttons "Accept" and "Cancel"; the result is an index or -1.
#include "ui/listbox.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "platform/vbuffer.h"
#include "ui/draw.h"
#include "ui/host.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/quit.h"
#include "ui/scrollbar.h"

namespace {

constexpr int kRows = 15;
// Pseudo-keys from the mouse, read in place of a scan code.
enum Pseudo {
  kNone = 0,
  kUp = 1,
  kDown = 2,
  kPgUp = 3,
  kPgDn = 4,
  kAccept = 5,
  kCancel = 6,
  kPageMoved = 7
};
constexpr int kNoScan = -1000;

text::Font barfont;

using draw::fill;

std::vector<std::string> split_title(const char* title) {
  std::string t(title ? title : "");
  if (t.size() > 255) t.resize(255);
  std::vector<std::string> out;
  size_t start = 0;
  while (out.size() < 9) {
    const size_t nl = t.find('\n', start);
    if (nl == std::string::npos) break;
    out.push_back(t.substr(start, nl - start));
    start = nl + 1;
  }
  out.push_back(t.substr(start));
  return out;
}

struct ListBox {
  const char* const* items;
  int n = 0, top = 0, sel = 0, last = 0, lh = 0, T = 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
  SCROLLBAR sb{};
  buttondata accept, cancel;
  vbuffer::Buffer under, scratch;

  void highlight() const {
    if (n > 0) reversebox(x1 + 22, y1 + sel * lh + 51, x2 - 48, y1 + sel * lh + 64);
  }
  void item(int i, int y) const {
    text::set_color(15, 0);
    if (i >= 0 && i < n) text::put_string(items[i], x1 + 25, y);
  }
  void bar() { drawscrollbar(&sb, 0, n, top + sel); }

  void draw(const std::vector<std::string>& title);
  void redraw(int state);
  int run();
};

void ListBox::draw(const std::vector<std::string>& title) {
  const int vis = std::min(n, kRows);
  const int wb = y1 + (vis + 1) * lh + 44;
  draw_box_frame(x1, y1, x2, y2, y1 + T * lh + 18, y1 + T * lh + 33, wb, 0);
  text::set_color(15, 1);
  for (int i = 0; i < T; ++i)
    text::put_string(title[i], x1 + ((x2 - x1) >> 1) - (text::string_width(title[i]) >> 1),
                     y1 + i * lh + 13);

  sx1 = x1 + 17;
  sy1 = y1 + T * lh + 36;
  sx2 = x2 - 44;
  sy2 = wb - 9;
  // An empty list has no rows to scroll (and no room for a copy of them).
  if (n > 0 && vbuffer::create(scratch, BUFTYPE, sx2 - sx1 + 1, sy2 - sy1 + 1) != 0)
    errorexit("OOM vbuf (scroll)");

  last = vis - 1;
  for (int i = top; i <= last; ++i) item(i, y1 + (i - top) * lh + 52);

  sb.up = {sx2 + 1, sy1, sx2 + 21, sy1 + 20};
  sb.down = {sx2 + 1, sy2 - 22, sx2 + 21, sy2 - 2};
  sb.track = {sx2 + 1, sy1 + 20, sx2 + 21, sy2 - 22};
  sb.thumb = {sx2 + 2, sy1 + 21, sx2 + 20, sy1 + 41};
  drawscrollbar(&sb, 0, n, 0);

  accept.text = "Accept";
  accept.x1 = 210, accept.y1 = y2 - 40, accept.x2 = 310, accept.y2 = y2 - 10;
  cancel.text = "Cancel";
  cancel.x1 = 330, cancel.y1 = y2 - 40, cancel.x2 = 430, cancel.y2 = y2 - 10;
  drawButton(&accept);
  drawButton(&cancel);
}

// 1: one row down (a new first row), 2: one row up (a new last row), 3: the page.
void ListBox::redraw(int state) {
  hidemouse();
  if (state == 1 || state == 2) {
    vbuffer::from_screen(sx1, sy1, sx2, sy2, scratch);
    text::set_face(0);  // kept: after the first one-row scroll rows draw in face 0
    if (state == 1) {
      vbuffer::to_screen(scratch, 0, 0, sx1, sy1 + lh, sx2, sy2);
      fill(sx1, sy1, sx2, sy1 + lh, 0);
      item(top, y1 + 52);
    } else {
      vbuffer::to_screen(scratch, 0, lh, sx1, sy1, sx2, sy2 - lh);
      fill(sx1, sy2 - lh, sx2, sy2, 0);
      item(last, y1 + 14 * lh + 52);
    }
  } else {
    for (int r = 0; r < kRows; ++r) {
      fill(x1 + 22, y1 + r * lh + 51, x2 - 48, y1 + lh + r * lh + 50, 0);
      item(top + r, y1 + r * lh + 52);
    }
  }
  showmouse();
  bar();
}

int ListBox::run() {
  int pending = kNone;
  input::mouse_wheel();  // notches turned before the box opened do not count
  int wheel = 0;
  for (;;) {
    highlight();
    // The wheel scrolls as the scroll bar's arrows do, a row a notch. Every
    // notch counts: those still to go (some may come in with the key check's
    // poll) are taken before any wait and before a key that came after them.
    for (;;) {
      if (pending != kNone) break;  // a 0 is queued for what the mouse did
      const bool key = input::key_waiting();
      const int turned = input::mouse_wheel();
      if (n > 0) wheel += turned;
      if (wheel != 0) {
        pending = wheel > 0 ? kUp : kDown;
        wheel += wheel > 0 ? -1 : 1;
        input::push_key(0);
        break;
      }
      if (key) break;
      input::idle();
      const int more = input::mouse_wheel();
      if (n > 0) wheel += more;
      if (wheel != 0) continue;
      if (!buttondown()) continue;
      const int mx = getmousex(), my = getmousey();
      highlight();
      int row = -1;
      for (int r = 0; r <= last - top && row < 0; ++r)
        if (mx > x1 + 22 && mx < x2 - 48 && my > y1 + r * lh + 51 && my < y1 + r * lh + 63) row = r;
      if (row >= 0) {
        // A click selects; it does not accept. A double-click on a row
        // chooses it, as Accept does (its two presses may come as one when
        // the program is slow to look).
        const bool again = input::mouse_double_click();
        sel = row;
        bar();
        highlight();
        while (buttondown()) input::idle();
        if (again) {
          pending = kAccept;
          input::push_key(0);
        }
      } else {
        highlight();
        const int code = ScanScrollBar(&sb, mx, my, &accept, &cancel, n);
        if (code >= 1 && code <= 6) {
          pending = code;
          input::push_key(0);
        } else if (code >= 1000) {
          top = code - 1007;
          last = top + 14;
          sel = 0;
          if (last > n - 1) last = n - 1, top = last - 14, sel = 14;
          if (top < 0) top = 0, last = 14;
          pending = kPageMoved;
          input::push_key(0);
        }
      }
      buttonreleased(0);
      buttonreleased(1);
    }

    // The whole key is read before the highlight goes, so that the box is
    // never shown half-drawn between its two bytes.
    int key = input::read_key();
    // A plain key has no scan code; kNoScan matches no key and no pseudo-key,
    // so every plain key but Enter and Esc is ignored.
    int scan = kNoScan;
    if (key == 0) {
      scan = pending ? -pending : input::read_key();
      pending = kNone;
    }
    highlight();
    int state = 0;
    if (key == keys::kEnter || scan == -kAccept) return n > 0 ? top + sel : -1;
    if (key == keys::kEscape || scan == -kCancel) return -1;
    if (scan == keys::kHome) {
      sel = 0;
    } else if (scan == keys::kEnd) {
      sel = last - top;
    } else if (scan == keys::kUp || scan == -kUp) {
      if (sel > 0)
        --sel;
      else if (top > 0)
        --top, --last, state = 1;
    } else if (scan == keys::kDown || scan == -kDown) {
      if (sel < last - top)
        ++sel;
      else if (last < n - 1)
        ++top, ++last, state = 2;
    } else if (scan == keys::kPgUp || scan == -kPgUp) {
      if (top > 0) top = std::max(top - 15, 0), last = top + 14, sel = 0, state = 3;
    } else if (scan == keys::kPgDn || scan == -kPgDn) {
      if (last < n - 1) last = std::min(last + 15, n - 1), top = last - 14, sel = 14, state = 3;
    } else if (scan == keys::kCtrlPgUp) {
      if (top > 0) top = 0, last = 14, sel = 0, state = 3;
    } else if (scan == keys::kCtrlPgDn) {
      if (last < n - 1) last = n - 1, top = n - 15, sel = 14, state = 3;
    } else if (scan == keys::kAltF10) {
      memrpt();
    } else if (scan == -kPageMoved) {
      state = 3;
    }
    if (state) redraw(state);
  }
}

}  // namespace

int listbox(const char* const* items, const char* title) {
  ListBox lb;
  lb.items = items;
  while (items && items[lb.n] && items[lb.n][0]) ++lb.n;
  const std::vector<std::string> title_lines = split_title(title);
  lb.T = static_cast<int>(title_lines.size());

  const text::Font* saved_font = text::font();
  const bool own_font = text::load(gxlib, "BARFNT.SYS", barfont) == 0;
  text::set_font(own_font ? &barfont : &alertfont);
  text::set_face(text::kFaceTransparent);
  lb.lh = text::char_height() + 1;

  int W = 140;
  for (int i = 0; i < lb.n; ++i)
    if (int w = text::string_width(items[i]); w > W - 55) W = w + 55;
  for (const std::string& t : title_lines)
    if (int w = text::string_width(t); w > W - 55) W = w + 55;
  W = std::max(W + 20, 260);

  const int vis = std::min(lb.n, kRows), extra = lb.n < kRows ? 1 : 0;
  lb.x1 = 320 - (W >> 1);
  lb.x2 = 320 + (W >> 1);
  lb.y1 = (479 - (vis + extra + 1) * (lb.lh + 1) - 71) >> 2;
  lb.y2 = lb.y1 + (vis + extra + lb.T) * (lb.lh + 1) + 71;

  const int saved_mw[4] = {mw[0], mw[1], mw[2], mw[3]};
  setmouserange(lb.x1, lb.y1, lb.x2, lb.y2);
  hidemouse();
  if (vbuffer::create(lb.under, BUFTYPE, lb.x2 - lb.x1 + 22, lb.y2 - lb.y1 + 22) != 0)
    errorexit("OOM vbuf (listbox)");
  vbuffer::from_screen(lb.x1 - 10, lb.y1 - 10, lb.x2 + 10, lb.y2 + 10, lb.under);
  lb.draw(title_lines);
  showmouse();

  // mended: nothing can be chosen from an empty list; any ending gives -1.
  const int answer = lb.run();

  hidemouse();
  vbuffer::destroy(lb.scratch);
  vbuffer::to_screen(lb.under, 0, 0, lb.x1 - 10, lb.y1 - 10, lb.x2 + 10, lb.y2 + 10);
  vbuffer::destroy(lb.under);
  text::set_font(saved_font);
  text::set_face(0);
  showmouse();
  setmouserange(saved_mw[0], saved_mw[1], saved_mw[2], saved_mw[3]);
  trace::event("listbox", {{"title", title ? title : ""},
                           {"items", std::to_string(lb.n)},
                           {"answer", std::to_string(answer)}});
  return answer;
}
