// Start and stop the machine and pump its backend.
#include "platform/platform.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/signals.h"

namespace platform {
namespace {

Options configured;
std::unique_ptr<Backend> current;
int current_mode = 0;

// What the last present showed.
struct Shown {
  // False makes the next frame count as changed and skips the wait for kFrameMs.
  bool valid = false;
  uint64_t generation = 0;
  int x = 0;
  int y = 0;
  bool pointer = false;
  uint64_t at_ms = 0;
};
Shown shown;

// Least time between two presents, which caps them at about 60 a second.
constexpr uint64_t kFrameMs = 16;

// Set by request_close() and kept until a handler is there to answer it.
bool close_pending = false;
bool in_close_handler = false;
void (*close_handler)() = nullptr;
void (*forced_end_handler)() = nullptr;

// Runs the close handler for a pending request; true when it ran.
bool answer_close_request() {
  if (!close_pending || !close_handler || in_close_handler) return false;
  // Cleared before the call, and the flag below raised, so a handler that itself waits in idle()
  // is not entered a second time.
  close_pending = false;
  in_close_handler = true;
  close_handler();
  in_close_handler = false;
  return true;
}

}  // namespace

void configure(const Options& options) {
  // Options holds program as a bare pointer, so the string must outlive its use by say().
  configured = options;
}

const Options& options() {
  return configured;
}

void say(const char* format, ...) {
  std::fprintf(stderr, "%s: ", configured.program);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
}

void init(const char* window_title) {
  if (current) return;  // opened already, for a box before the program's start-up
  // The window library would turn SIGINT and SIGTERM into a close request;
  // ours end the program instead (platform/signals.h).
  setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
  signals::install();
  const char* script = std::getenv("ZYR_SCRIPT");
  if (script && *script) {
    current = make_script_backend(script);
  } else {
    current = make_sdl_backend(window_title ? window_title : "");
  }
  current_mode = 0;
  shown = Shown{};
  close_pending = false;
}

void set_window_icon(int width, int height, const unsigned char* indices,
                     const unsigned char palette[48]) {
  if (current) current->set_icon(width, height, indices, palette);
}

void shutdown() {
  // Needs the live backend, so it comes before the reset.
  if (current) current->sound(0);
  current.reset();
  current_mode = 0;
}

bool started() {
  return current != nullptr;
}

Backend& backend() {
  if (!current) {
    std::fprintf(stderr, "platform: used before platform::init\n");
    std::abort();
  }
  return *current;
}

void set_mode(int mode) {
  // The mode has to be set after init(), which puts it back to 0.
  current_mode = mode ? 1 : 0;
  if (current) current->set_mode(current_mode);
  shown.valid = false;
}

int mode() {
  return current_mode;
}

namespace {

// What a present now would show; false when that is what is shown.
bool frame_changed(Shown& now) {
  now.valid = true;
  now.generation = screen::generation();
  now.pointer = input::mouse_visible();
  now.x = input::mouse_peek_x();
  now.y = input::mouse_peek_y();
  // The position counts only while the pointer is visible: moving a hidden one causes no present.
  return !(shown.valid && now.generation == shown.generation && now.pointer == shown.pointer &&
           (!now.pointer || (now.x == shown.x && now.y == shown.y)));
}

}  // namespace

void present_if_changed() {
  if (!current || current_mode == 0) return;
  Shown now;
  if (!frame_changed(now)) return;
  now.at_ms = current->clock_ms();
  // Too soon after the last present. Leaving shown untouched keeps the change pending, so a later
  // call still finds it.
  if (shown.valid && now.at_ms - shown.at_ms < kFrameMs) return;
  current->present();
  shown = now;
}

// Milliseconds until a changed frame may be presented, or -1 when there is nothing to present. A
// frame shown 5 ms ago gives 11; one shown 16 ms ago or more gives 0.
int present_due_ms() {
  if (!current || current_mode == 0) return -1;
  Shown now;
  if (!frame_changed(now)) return -1;
  if (!shown.valid) return 0;
  const uint64_t age = current->clock_ms() - shown.at_ms;
  return age >= kFrameMs ? 0 : static_cast<int>(kFrameMs - age);
}

void pump() {
  signals::end_if_asked();
  if (!current) return;
  current->poll_tick();
  // Input is polled only once the program has emptied its key queue; poll_tick() runs either way.
  if (!input::key_queued()) current->poll_input();
  present_if_changed();
}

}  // namespace platform

namespace platform {

void idle() {
  if (!current) return;
  pump();
  // A waiting key goes to the program before a close request is answered, and after either one
  // there is no wait, so the caller's loop gets to look again.
  if (input::key_queued() || answer_close_request()) return;
  current->wait_for_user();
  // A request may have come in during the wait. If a key came too, the request stays pending for a
  // later idle().
  if (!input::key_queued()) answer_close_request();
  present_if_changed();
}

void request_close() {
  if (!in_close_handler) close_pending = true;
}

void set_forced_end_handler(void (*handler)()) {
  forced_end_handler = handler;
}

void run_forced_end_handler() {
  void (*handler)() = forced_end_handler;
  // Forgotten before the call, so a second run, even from inside the handler, does nothing.
  forced_end_handler = nullptr;
  if (handler) handler();
}

void set_close_handler(void (*handler)()) {
  close_handler = handler;
}

std::string home_directory() {
  const char* h = std::getenv("HOME");
  // An unset, empty or relative HOME falls through to the password database, where a user without
  // an entry gives a null pointer.
  if (h && *h == '/') return h;
  const passwd* pw = ::getpwuid(::getuid());
  return pw && pw->pw_dir ? pw->pw_dir : "";
}

}  // namespace platform
