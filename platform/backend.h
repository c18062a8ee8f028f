// What a backend provides to the platform (internal: only platform code and
// the two backends include this).
#pragma once
#include <cstdint>
#include <memory>

#include "codecs/palette.h"

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;
  // Called on every poll of keyboard or mouse, key waiting or not.
  virtual void poll_tick() {}
  // Called on every poll of keyboard or mouse while no key is waiting.
  virtual void poll_input() = 0;
  // Called where the program waits for the user (input::idle) while no key
  // is waiting: the script applies its next command here and nowhere else.
  virtual void wait_for_user() {}
  // Called when the frame changed (at most ~60 per second by the window).
  virtual void present() = 0;
  virtual void set_mode(int mode) = 0;
  virtual uint64_t clock_ms() = 0;
  virtual void delay(int ms) = 0;
  // Seconds since the epoch.
  virtual long long wall_seconds();
  virtual void sound(int hz) = 0;  // 0 = silence
  // The window's icon: width * height colour indices through palette (16
  // colours of 6-bit values). A backend without a window ignores it.
  virtual void set_icon(int, int, const uint8_t*, const uint8_t*) {}
  // Around a replacement of the process by another program (dos::exec):
  // what the next program of the same backend needs to go on where this one
  // stops, and undoing that when the replacement failed.
  virtual void before_exec() {}
  virtual void after_exec_failed() {}
};

std::unique_ptr<Backend> make_script_backend(const char* script_path);
std::unique_ptr<Backend> make_sdl_backend(const char* title);
Backend& backend();
// False before init() and after shutdown(): polls then pump nothing.
bool started();
// Presents when the frame, the palette or the drawn pointer changed since
// the last present and the last present is at least ~1/60 s old.
void present_if_changed();
// Milliseconds until a changed frame may be presented (0: now), -1 when the
// frame shown is current. A backend that sleeps wakes for it.
int present_due_ms();

using palette::dac_to_8bit;  // 6-bit DAC value to an 8-bit channel

}  // namespace platform
