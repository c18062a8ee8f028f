// What a backend provides to the platform (internal: only platform code and
// the two backends include this).
#pragma once
#include <cstdint>
#include <memory>

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;
  // Called on every poll of keyboard or mouse while no key is waiting.
  virtual void poll_input() = 0;
  // Called when the frame changed (at most ~60 per second by the window).
  virtual void present() = 0;
  virtual void set_mode(int mode) = 0;
  virtual uint64_t clock_ms() = 0;
  virtual void delay(int ms) = 0;
  virtual void sound(int hz) = 0;  // 0 = silence
};

std::unique_ptr<Backend> make_script_backend(const char* script_path);
std::unique_ptr<Backend> make_sdl_backend(const char* title);
Backend& backend();

}  // namespace platform
