// The 640x480 16-colour display: a framebuffer of colour indices, the palette
// and the drawing state, with the primitives the programs draw with.
// All drawing goes to the screen; rectangles are inclusive corner pairs and
// everything is clipped to the screen.
#pragma once
#include <cstdint>

namespace screen {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kPaletteBytes = 48;  // 16 colours x (r, g, b), each 0..63 (VGA DAC)

enum class Op { Replace = 0, Xor = 3 };
enum class RectMode { Outline = 1, Filled = 2 };
constexpr int kFillSolid = 0;
constexpr int kFillHalftone = 10;  // 50 % checkerboard: pixel drawn where (x + y) is even

// The framebuffer, kWidth * kHeight indices 0..15, row-major.
uint8_t* pixels();
// Bumped on every change of pixels or palette; backends present when it moves.
uint64_t generation();
void touch();  // call after writing pixels() directly

// The standard 16-colour PC palette (0 black, 1 blue, ... 15 white), 6-bit values.
const uint8_t* standard_palette();
void set_palette(const uint8_t pal[kPaletteBytes]);
void get_palette(uint8_t pal[kPaletteBytes]);

void clear(int colour = 0);

// Drawing state.
void set_color(int colour);  // line colour
void set_op(Op op);
Op op();
// 0xFFFF,1 solid; 0xCCCC,2 dashed. The pattern is read from bit 15 down, one
// bit per pixel along the path, and runs on across the sides of an outline and
// the segments of a polyline; pixels of a 0 bit are left alone. A wider line
// is thickened across its major axis (below a flat line, right of a steep
// one); a rectangle outline is thickened inwards. Width is clamped to 1..16.
void set_line_style(uint16_t pattern, int width);
// kFillSolid or kFillHalftone; a non-transparent half-tone paints its other
// pixels in colour 0.
void set_fill_style(int pattern, int colour, bool transparent);

// Primitives. rect(..., Filled) uses the fill style, Outline the line style.
// Each writes every pixel it covers once, so an XOR primitive drawn twice
// restores the screen, and bumps generation() once when it changed a pixel.
void rect(int x1, int y1, int x2, int y2, RectMode mode);
void line(int x1, int y1, int x2, int y2);
// points: n (x, y) pairs. Filled: the polygon in the fill style (even-odd).
// Not filled: an open polyline through the points in the line style.
// A filled polygon covers its edges and vertices as well as its inside.
void poly(int n, const int* points, bool filled);

int get_pixel(int x, int y);          // -1 outside
void put_pixel(int x, int y, int c);  // honours the operation, clipped

// The whole drawing state (colour, operation, line and fill styles), to be
// put back after drawing that interrupts other drawing.
struct DrawState {
  int colour, line_width, fill_pattern, fill_colour;
  Op op;
  uint16_t line_pattern;
  bool fill_transparent;
};
DrawState draw_state();
void set_draw_state(const DrawState& s);

}  // namespace screen
