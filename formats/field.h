// Reading and writing the fixed-width character fields of the game's records.
// A text that fills its whole array has no terminator, so a field is only ever
// read within its array.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace formats {

// The text of a fixed-width field: up to its first NUL or the array's end.
template <std::size_t N>
std::string field_string(const char (&a)[N]) {
  std::size_t n = 0;
  while (n < N && a[n] != '\0') ++n;
  return std::string(a, n);
}

// Stores text into a fixed-width field: at most N - 1 characters, the rest of
// the array zero, so the field always ends in a NUL.
template <std::size_t N>
void set_field(char (&a)[N], std::string_view text) {
  std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memset(a, 0, N);
  std::memcpy(a, text.data(), n);
}

// Case-insensitive (ASCII) equality of two texts.
inline bool equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace formats
