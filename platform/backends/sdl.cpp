// The window: the 640x480 frame at an integer scale, the events (keys
// translated to the BIOS codes in sdl_keys), the pointer drawn by us while
// the driver says it is visible; the speaker is sdl_audio's, the X11 side
// sdl_x11's.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/backends/sdl_audio.h"
#include "platform/backends/sdl_keys.h"
#include "platform/backends/sdl_shot.h"
#include "platform/backends/sdl_x11.h"
#include "platform/frame_convert.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/trace.h"

namespace platform {
namespace {

constexpr uint64_t kTitleShownMs = 3000;  // a screenshot's name in the title

// Our pointer: X outline (black), o inside (white), blank transparent.
constexpr const char* kArrow[] = {
    "X          ", "XX         ", "XoX        ", "XooX       ", "XoooX      ", "XooooX     ",
    "XoooooX    ", "XooooooX   ", "XoooooooX  ", "XooooooooX ", "XoooooXXXXX", "XooXooX    ",
    "XoX XooX   ", "XX  XooX   ", "X    XooX  ", "     XooX  ", "      XX   ",
};

int clamp_x(int x) {
  return std::clamp(x, 0, screen::kWidth - 1);
}
int clamp_y(int y) {
  return std::clamp(y, 0, screen::kHeight - 1);
}

// Nothing is left to show or ask: the program ends as after a normal
// exit. Called from the event pump, where no write is under way; nothing
// of the backend (gone with shutdown) is touched after it.
[[noreturn]] void end_for_gone_window() {
  trace::event("window-gone");
  run_forced_end_handler();
  shutdown();
  std::exit(0);
}

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(const char* title) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A double-click is two presses on the same spot (a list row is 14
    // frame pixels high).
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "4");
    // Ours before SDL opens the display: SDL passes errors on to the
    // handler it found and puts that one back before it closes its
    // connections, where the errors of the last requests come.
    sdl::install_x_error_handler();
    open_video();
    const int scale = window_scale(options().scale);
    title_ = title;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               screen::kWidth * scale, screen::kHeight * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window_) fail(SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) fail(SDL_GetError());
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    fit_picture();
    if (!software_) make_texture();
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    sdl::watch_for_destruction(window_);
    start_ = SDL_GetTicks64();
  }

  ~SdlBackend() override {
    speaker_.close();
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
    sdl::restore_x_error_handler();
  }

  // Events are taken on every poll, key waiting or not, so that a loop that
  // watches only the mouse (a drag) still sees the button come up.
  void poll_tick() override { drain_events(); }

  void poll_input() override {}

  // The program waits for the user: sleep in the event wait until an event,
  // the next whole second of the wall clock (the boxes' reminder and
  // deadline count in seconds), a frame that is due, or the moment the
  // sound device is closed after a silence.
  void wait_for_user() override {
    // Events came in since the last wait, maybe taken by the poll before
    // (a key check that fed a press and its release together): the program
    // looks at them first, in the pass after this one.
    if (unseen_events_) {
      unseen_events_ = false;
      return;
    }
    if (SDL_GetMouseState(nullptr, nullptr) != 0) {
      // While a button is held, the loops that repeat (a scroll arrow held
      // down) keep their pace.
      SDL_Delay(1);
      return;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    int ms = 1001 - static_cast<int>(now.tv_nsec / 1000000);
    if (int due = present_due_ms(); due >= 0) ms = std::min(ms, std::max(due, 1));
    if (title_until_ > 0) {
      const uint64_t now_ms = SDL_GetTicks64();
      ms = std::min(ms, now_ms >= title_until_ ? 1 : static_cast<int>(title_until_ - now_ms));
    }
    if (int close = speaker_.close_due_ms(); close >= 0) {
      if (close == 0) return speaker_.close();
      ms = std::min(ms, close);
    }
    SDL_WaitEventTimeout(nullptr, ms);
  }

  void present() override {
    // The software renderer shows the window's surface: a frame of its size
    // and format goes straight into it, as the renderer would copy it there
    // from the texture.
    if (software_) {
      SDL_Surface* surface = SDL_GetWindowSurface(window_);
      if (surface && surface->w == screen::kWidth && surface->h == screen::kHeight &&
          surface->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(surface)) {
        draw_frame(static_cast<uint8_t*>(surface->pixels), surface->pitch);
        SDL_UpdateWindowSurface(window_);
        return;
      }
      if (!texture_) make_texture();
    }
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &out, &pitch) != 0) return;
    draw_frame(static_cast<uint8_t*>(out), pitch);
    SDL_UnlockTexture(texture_);
    // The frame at a whole scale that fills the output leaves nothing to
    // clear around it.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (!(w > 0 && w % screen::kWidth == 0 && h % screen::kHeight == 0 &&
          w / screen::kWidth == h / screen::kHeight)) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  void set_mode(int mode) override {
    if (mode) {
      SDL_ShowWindow(window_);
      SDL_RaiseWindow(window_);
      // --fullscreen: once the window is shown, so that a window manager
      // has taken it.
      if (options().fullscreen && !shown_once_) toggle_fullscreen();
      shown_once_ = true;
    } else {
      SDL_HideWindow(window_);
    }
  }

  uint64_t clock_ms() override { return SDL_GetTicks64() - start_; }

  // Sleeps in the event wait too, waking for events and for a frame that is
  // due, so that what the program drew before the delay is on the screen.
  void delay(int ms) override {
    const uint64_t end = SDL_GetTicks64() + static_cast<uint64_t>(ms);
    for (;;) {
      drain_events();
      present_if_changed();
      const uint64_t now = SDL_GetTicks64();
      if (now >= end) break;
      int left = static_cast<int>(end - now);
      if (int due = present_due_ms(); due >= 0) left = std::min(left, std::max(due, 1));
      // Keyboard events stay queued while a key waits to be read: the event
      // wait would return at once.
      if (input::key_queued())
        SDL_Delay(static_cast<Uint32>(std::min(left, 50)));
      else
        SDL_WaitEventTimeout(nullptr, left);
    }
  }

  void set_icon(int width, int height, const uint8_t* indices, const uint8_t* palette) override {
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    for (int y = 0; y < height; ++y) {
      auto* row =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch);
      for (int x = 0; x < width; ++x) {
        const uint8_t* c = palette + 3 * (indices[y * width + x] & 15);
        row[x] = 0xFF000000u | uint32_t(dac_to_8bit(c[0] & 63)) << 16 |
                 uint32_t(dac_to_8bit(c[1] & 63)) << 8 | dac_to_8bit(c[2] & 63);
      }
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }

  void sound(int hz) override { speaker_.sound(hz, options().sound); }

 private:
  [[noreturn]] static void fail(const std::string& reason) {
    say("cannot open a window: %s", reason.c_str());
    say("set DISPLAY to a running X display, or run headless with ZYR_SCRIPT=FILE");
    std::exit(1);
  }

  // The scale asked for (0: none), as large as fits the usable screen
  // with room for a title bar; a larger one is cut down, and said.
  static int window_scale(int asked) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return asked > 0 ? asked : 1;
    const int fits =
        std::max(1, std::min(usable.w / screen::kWidth, (usable.h - 32) / screen::kHeight));
    if (asked <= 0) return fits;
    if (asked <= fits) return asked;
    say("scale %d does not fit the screen (%dx%d usable): the window opens at scale %d", asked,
        usable.w, usable.h, fits);
    return fits;
  }

  // Left to itself SDL falls back to an off-screen driver when no display
  // answers, and the program would wait for a user who cannot see it. A
  // driver the user names in SDL_VIDEODRIVER is taken as asked.
  static void open_video() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail(SDL_GetError());
      return;
    }
    std::string reason = "no display: DISPLAY is not set";
    struct {
      const char* driver;
      const char* variable;
    } tries[] = {{"x11", "DISPLAY"}, {"wayland", "WAYLAND_DISPLAY"}};
    for (const auto& t : tries) {
      const char* where = std::getenv(t.variable);
      if (!where || !*where) continue;
      SDL_SetHint(SDL_HINT_VIDEODRIVER, t.driver);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
      reason = std::string(SDL_GetError()) + " (" + t.variable + "=" + where + ")";
    }
    fail(reason);
  }

  // Takes the pending events; true when there was one. While a key waits to
  // be read, keyboard events stay queued, so that the shift flags the
  // program reads with that key are those of its key-down (X11 may deliver
  // Alt down, F, Alt up in one go); the mouse and the window go on.
  bool drain_events() {
    bool any = false;
    SDL_Event e;
    if (input::key_queued()) {
      SDL_PumpEvents();
      while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_KEYDOWN - 1) > 0 ||
             SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_LASTEVENT) > 0) {
        any = true;
        handle(e);
      }
    } else {
      // A press stops the drain too: the program looks at it before a key
      // that came after it (a click on a menu title, then Esc).
      while (SDL_PollEvent(&e)) {
        any = true;
        handle(e);
        if (input::key_queued() || e.type == SDL_MOUSEBUTTONDOWN) break;
      }
    }
    if (sdl::window_gone()) end_for_gone_window();
    if (any) unseen_events_ = true;
    if (title_until_ > 0 && SDL_GetTicks64() >= title_until_) {
      SDL_SetWindowTitle(window_, title_.c_str());
      title_until_ = 0;
    }
    return any;
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_KEYDOWN:
        keydown_mod_ = e.key.keysym.mod;
        input::feed_shift_flags(sdl::bios_shift_flags(static_cast<SDL_Keymod>(e.key.keysym.mod)));
        if ((e.key.keysym.mod & KMOD_ALT) &&
            (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
          if (!e.key.repeat) toggle_fullscreen();
          break;
        }
        if (e.key.keysym.sym == SDLK_PRINTSCREEN) {
          if (!e.key.repeat) take_screenshot();
          break;
        }
        sdl::translate_key(e.key.keysym);
        break;
      case SDL_KEYUP:
        input::feed_shift_flags(sdl::bios_shift_flags(static_cast<SDL_Keymod>(e.key.keysym.mod)));
        break;
      case SDL_TEXTINPUT:
        sdl::translate_text(e.text.text, keydown_mod_);
        break;
      case SDL_MOUSEMOTION:
        input::feed_mouse_move(clamp_x(e.motion.x), clamp_y(e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                : e.button.button == SDL_BUTTON_RIGHT  ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
        input::feed_mouse_move(clamp_x(e.button.x), clamp_y(e.button.y));
        if (b == 0 && e.type == SDL_MOUSEBUTTONDOWN) input::feed_mouse_clicks(e.button.clicks);
        if (b >= 0) input::feed_mouse_button(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL:
        input::feed_mouse_wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y
                                                                            : e.wheel.y);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) fit_picture();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          present();
        break;
      case SDL_QUIT:
        // The window's close button: the program asks its exit question
        // wherever it next waits for the user.
        platform::request_close();
        break;
      default:
        break;
    }
  }

  // Print Screen (a key the programs never read): the frame as a PNG in
  // the pictures folder, its name in the window's title for a few seconds.
  void take_screenshot() {
    std::string error;
    const std::string name = sdl::write_screenshot(options().program, error);
    std::string shown;
    if (name.empty()) {
      say("screenshot not written: %s", error.c_str());
      trace::event("screenshot-failed", {{"reason", error}});
      shown = title_ + " - screenshot not written: " + error;
    } else {
      trace::event("screenshot", {{"file", name}});
      shown = title_ + " - " + name + " saved";
    }
    SDL_SetWindowTitle(window_, shown.c_str());
    title_until_ = SDL_GetTicks64() + kTitleShownMs;
  }

  // Full screen: the window manager's, when there is one. Without one SDL
  // takes the screen's size for a window that keeps its own, and draws the
  // picture (and maps the pointer) for a window that is not there; the
  // window itself is then moved over the whole screen. Back from full
  // screen the window takes its own size and place again.
  void toggle_fullscreen() {
    if (!fullscreen_) {
      SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
      if (sdl::window_manager_present(window_)) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      } else {
        SDL_Rect screen_area;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen_area) ==
            0) {
          SDL_SetWindowPosition(window_, screen_area.x, screen_area.y);
          SDL_SetWindowSize(window_, screen_area.w, screen_area.h);
        }
      }
    } else {
      if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)
        SDL_SetWindowFullscreen(window_, 0);
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    fullscreen_ = !fullscreen_;
    fit_picture();
    present();
  }

  // Whole multiples of the frame while the window holds 640x480 or more;
  // a smaller window gets the picture scaled down to fit, aspect kept,
  // rather than cropped.
  void fit_picture() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_RenderSetIntegerScale(renderer_,
                              w >= screen::kWidth && h >= screen::kHeight ? SDL_TRUE : SDL_FALSE);
    SDL_RenderSetLogicalSize(renderer_, screen::kWidth, screen::kHeight);
  }

  void make_texture() {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 screen::kWidth, screen::kHeight);
    if (!texture_) fail(SDL_GetError());
  }

  // The frame in the screen's colours, and the pointer over it, into rows
  // `pitch` bytes apart.
  static void draw_frame(uint8_t* out, int pitch) {
    uint8_t pal[screen::kPaletteBytes];
    screen::get_palette(pal);
    frame::Table argb;
    for (int i = 0; i < 16; ++i)
      argb[i] = 0xFF000000u | uint32_t(dac_to_8bit(pal[3 * i] & 63)) << 16 |
                uint32_t(dac_to_8bit(pal[3 * i + 1] & 63)) << 8 | dac_to_8bit(pal[3 * i + 2] & 63);
    const uint8_t* px = screen::pixels();
    if (pitch == screen::kWidth * 4) {
      frame::convert(px, reinterpret_cast<uint32_t*>(out), screen::kWidth * screen::kHeight, argb);
    } else {
      for (int y = 0; y < screen::kHeight; ++y)
        frame::convert(px + y * screen::kWidth, reinterpret_cast<uint32_t*>(out + y * pitch),
                       screen::kWidth, argb);
    }
    if (input::mouse_visible()) draw_pointer(out, pitch);
  }

  static void draw_pointer(uint8_t* out, int pitch) {
    int px = input::mouse_peek_x(), py = input::mouse_peek_y();
    int row = 0;
    for (const char* line : kArrow) {
      int y = py + row++;
      if (y >= screen::kHeight) break;
      auto* dst = reinterpret_cast<uint32_t*>(out + y * pitch);
      for (int col = 0; line[col]; ++col) {
        int x = px + col;
        if (x >= screen::kWidth) break;
        if (line[col] == 'X')
          dst[x] = 0xFF000000u;
        else if (line[col] == 'o')
          dst[x] = 0xFFFFFFFFu;
      }
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // made when first needed with the software renderer
  bool software_ = false;           // the renderer is SDL's software one
  sdl::Speaker speaker_;
  std::string title_;
  uint64_t title_until_ = 0;  // when the title is the window's own again (0: it is)
  uint64_t start_ = 0;
  Uint16 keydown_mod_ = 0;  // modifiers of the last key-down, for its text event
  SDL_Rect windowed_{};     // the window's place and size before full screen
  bool fullscreen_ = false;
  bool shown_once_ = false;
  bool unseen_events_ = false;  // taken by a poll since the last wait
};

}  // namespace

std::unique_ptr<Backend> make_sdl_backend(const char* title) {
  return std::make_unique<SdlBackend>(title);
}

}  // namespace platform
