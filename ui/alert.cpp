// The modal alert and the pieces it runs on: the pressed-button follower and
// the dashed focus rectangle.
#include "ui/alert.h"

#include <string>

#include "platform/dos.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "ui/host.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/message_dump.h"
#include "ui/mouse.h"

namespace {

void focus(int n) {
  const int k = _currentmessage;
  dashbox(_msg->bx1[k][n] + 4, _msg->by1[k][n] + 4, _msg->bx2[k][n] - 5, _msg->by2[k][n] - 4);
}

void invert(int x1, int y1, int x2, int y2) {
  screen::rect(x1, y1, x2, y2, screen::RectMode::Filled);
}

// Waits for a key, or a click that chooses a button (then Enter is pushed
// back and n becomes that button). The reminder beeps every so often (it is
// the alert's, so a key does not put it off); the deadline, when set, pushes
// Enter back.
void wait_for_choice(int& n, long long& reminder, long long deadline) {
  const int k = _currentmessage;
  while (!input::key_waiting()) {
    input::idle();
    const long long now = dos::wall_seconds();
    if (deadline && now > deadline) {
      beep(20);
      input::push_key(keys::kEnter);
      return;
    }
    if (now > reminder) {
      beep(20);
      reminder = now + 10;
    }
    if (!buttondown()) continue;
    const int mx = getmousex(), my = getmousey();
    bool chosen = false;
    int hit = -1;
    for (int i = 0; i < _msg->bcount[k] && hit < 0; ++i)
      if (mx >= _msg->bx1[k][i] && mx <= _msg->bx2[k][i] && my >= _msg->by1[k][i] &&
          my <= _msg->by2[k][i])
        hit = i;
    if (hit >= 0) {
      focus(n);
      if (_blinkbutton(hit)) {
        input::push_key(keys::kEnter);
        n = hit;
        chosen = true;
      }
      focus(n);
    } else if (noisy) {
      beep(50);
    }
    while (buttondown()) input::idle();
    buttonreleased(0);
    buttonreleased(1);
    if (chosen) return;
  }
}

}  // namespace

int run_alert(const char* kind, int x, int y, const char* const* lines, const char* title,
              const char* buttons) {
  const int saved_mw[4] = {mw[0], mw[1], mw[2], mw[3]};
  // mended: with seven boxes open no box appears, so there is nothing to
  // answer; the first button stands and no other box is closed.
  if (!open_box(kind, x, y, lines, title, buttons)) {
    close_box("0");
    _msg_TIMER = 0;
    return 0;
  }
  const int k = _currentmessage;
  setmouserange(_msg->MSGx1[k], _msg->MSGy1[k], _msg->MSGx2[k] - 5, _msg->MSGy2[k] - 5);
  input::flush_keys();
  long long reminder = dos::wall_seconds() + 30;
  const long long deadline = _msg_TIMER ? dos::wall_seconds() + _msg_TIMER : 0;
  const int last = _msg->bcount[k] - 1;

  int n = 0;
  for (bool done = false; !done;) {
    focus(n);
    if (mousepresent) wait_for_choice(n, reminder, deadline);
    // The whole key is read before the focus goes, so that the box is never
    // shown half-drawn between its two bytes.
    const int key = input::read_key();
    const int scan = key == 0 ? input::read_key() : -1;
    focus(n);
    if (key == keys::kEnter || key == keys::kSpace) break;
    if (key == keys::kTab) {
      ++n;
    } else if (key == 0) {
      switch (scan) {
        case keys::kRight:
          ++n;
          break;
        case keys::kShiftTab:
        case keys::kLeft:
          --n;
          break;
        case keys::kUp:
          n -= binc;
          break;
        case keys::kDown:
          n += binc;
          break;
        case keys::kHome:
          n = 0;
          break;
        case keys::kEnd:
          n = last;
          break;
        case keys::kCtrlAltF12:
          if (host_profile.message_dump &&
              (input::shift_flags() & (input::kShiftCtrl | input::kShiftAlt)) ==
                  (input::kShiftCtrl | input::kShiftAlt)) {
            message_dump(x, y, lines, title, buttons);
            break;
          }
          [[fallthrough]];
        default:
          if (noisy) beep(25);
      }
    }
    if (n < 0) n = last;
    if (n > last) n = 0;
  }

  close_box(std::to_string(n));
  setmouserange(saved_mw[0], saved_mw[1], saved_mw[2], saved_mw[3]);
  _msg_TIMER = 0;
  return n;
}

int alert(int x, int y, const char* const* lines, const char* title, const char* buttons) {
  return run_alert("alert", x, y, lines, title, buttons);
}

int blinkbutton(int x1, int y1, int x2, int y2) {
  hidemouse();
  screen::set_op(screen::Op::Xor);
  screen::set_fill_style(screen::kFillSolid, 15, false);
  invert(x1, y1, x2, y2);
  bool inside = true;
  while (buttondown()) {
    input::idle();
    const int mx = getmousex(), my = getmousey();
    if (inside && (mx < x1 || mx > x2 || my < y1 || my > y2)) {
      invert(x1, y1, x2, y2);
      inside = false;
    } else if (!inside && mx > x1 && mx < x2 && my > y1 && my < y2) {
      invert(x1, y1, x2, y2);
      inside = true;
    }
  }
  if (inside) invert(x1, y1, x2, y2);
  screen::set_op(screen::Op::Replace);
  showmouse();
  return inside ? 1 : 0;
}

int _blinkbutton(int n) {
  const int k = _currentmessage;
  if (!_msg || n < 0 || n >= _msg->bcount[k]) return 0;
  return blinkbutton(_msg->bx1[k][n], _msg->by1[k][n], _msg->bx2[k][n], _msg->by2[k][n]);
}

void dashbox(int x1, int y1, int x2, int y2) {
  screen::set_line_style(0xCCCC, 2);
  screen::set_op(screen::Op::Xor);
  screen::set_color(15);
  hidemouse();
  screen::rect(x1 - 1, y1 - 1, x2 + 1, y2 + 1, screen::RectMode::Outline);
  showmouse();
  screen::set_line_style(0xFFFF, 1);
  screen::set_op(screen::Op::Replace);
}
