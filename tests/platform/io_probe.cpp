// A small program on the platform layer, run by the tests:
//   io_probe echo            draws a test picture, then writes every key and
//                            left click it gets to the trace; 'h' hides the
//                            pointer, 's' shows it again, 'q' ends it
//   io_probe exec PROG ARG.. replaces itself by PROG of the working directory
//   io_probe beep HZ MS      sounds the speaker for MS milliseconds
//   io_probe spin            polls the mouse for ever without waiting for
//                            the user (an input loop without input::idle)
//   io_probe due             changes the frame just after a present, a
//                            tenth of a second past a whole second, and
//                            prints how many ms one wait for the user took
//                            until the changed frame was shown
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/trace.h"

namespace {

// Blue left half, white right half, a yellow 10x10 block at (100, 50),
// drawn in two parts with a poll of the keyboard between them, as the
// programs' screens often are.
int colour_at(int x, int y) {
  if (x >= 100 && x < 110 && y >= 50 && y < 60) return 14;
  return x < 320 ? 1 : 15;
}

void draw_test_picture() {
  uint8_t* px = screen::pixels();
  for (int half = 0; half < 2; ++half) {
    for (int y = 0; y < screen::kHeight; ++y)
      for (int x = half * 320; x < half * 320 + 320; ++x)
        px[y * screen::kWidth + x] = colour_at(x, y);
    screen::touch();
    if (half == 0) input::key_waiting();
  }
}

int echo() {
  draw_test_picture();
  input::mouse_reset();
  input::mouse_show();
  trace::event("probe-ready");
  for (;;) {
    input::idle();
    if (input::key_waiting()) {
      int k = input::read_key();
      std::string code = std::to_string(k);
      if (k == 0) code += " " + std::to_string(input::read_key());
      trace::event("probe-key", {{"code", code},
                                 {"shift", std::to_string(input::shift_flags())},
                                 {"ms", std::to_string(dos::clock_ms())}});
      if (k == 'h') input::mouse_hide();
      if (k == 's') input::mouse_show();
      if (k == 'q') return 0;
    }
    if (input::mouse_released(0) > 0)
      trace::event("probe-click", {{"x", std::to_string(input::mouse_x())},
                                   {"y", std::to_string(input::mouse_y())}});
  }
}

// A frame changed right after a present is due a frame's time later: the
// wait for the user must wake for it, not sleep on to the next second.
int frame_due() {
  draw_test_picture();
  while (platform::present_due_ms() >= 0) input::idle();
  timespec now{};
  do {
    clock_gettime(CLOCK_REALTIME, &now);
  } while (now.tv_nsec / 1000000 < 100 || now.tv_nsec / 1000000 > 150);
  screen::pixels()[0] ^= 1;
  screen::touch();
  platform::present_if_changed();  // shown now: the next change must wait a frame
  screen::pixels()[0] ^= 1;
  screen::touch();
  const auto start = std::chrono::steady_clock::now();
  input::idle();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  std::printf("%lld %s\n", static_cast<long long>(ms),
              platform::present_due_ms() < 0 ? "shown" : "not-shown");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  platform::init("io probe window");
  platform::set_mode(1);
  if (mode == "echo") return echo();
  if (mode == "due") return frame_due();
  if (mode == "spin")
    for (;;) input::mouse_buttons();
  if (mode == "beep" && argc == 4) {
    dos::sound(std::atoi(argv[2]));
    dos::delay(std::atoi(argv[3]));
    dos::nosound();
    dos::delay(200);  // a stretch of silence after the tone
    platform::shutdown();
    return 0;
  }
  if (mode == "exec" && argc > 2) {
    std::vector<std::string> args(argv + 3, argv + argc);
    dos::exec(argv[2], args);
    return 1;
  }
  std::fprintf(stderr, "usage: io_probe echo | exec PROGRAM [ARGS...] | beep HZ MS\n");
  return 2;
}
