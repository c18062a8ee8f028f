// Clock, delay and speaker: the backend's (virtual under a script).
#include <ctime>

#include "platform/backend.h"
#include "platform/dos.h"

namespace platform {
// Passes clock, delay and sound calls to the backend once the platform has started; before that
// the clock reads 0, delay and sound do nothing, and wall time comes from the system.
long long Backend::wall_seconds() {
  return static_cast<long long>(std::time(nullptr));
}
}  // namespace platform

namespace dos {

uint64_t clock_ms() {
  return platform::started() ? platform::backend().clock_ms() : 0;
}

void delay(int ms) {
  if (platform::started() && ms > 0) platform::backend().delay(ms);
}

long long wall_seconds() {
  return platform::started() ? platform::backend().wall_seconds()
                             : static_cast<long long>(std::time(nullptr));
}

// Negative pitches become 0, the value nosound sends.
void sound(int hz) {
  if (platform::started()) platform::backend().sound(hz < 0 ? 0 : hz);
}

void nosound() {
  sound(0);
}

}  // namespace dos
