// The window's keyboard as the BIOS keyboard queue (internal to the window
// backend): key-downs and text events become the bytes a program reads.
#pragma once
#include <SDL.h>

namespace platform::sdl {

// A key-down as BIOS bytes; printable characters come from text events.
void translate_key(const SDL_Keysym& key);

// A text event as ASCII keys, unless the key-down it follows (with the
// modifiers keydown_mod) was taken by translate_key.
void translate_text(const char* utf8, Uint16 keydown_mod);

// The BIOS shift flags of the modifiers.
int bios_shift_flags(SDL_Keymod mod);

}  // namespace platform::sdl
