// A frame of colour indices turned into 32-bit ARGB pixels (the window's
// texture format) through the 16-entry table of the palette. The window
// converts every frame it shows, so this is the costliest loop of a key:
// where the processor has SSSE3 a byte shuffle looks sixteen pixels up at
// once, elsewhere the plain loop does it; the choice is made once, at run
// time, and both give the same bytes (only the low four bits of an index
// count).
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::frame {

using Table = uint32_t[16];

// out[i] = table[px[i] & 15] for i < n, the fastest way this processor has.
void convert(const uint8_t* px, uint32_t* out, std::size_t n, const Table& table);

// The two ways, for the tests and the bench: the plain loop, and the
// shuffle (false, nothing written, where the processor lacks SSSE3).
void convert_plain(const uint8_t* px, uint32_t* out, std::size_t n, const Table& table);
bool convert_simd(const uint8_t* px, uint32_t* out, std::size_t n, const Table& table);

// Whether convert uses the shuffle.
bool simd_available();

}  // namespace platform::frame
