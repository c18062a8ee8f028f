// The menu driver: runs the bar and its pull-down boxes with the mouse held
// (drag along the bar, release on an item) or in keyboard (sticky) mode, and
// answers menu + 256 * item, or -1.
#include "ui/menudriver.h"

#include <string>

#include "platform/dos.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/trace.h"
#include "ui/host.h"
#include "ui/mouse.h"
#include "ui/pulldown.h"

namespace {

struct Driver {
  MENU_DATA& m = *mud;
  int d = mud->menudepth;
  int x = 0, y = 0;
  int t = 0;
  int u = -1;  // a pending switch to another menu

  int Y(int i) const { return m.MENUy1[d] + m.optheight / 2 + i * (m.optheight + 2); }
  void invert_item(int i) const {
    if (i >= 0) reversebox(m.MENUx1[d] + 3, Y(i), m.MENUx2[d] - 8, Y(i) + m.optheight);
  }
  int state(int i) const { return i >= 0 && i <= m.MENUoptions[d] ? m.active[d][i] : 0; }
  int item_at(int py) const {
    const int i = (py - m.MENUy1[d] - m.optheight / 2) / (m.optheight + 2);
    return i < 0 ? 0 : (i > m.MENUoptions[d] ? m.MENUoptions[d] : i);
  }
  // The first title whose right limit lies past px; totalmenus when none.
  int title_at(int px) const {
    int i = 0;
    while (i < m.totalmenus && m.menux[i + 1] <= px) ++i;
    return i;
  }
  bool inside_box() const {
    return x > m.MENUx1[d] && x < m.MENUx2[d] && y > m.MENUy1[d] && y < m.MENUy2[d];
  }
  void read_pointer() {
    x = getmousex();
    y = getmousey();
  }
  static void clear_releases() {
    buttonreleased(0);
    buttonreleased(1);
  }

  void show_choice() {
    if (m.opt2[d] == m.opt1[d]) return;
    invert_item(m.opt1[d]);
    m.opt1[d] = m.opt2[d];
    invert_item(m.opt1[d]);
  }
  // mended: a click on a title so short that the button is up again when
  // the driver first looks opens that menu, as a click held a moment does.
  void open_after_quick_click() {
    if (m.keycntl || y > 19) return;
    const int title = title_at(x);
    if (title >= m.totalmenus || x <= 20 || buttonreleased(0) == 0) return;
    m.opt2[d] = title;
    m.keycntl = 1;
  }
  int wait_key();
  // false when the menus are finished (Enter on an item, Escape).
  bool keyboard_step();
  void run_box(bool down);
  int run();
};

// A key, or what a click stands for: Escape off the box, Enter on an item,
// Space (with a switch) on the bar.
int Driver::wait_key() {
  for (;;) {
    if (input::key_waiting()) return input::read_key();
    input::idle();
    if (!buttondown() && !buttonreleased(0) && !buttonreleased(1)) continue;
    while (buttondown()) input::idle();
    clear_releases();
    read_pointer();
    if (y <= 19) {
      const int title = title_at(x);
      if (title < m.totalmenus) u = title;
      return keys::kSpace;
    }
    if (x < m.MENUx1[d] || x > m.MENUx2[d] - 5 || y > m.MENUy2[d] - 10) return keys::kEscape;
    m.opt2[d] = item_at(y);
    show_choice();
    return keys::kEnter;
  }
}

bool Driver::keyboard_step() {
  const int key = wait_key();
  int& cur = m.opt2[d];
  const int last = m.MENUoptions[d];
  if (key == keys::kEnter) {
    if (state(m.opt1[d]) == 0) return true;  // a disabled item cannot be chosen
    m.keycntl = 0;
    for (int i = 0; i < 4; ++i) {
      invert_item(m.opt1[d]);
      dos::delay(10);
    }
    return false;
  }
  if (key == keys::kEscape) {
    m.opt1[d] = -1;
    m.keycntl = 0;
    return false;
  }
  if (key == keys::kSpace) return true;
  if (key != 0) {
    cur = searchitemlist(key, cur, last, t);
    return true;
  }
  switch (input::read_key()) {
    case keys::kUp: {
      int i = cur - 1;
      while (i >= 0 && (state(i) == 0 || state(i) == 2)) --i;
      cur = i >= 0 ? i : last;
      break;
    }
    case keys::kDown: {
      int i = cur + 1;
      while (i <= last && (state(i) == 0 || state(i) == 2)) ++i;
      if (i > last) {
        i = 0;
        while (i <= last && state(i) == 0) ++i;
      }
      if (i <= last) cur = i;
      break;
    }
    case keys::kLeft:
      u = t > 0 ? t - 1 : m.totalmenus - 1;
      break;
    case keys::kRight:
      u = t + 1 < m.totalmenus ? t + 1 : 0;
      break;
    default:
      break;
  }
  return true;
}

// down: the button as last looked at. It is looked at once a pass: a
// release that came between two looks in one pass would be taken as up by
// the second and as held by the first, and the click lost.
void Driver::run_box(bool down) {
  while (down || m.keycntl) {
    if (u >= 0) {
      m.opt2[d] = u;
      u = -1;
      return;
    }
    if (down) {
      input::idle();  // held off the box: following the pointer
      read_pointer();
      if (y < 25 && (x < m.menux[t] || x > m.menux[t + 1])) return;  // onto another title
    }
    bool finished = false;
    while ((m.keycntl || inside_box()) && u < 0) {
      if (!m.keycntl) {
        int i = item_at(y);
        if (y < 25 || (state(i) != 1 && state(i) != 3)) i = -1;
        m.opt2[d] = i;
      }
      show_choice();
      if (!buttondown() && !m.keycntl) break;
      if (m.keycntl) {
        if (!keyboard_step()) {
          finished = true;
          break;
        }
      } else {
        input::idle();  // held in the box: following the pointer
        read_pointer();
      }
    }
    if (finished) return;
    down = buttondown() != 0;
    if (!down && !m.keycntl && y < 20) {
      m.keycntl = 1;  // released on the bar: the menu stays open
      clear_releases();
    }
  }
}

int Driver::run() {
  // mended: a run that opens no menu (the button already up) chooses
  // nothing, whatever an earlier run left here.
  m.opt1[d] = -1;
  bool down = buttondown() != 0;
  read_pointer();
  if (!down) open_after_quick_click();
  while (down || m.keycntl) {
    if (!m.keycntl) {
      y = getmousey();
      if (y > 19) break;
      t = title_at(x);
    } else {
      t = m.opt2[d];
      m.opt2[d] = 0;
      while (buttondown()) input::idle();
      clear_releases();
    }
    if ((t < m.totalmenus && x > 20) || m.keycntl) {
      if (t < 0 || t >= m.totalmenus) t = 0;  // a host's menu index out of range
      const int L = m.menux[t], R = m.menux[t + 1];
      DrawMenuBox(m.pdmenu[t], L - 10, 20);
      reversebox(L - 10, 1, R - 10, 18);
      m.opt1[d] = -1;
      down = buttondown() != 0;
      if (!down && !m.keycntl && getmousey() < 20) {
        m.keycntl = 1;  // a click on a title leaves its menu open
        clear_releases();
      }
      run_box(down);
      RestoreMenuBox();
      reversebox(L - 10, 1, R - 10, 18);
    } else {
      input::idle();  // held on the bar beside the titles
      read_pointer();
    }
    down = buttondown() != 0;
  }
  clear_releases();
  return m.opt1[d] == -1 ? -1 : t + 256 * m.opt1[d];
}

}  // namespace

int MenuDriver() {
  Driver driver;
  const int code = driver.run();
  trace::event("menu", {{"answer", std::to_string(code)}});
  return code;
}
