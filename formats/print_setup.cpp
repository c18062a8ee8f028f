#include "formats/print_setup.h"

#include <cstring>

namespace formats {
namespace {

constexpr char ESC = 0x1b, SI = 0x0f, DC2 = 0x12;

// ESC codes taking one argument byte; the byte is skipped so that it is not
// read as a code of its own (ESC ! takes one too, but is read here).
constexpr const char kOneArgument[] = "3AJCQlNR-WSUpwxkt+ar";

}  // namespace

Pitch setup_pitch(std::string_view bytes) {
  int base = 10;  // pica, elite or 15 cpi
  bool condensed = false;
  int lpi = 6;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == SI) condensed = true;
    if (c == DC2) condensed = false;
    if (c != ESC || i + 1 >= bytes.size()) continue;
    const char code = bytes[++i];
    switch (code) {
      case '@':
        base = 10, condensed = false, lpi = 6;
        break;
      case SI:
        condensed = true;
        break;
      case 'P':
        base = 10;
        break;
      case 'M':
        base = 12;
        break;
      case 'g':
        base = 15;
        break;
      case '0':
        lpi = 8;
        break;
      case '2':
        lpi = 6;
        break;
      case '!':
        if (i + 1 < bytes.size()) {
          const auto mode = static_cast<unsigned char>(bytes[++i]);
          base = (mode & 1) ? 12 : 10;
          condensed = (mode & 4) != 0;
        }
        break;
      default:
        if (code != 0 && std::strchr(kOneArgument, code)) ++i;
    }
  }
  Pitch p;
  p.cpi = !condensed ? base : base == 10 ? 17 : base == 12 ? 20 : base;
  p.lpi = lpi;
  return p;
}

}  // namespace formats
