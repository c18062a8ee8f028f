// The speaker: a square wave through SDL's audio. A program that never
// beeps never touches the sound device, and an open device's thread does
// not wake the machine while the program is idle.
#include "platform/backends/sdl_audio.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace platform::sdl {
namespace {

constexpr int kSampleRate = 48000;
constexpr uint64_t kCloseAfterMs = 1000;

void quiet_sound_library(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

Speaker::~Speaker() {
  if (device_) SDL_CloseAudioDevice(device_);
}

void Speaker::sound(int hz, bool enabled) {
  if (hz > 0 && !device_ && !failed_ && enabled) open();
  if (hz <= 0 && hz_.load() > 0) silent_since_ = SDL_GetTicks64();
  hz_.store(hz);
}

int Speaker::close_due_ms() const {
  if (!device_ || hz_.load() != 0) return -1;
  const uint64_t quiet = SDL_GetTicks64() - silent_since_;
  return quiet >= kCloseAfterMs ? 0 : static_cast<int>(kCloseAfterMs - quiet);
}

// The audio subsystem goes with the device: SDL's sound library keeps a
// thread that looks for new devices ten times a second while it is up.
void Speaker::close() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// No sound device is no reason to stop: the speaker is then silent. Nor is
// it worth a word on the terminal: the sound library's own error lines are
// silenced.
void Speaker::open() {
  failed_ = true;  // until the device is open
  snd_lib_error_set_handler(&quiet_sound_library);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &Speaker::fill;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_) {
    failed_ = false;
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
  } else {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void Speaker::fill(void* self_ptr, Uint8* stream, int len) {
  auto* self = static_cast<Speaker*>(self_ptr);
  auto* out = reinterpret_cast<int16_t*>(stream);
  int n = len / 2;
  int hz = self->hz_.load();
  if (hz <= 0 || hz * 2 > self->rate_) {
    std::fill(out, out + n, int16_t{0});
    return;
  }
  // Phase in units of 1/(2 * rate) of a second, so a half period is rate/hz.
  for (int i = 0; i < n; ++i) {
    self->phase_ =
        (self->phase_ + 2 * static_cast<int64_t>(hz)) % (2 * static_cast<int64_t>(self->rate_));
    out[i] = self->phase_ < self->rate_ ? 3000 : -3000;
  }
}

}  // namespace platform::sdl
