// Key translation for the window: SDL's keys and modifiers as the codes of
// the BIOS keyboard queue.
#include "platform/backends/sdl_keys.h"

#include "platform/input.h"
#include "platform/keys.h"

namespace platform::sdl {
namespace {

// BIOS codes of the function keys F1..F12: plain, Shift, Ctrl, Alt.
int function_key_scan(int index, SDL_Keymod mod) {
  static constexpr int kBase[4] = {keys::kF1, keys::kShiftF1, keys::kCtrlF1, keys::kAltF1};
  static constexpr int kHigh[4][2] = {{keys::kF11, keys::kF12},
                                      {keys::kShiftF11, keys::kShiftF12},
                                      {keys::kCtrlF11, keys::kCtrlF12},
                                      {keys::kAltF11, keys::kCtrlAltF12}};
  int row = (mod & KMOD_ALT) ? 3 : (mod & KMOD_CTRL) ? 2 : (mod & KMOD_SHIFT) ? 1 : 0;
  return index < 10 ? kBase[row] + index : kHigh[row][index - 10];
}

// Up Down Left Right Home End PgUp PgDn Ins Del: plain, Ctrl, Alt.
int navigation_scan(int index, SDL_Keymod mod) {
  static constexpr int kScan[3][10] = {
      {keys::kUp, keys::kDown, keys::kLeft, keys::kRight, keys::kHome, keys::kEnd, keys::kPgUp,
       keys::kPgDn, keys::kIns, keys::kDel},
      {141, 145, 115, 116, 119, 117, keys::kCtrlPgUp, keys::kCtrlPgDn, 146, 147},
      {152, 160, 155, 157, 151, 159, 153, 161, 162, 163},
  };
  int row = (mod & KMOD_ALT) ? 2 : (mod & KMOD_CTRL) ? 1 : 0;
  return kScan[row][index];
}

int navigation_index(SDL_Keycode sym, SDL_Keymod mod) {
  switch (sym) {
    case SDLK_UP:
      return 0;
    case SDLK_DOWN:
      return 1;
    case SDLK_LEFT:
      return 2;
    case SDLK_RIGHT:
      return 3;
    case SDLK_HOME:
      return 4;
    case SDLK_END:
      return 5;
    case SDLK_PAGEUP:
      return 6;
    case SDLK_PAGEDOWN:
      return 7;
    case SDLK_INSERT:
      return 8;
    case SDLK_DELETE:
      return 9;
    default:
      break;
  }
  if (mod & KMOD_NUM) return -1;  // with Num Lock the keypad types digits
  switch (sym) {
    case SDLK_KP_8:
      return 0;
    case SDLK_KP_2:
      return 1;
    case SDLK_KP_4:
      return 2;
    case SDLK_KP_6:
      return 3;
    case SDLK_KP_7:
      return 4;
    case SDLK_KP_1:
      return 5;
    case SDLK_KP_9:
      return 6;
    case SDLK_KP_3:
      return 7;
    case SDLK_KP_0:
      return 8;
    case SDLK_KP_PERIOD:
      return 9;
    default:
      return -1;
  }
}

}  // namespace

int bios_shift_flags(SDL_Keymod mod) {
  int f = 0;
  if (mod & KMOD_RSHIFT) f |= 0x01;
  if (mod & KMOD_LSHIFT) f |= 0x02;
  if (mod & KMOD_CTRL) f |= input::kShiftCtrl;
  if (mod & KMOD_ALT) f |= input::kShiftAlt;
  return f;
}

// A key-down as BIOS bytes; printable characters come from text events.
void translate_key(const SDL_Keysym& key) {
  SDL_Keymod mod = static_cast<SDL_Keymod>(key.mod);
  SDL_Keycode sym = key.sym;
  bool alt = mod & KMOD_ALT, ctrl = mod & KMOD_CTRL, shift = mod & KMOD_SHIFT;
  if (sym >= SDLK_F1 && sym <= SDLK_F12)
    return input::feed_extended(function_key_scan(sym - SDLK_F1, mod));
  if (int nav = navigation_index(sym, mod); nav >= 0)
    return input::feed_extended(navigation_scan(nav, mod));
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return input::feed_key(ctrl ? keys::kCtrlEnter : keys::kEnter);
    case SDLK_ESCAPE:
      return input::feed_key(keys::kEscape);
    case SDLK_BACKSPACE:
      return alt ? input::feed_extended(keys::kAltBackspace)
                 : input::feed_key(ctrl ? keys::kCtrlBackspace : keys::kBackspace);
    case SDLK_TAB:
      if (alt) return input::feed_extended(keys::kAltTab);
      if (ctrl) return input::feed_extended(keys::kCtrlTab);
      return shift ? input::feed_extended(keys::kShiftTab) : input::feed_key(keys::kTab);
    default:
      break;
  }
  if (sym >= SDLK_a && sym <= SDLK_z) {
    if (alt) return input::feed_extended(keys::kLetterScan[sym - SDLK_a]);
    if (ctrl) return input::feed_key(sym - SDLK_a + 1);
    return;
  }
  if (alt) {
    if (sym >= SDLK_1 && sym <= SDLK_9) return input::feed_extended(keys::kAlt1 + (sym - SDLK_1));
    if (sym == SDLK_0) return input::feed_extended(keys::kAlt0);
    if (sym == SDLK_MINUS) return input::feed_extended(keys::kAltMinus);
    if (sym == SDLK_EQUALS) return input::feed_extended(keys::kAltEquals);
  }
}

void translate_text(const char* utf8, Uint16 keydown_mod) {
  // X11 sends a text event after Alt+F or Ctrl+C key-downs too: those keys
  // were taken by translate_key. The modifiers are those of the key-down the
  // text follows, not the present ones, which may already be released.
  if (keydown_mod & (KMOD_ALT | KMOD_CTRL)) return;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p)
    if (*p >= 0x20 && *p < 0x7F) input::feed_key(*p);
}

}  // namespace platform::sdl
