// PCX pictures: 16-colour 4-plane (read and write), 16-colour 4-bit single
// plane (read), 8-bit with a VGA palette and 24-bit (read, mapped to the
// nearest of the 16 display colours). Bytes in, indices and palette out:
// nothing here draws.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pcx {

// Pictures larger than this either way are refused as damaged.
constexpr int kMaxSide = 4096;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> px;  // indices 0..15
  // 6-bit values. For 16-colour pictures the palette px indexes; for 8-bit
  // pictures the first 16 colours of the file's VGA palette, for 24-bit ones
  // the display palette (px then indexes the display palette the colours
  // were mapped to).
  uint8_t palette[48] = {};
};

// 0 on success, negative on a truncated or inconsistent file. 8- and 24-bit
// pictures are mapped to display_palette (6-bit values).
int decode(const uint8_t* data, size_t size, const uint8_t display_palette[48], Image& out);
// decode() straight into rows of `width` bytes (`height` of them), without
// a picture of its own: the top left part of the picture that fits is
// written, the rest of px left as it was; 0, or decode()'s negative result
// (px then partly written).
int decode_into(const uint8_t* data, size_t size, const uint8_t display_palette[48], uint8_t* px,
                int width, int height);
// What decode() refuses before it decodes a pixel: 0 when the header is one
// it takes and the data could fill the picture it describes, else decode()'s
// negative result. A picture decoded later is checked this far now.
int check(const uint8_t* data, size_t size);
// The picture's own palette (as Image::palette), read from the header (or,
// for 8-bit pictures, the end) without decoding the picture: 0, or negative
// as decode() for a damaged header.
int palette_of(const uint8_t* data, size_t size, const uint8_t display_palette[48],
               uint8_t pal[48]);
// A 16-colour 4-plane RLE file; empty when img is not a picture (size out of
// range or px not width * height).
std::vector<uint8_t> encode(const Image& img);

// The ways a row of four bit planes becomes indices: the fastest one this
// processor has (the default), the plain loop, and the 128- and 256-pixel
// vector forms; all give the same pixels. For the tests and the bench.
enum class Planes { kFastest, kPlain, kSse2, kAvx2 };
// Decoding uses `way` from now on: false, nothing changed, where this
// processor (or build) lacks it.
bool use_planes(Planes way);

// The display colour (index into pal6, 16 colours of 6-bit values) nearest to
// an 8-bit colour; an exact match at index `same` (when 0..15) wins a tie.
int nearest_colour(uint8_t r, uint8_t g, uint8_t b, const uint8_t pal6[48], int same);

}  // namespace pcx
