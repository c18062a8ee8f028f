// The printer set-up bytes of PRINT.SYS read for the pitch they select, so
// that a print queue that lays text out itself can be asked for the same
// page: characters and lines per inch as an Epson-style printer would take
// them after those bytes.
#pragma once
#include <string_view>

namespace formats {

struct Pitch {
  int cpi = 10;  // characters per inch
  int lpi = 6;   // lines per inch
};

// The pitch after the set-up bytes, from the printer's power-on state (10
// cpi, 6 lpi). Condensed print (SI, ESC SI, ESC ! with its bit 2) gives 17
// cpi at pica and 20 at elite; ESC P, ESC M and ESC g choose 10, 12 and 15
// cpi; ESC 0 and ESC 2 choose 8 and 6 lpi; ESC @ resets. Other codes, with
// their argument bytes, change nothing.
Pitch setup_pitch(std::string_view bytes);

}  // namespace formats
