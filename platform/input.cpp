// The BIOS key queue and the mouse driver state. Backends feed them; the
// programs read them, and every read that is a poll pumps the backend first.
#include "platform/input.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/backend.h"
#include "platform/platform.h"

namespace input {
namespace {

std::deque<int> keys;
int shift = 0;

struct Mouse {
  int x = 320;
  int y = 240;
  int buttons = 0;
  int counter = -1;  // visible while 0
  int unseen = 0;    // buttons pressed since the last read of the buttons
  int held = 0;      // releases waiting until their press has been read
  std::array<int, 3> released{};
  std::array<int, 4> range{0, 0, 639, 479};
  int wheel = 0;
  bool double_click = false;
};
Mouse mouse;

// A release held back for its press to be seen takes effect.
void apply_held() {
  for (int b = 0; b < static_cast<int>(mouse.released.size()); ++b) {
    if (mouse.held & (1 << b)) {
      mouse.buttons &= ~(1 << b);
      ++mouse.released[b];
    }
  }
  mouse.held = 0;
}

void clamp_position() {
  mouse.x = std::clamp(mouse.x, mouse.range[0], mouse.range[2]);
  mouse.y = std::clamp(mouse.y, mouse.range[1], mouse.range[3]);
}

}  // namespace

bool key_waiting() {
  platform::pump();
  return !keys.empty();
}

int read_key() {
  platform::pump();
  while (keys.empty()) {
    if (!platform::started()) {
      // Nothing could ever arrive: say so rather than hang.
      std::fprintf(stderr, "input: read_key with an empty queue before platform::init\n");
      std::abort();
    }
    platform::idle();
  }
  int k = keys.front();
  keys.pop_front();
  return k;
}

void idle() {
  platform::idle();
}

bool key_queued() {
  return !keys.empty();
}

void push_key(int code) {
  keys.push_front(code & 0xFF);
}

void flush_keys() {
  keys.clear();
}

int shift_flags() {
  return shift;
}

int mouse_reset() {
  // As the driver's reset: pointer hidden, centred, full-screen range, no
  // button history.
  mouse = Mouse{};
  return -1;
}

void mouse_show() {
  if (mouse.counter < 0) ++mouse.counter;
}

void mouse_hide() {
  --mouse.counter;
}

bool mouse_visible() {
  return mouse.counter >= 0;
}

void mouse_set_range(int x1, int y1, int x2, int y2) {
  // The driver swaps limits given the wrong way round.
  mouse.range = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  clamp_position();
}

int mouse_buttons() {
  platform::pump();
  int state = mouse.buttons;
  // A press this read reports is seen; a release that came before it was
  // seen happens now, so the next read reports the button up.
  mouse.unseen = 0;
  apply_held();
  return state;
}

int mouse_x() {
  platform::pump();
  return mouse.x;
}

int mouse_y() {
  platform::pump();
  return mouse.y;
}

int mouse_released(int b) {
  platform::pump();
  // Asking for releases sees them, whether or not the press was read.
  mouse.unseen = 0;
  apply_held();
  if (b < 0 || b >= static_cast<int>(mouse.released.size())) return 0;
  int n = mouse.released[b];
  mouse.released[b] = 0;
  return n;
}

int mouse_wheel() {
  const int n = mouse.wheel;
  mouse.wheel = 0;
  return n;
}

bool mouse_double_click() {
  return mouse.double_click;
}

void feed_mouse_wheel(int notches) {
  mouse.wheel += notches;
}

void feed_mouse_clicks(int clicks) {
  mouse.double_click = clicks >= 2;
}

void feed_key(int code) {
  keys.push_back(code & 0xFF);
}

void feed_extended(int scan) {
  keys.push_back(0);
  keys.push_back(scan & 0xFF);
}

void feed_shift_flags(int flags) {
  shift = flags;
}

void feed_mouse_move(int x, int y) {
  mouse.x = x;
  mouse.y = y;
  clamp_position();
}

void feed_mouse_button(int b, bool down) {
  if (b < 0 || b >= static_cast<int>(mouse.released.size())) return;
  int bit = 1 << b;
  bool was_down = (mouse.buttons & bit) != 0;
  if (down) {
    if (mouse.held & bit) {  // the earlier click ends before this one starts
      mouse.held &= ~bit;
      ++mouse.released[b];
    }
    mouse.buttons |= bit;
    mouse.unseen |= bit;
  } else if (was_down && (mouse.unseen & bit)) {
    // A click quicker than the program's polling (a window event pair taken
    // in one pump, or a script's press and release on two polls that read
    // no buttons): the button stays down until the program has seen it.
    mouse.held |= bit;
  } else {
    mouse.buttons &= ~bit;
    if (was_down) ++mouse.released[b];
  }
}

int mouse_range(int which) {
  return (which >= 0 && which < 4) ? mouse.range[which] : 0;
}

int mouse_peek_x() {
  return mouse.x;
}
int mouse_peek_y() {
  return mouse.y;
}

}  // namespace input
