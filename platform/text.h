// Text drawn on the screen in bitmap fonts (codecs/bdf.h).
#pragma once
#include <string>
#include <string_view>

#include "codecs/bdf.h"
#include "platform/library.h"

namespace text {

constexpr int kFaceBold = 0x01;         // drawn twice, one pixel apart; one pixel wider
                                        // unless the font says its bold stays in the cell
constexpr int kFaceTransparent = 0x20;  // background not drawn

// A font compiled into the program, of the alert font's shape, for text
// shown before the game's own fonts are loaded.
const Font& builtin_font();

void set_font(const Font* f);
const Font* font();
void set_color(int fg, int bg);
void set_face(int face);
int face();
// Font, colours and face together, to be put back after interrupting drawing.
struct State {
  const Font* font;
  int fg, bg, face;
};
State state();
void set_state(const State& s);

// Top-left corner at (x, y), in the current font, colours and face. Text is
// always drawn in replace mode, whatever screen::op() says.
void put_string(std::string_view s, int x, int y);
int string_width(std::string_view s);  // in the current font and face
int char_width(unsigned char c);
int char_height();

}  // namespace text
