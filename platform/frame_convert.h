// A frame of colour indices turned into 32-bit ARGB pixels (the window's
// texture format) through the 16-entry table of the palette. The window
// converts every frame it shows, so this is the costliest loop of a key:
// where the processor has AVX2 a byte shuffle looks 32 pixels up at once,
// where it has SSSE3 sixteen, elsewhere the plain loop does it; the choice
// is made once, at run time, and all give the same bytes (only the low four
// bits of an index count).
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::frame {

using Table = uint32_t[16];

// out[i] = table[px[i] & 15] for i < n, the fastest way this processor has.
void convert(const uint8_t* px, uint32_t* out, std::size_t n, const Table& table);

// The three ways, for the tests and the bench: the plain loop, the 16-pixel
// shuffle (false, nothing written, where the processor lacks SSSE3) and the
// 32-pixel one (false, nothing written, without AVX2).
void convert_plain(const uint8_t* px, uint32_t* out, std::size_t n, const Table& table);
bool convert_simd(const uint8_t* px, uint32_t* out, std::size_t n, const Table& table);
bool convert_wide(const uint8_t* px, uint32_t* out, std::size_t n, const Table& table);

// Whether the processor has the shuffles convert_simd and convert_wide use
// (convert takes the widest there is).
bool simd_available();
bool avx2_available();

}  // namespace platform::frame
