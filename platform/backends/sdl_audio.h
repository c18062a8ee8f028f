// The speaker through SDL's audio (internal to the window backend): a
// square wave at the frequency asked, the device opened at the first tone
// and closed after a second of silence.
#pragma once
#include <SDL.h>

#include <atomic>
#include <cstdint>

namespace platform::sdl {

class Speaker {
 public:
  Speaker() = default;
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;
  ~Speaker();

  // hz > 0: a tone (the device is opened when enabled and not yet open);
  // 0 or less: silence.
  void sound(int hz, bool enabled);

  // Milliseconds until the open device is due to be closed after a silence
  // (0: now), -1 while it is closed or sounding.
  int close_due_ms() const;
  void close();

 private:
  void open();
  static void fill(void* self_ptr, Uint8* stream, int len);

  SDL_AudioDeviceID device_ = 0;
  std::atomic<int> hz_{0};
  int rate_ = 0;
  int64_t phase_ = 0;
  bool failed_ = false;  // no device: the speaker stays silent
  uint64_t silent_since_ = 0;
};

}  // namespace platform::sdl
