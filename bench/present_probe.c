// Preloaded into a program that draws through SDL2, to time it from outside:
// it notes every frame presented (SDL_RenderPresent, SDL_UpdateWindowSurface)
// and, at each quiet point (no frame for ZYR_PROBE_QUIET_MS while the program
// polls for events), types the next key of ZYR_PROBE_KEYS (SDL key codes,
// comma-separated) or, when none is left, writes what it saw to ZYR_PROBE_OUT
// and ends the process.
//
// With ZYR_PROBE_ON_WAIT set, a key is typed instead as soon as the program
// waits for events (SDL_WaitEventTimeout) after a frame, with no quiet time:
// for instruction counts, which idle polling would blur.
//
// The report: "start NS" (from ZYR_PROBE_T0, CLOCK_MONOTONIC, to the last
// frame before the first quiet point), then per key "key FRAMES NS" (frames
// presented after the key, and the time from the key to the last of them).
#define _GNU_SOURCE
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long long now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

static long long t0, last_frame, key_at;
static int frames, frames_since_key, started, on_wait;
static long long quiet_ns = 100000000LL;
static const char* keys;
static char report[8192];
static size_t report_len;

static void note(const char* fmt, long long a, long long b) {
  if (report_len < sizeof report)
    report_len += snprintf(report + report_len, sizeof report - report_len, fmt, a, b);
}

static void start(void) {
  if (started) return;
  started = 1;
  const char* v = getenv("ZYR_PROBE_T0");
  t0 = v ? atoll(v) : now_ns();
  v = getenv("ZYR_PROBE_QUIET_MS");
  if (v) quiet_ns = atoll(v) * 1000000LL;
  keys = getenv("ZYR_PROBE_KEYS");
  if (keys && !*keys) keys = NULL;
  on_wait = getenv("ZYR_PROBE_ON_WAIT") != NULL;
}

static void finish(void) {
  const char* path = getenv("ZYR_PROBE_OUT");
  FILE* f = path ? fopen(path, "w") : stderr;
  if (f) {
    fwrite(report, 1, report_len, f);
    if (f != stderr) fclose(f);
  }
  _exit(0);
}

static void type_key(SDL_Keycode sym) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
  key_at = now_ns();
  frames_since_key = 0;
}

// Called whenever the program looks for events (waiting: in the event wait).
static void at_poll(int waiting) {
  start();
  if (on_wait) {
    if (!waiting || frames == 0 || (key_at != 0 && frames_since_key == 0)) return;
  } else if (frames == 0 || now_ns() - last_frame < quiet_ns) {
    return;
  }
  if (key_at == 0 && report_len == 0) {
    note("start %lld%.0lld\n", last_frame - t0, 0);
  } else if (key_at != 0) {
    note("key %lld %lld\n", frames_since_key, frames_since_key ? last_frame - key_at : 0);
    key_at = 0;
  }
  if (!keys) finish();
  type_key((SDL_Keycode)strtol(keys, NULL, 10));
  keys = strchr(keys, ',');
  if (keys) ++keys;
  last_frame = now_ns();  // the next quiet point is measured from the key
}

#define REAL(name)                      \
  static __typeof__(&name) real_##name; \
  if (!real_##name) real_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

void SDL_RenderPresent(SDL_Renderer* r) {
  REAL(SDL_RenderPresent);
  start();
  real_SDL_RenderPresent(r);
  last_frame = now_ns();
  ++frames;
  ++frames_since_key;
}

// The software renderer's frames may go straight to the window's surface.
int SDL_UpdateWindowSurface(SDL_Window* w) {
  REAL(SDL_UpdateWindowSurface);
  start();
  int rc = real_SDL_UpdateWindowSurface(w);
  last_frame = now_ns();
  ++frames;
  ++frames_since_key;
  return rc;
}

int SDL_PollEvent(SDL_Event* e) {
  REAL(SDL_PollEvent);
  at_poll(0);
  return real_SDL_PollEvent(e);
}

int SDL_WaitEventTimeout(SDL_Event* e, int ms) {
  REAL(SDL_WaitEventTimeout);
  at_poll(1);
  return real_SDL_WaitEventTimeout(e, ms > 5 ? 5 : ms);
}

// A sleep is a wait too (the bare program's idle loop sleeps).
void SDL_Delay(Uint32 ms) {
  REAL(SDL_Delay);
  at_poll(1);
  real_SDL_Delay(ms);
}
