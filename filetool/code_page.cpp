/*
 * Converts texts between the game's single bytes and UTF-8, with one 128-entry table serving both
 * directions. Going out, a high byte indexes the table and the code point found is encoded; coming
 * in, each sequence is decoded strictly and the table is searched for its code point. Bytes below
 * 0x80 skip the table both ways. Output cannot fail, while input stops at the first character it
 * has to refuse.
 */
#include "filetool/code_page.h"

#include <cstdint>

namespace filetool {
namespace {

// Unicode of the bytes 0x80..0xFF.
constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Three bytes are enough because the table's largest code point is 0x25A0. For example, 0xE9
// becomes C3 A9.
void put_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The next code point of s from i (i moves past it); false when the bytes
// there are not well-formed UTF-8.
bool next_code_point(std::string_view s, std::size_t& i, char32_t& c) {
  const auto b = static_cast<unsigned char>(s[i]);
  int more = b < 0x80             ? 0
             : (b & 0xE0) == 0xC0 ? 1
             : (b & 0xF0) == 0xE0 ? 2
             : (b & 0xF8) == 0xF0 ? 3
                                  : -1;
  // i + more is the index of the sequence's last byte, so a sequence cut off by the end of the
  // text is refused before it is read.
  if (more < 0 || i + more >= s.size()) return false;
  c = more == 0 ? b : b & (0x3F >> more);
  for (int k = 1; k <= more; ++k) {
    const auto t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return false;
    c = (c << 6) | (t & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and values past Unicode's end: C1 81 would decode to 0x41,
  // below the 0x80 a two-byte form must reach.
  if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  i += more + 1;
  return true;
}

}  // namespace

std::string to_utf8(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) {
    // Without the unsigned cast, a high byte could be negative where char is signed and index
    // outside the table.
    const auto b = static_cast<unsigned char>(ch);
    put_utf8(out, b < 0x80 ? char32_t{b} : kHigh[b - 0x80]);
  }
  return out;
}

// On failure, bytes keeps what was converted before the refused character.
bool from_utf8(std::string_view text, std::string& bytes, std::string& problem) {
  bytes.clear();
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    char32_t c = 0;
    if (!next_code_point(text, i, c)) {
      problem = "is not valid UTF-8";
      return false;
    }
    if (c == 0) {
      problem = "holds a NUL character";
      return false;
    }
    if (c < 0x80) {
      bytes += static_cast<char>(c);
      continue;
    }
    int found = -1;
    for (int k = 0; k < 128 && found < 0; ++k)
      if (kHigh[k] == c) found = k;
    if (found < 0) {
      // i is already past the character, so at to i spans its whole UTF-8 sequence.
      problem = "holds '" + std::string(text.substr(at, i - at)) +
                "', which the game's code page cannot hold";
      return false;
    }
    // The table index gives the byte back: 0xE9 is found at 2, giving 0x82.
    bytes += static_cast<char>(0x80 + found);
  }
  return true;
}

}  // namespace filetool
