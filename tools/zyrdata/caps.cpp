// The cap sheet "HATS.PCX": one 76 x 59 cap per franchise in its colours,
// eight to a row with the club's abbreviation under each, and the cap map
// "ZYRHATS.RSC" that says where each cap lies.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/tables.h"
#include "tools/zyrdata/paint.h"
#include "tools/zyrdata/pictures.h"

namespace zyrdata {
namespace {

enum CapStyle { kPlain, kTwoTone, kPinstripe, kPiped };

struct Cap {
  CapColours colours;
  int front;  // front panel colour for two-tone caps
  CapStyle style;
  const char* mark;  // the letters on the front
};

// In team-code order.
const Cap kCaps[formats::kFranchises] = {
    {{kBlue, kRed, kWhite}, 0, kPiped, "A"},              // ATL
    {{kBlack, kBrown, kBrown}, 0, kPlain, "B"},           // BAL
    {{kBlue, kBlue, kLightRed}, 0, kPlain, "Bo"},         // BOA
    {{kRed, kBlue, kWhite}, 0, kPlain, "Bn"},             // BON
    {{kLightBlue, kBlue, kWhite}, 0, kPlain, "Bk"},       // BKN
    {{kBlue, kRed, kLightRed}, kBlue, kPiped, "C"},       // CAL
    {{kBlack, kBlack, kWhite}, 0, kPlain, "Ch"},          // CHA
    {{kBlue, kBlue, kLightRed}, 0, kPiped, "Cn"},         // CHN
    {{kRed, kRed, kWhite}, 0, kPlain, "Ci"},              // CIN
    {{kBlue, kRed, kLightRed}, 0, kPlain, "Cl"},          // CLE
    {{kMagenta, kBlack, kWhite}, 0, kPlain, "Co"},        // COL
    {{kBlue, kBlue, kWhite}, 0, kPlain, "D"},             // DET
    {{kCyan, kBlack, kWhite}, kBlack, kTwoTone, "F"},     // FLA
    {{kBrown, kBlue, kYellow}, kBlue, kTwoTone, "H"},     // HOU
    {{kGreen, kYellow, kYellow}, 0, kPlain, "KA"},        // KCA
    {{kWhite, kLightBlue, kBlue}, kLightBlue, kTwoTone, "KC"},  // KCR
    {{kBlue, kRed, kYellow}, 0, kPiped, "LA"},            // LAA
    {{kLightBlue, kLightBlue, kWhite}, 0, kPlain, "L"},   // LAN
    {{kBlue, kYellow, kYellow}, 0, kPlain, "M"},          // MLA
    {{kRed, kBlue, kYellow}, 0, kPlain, "Mn"},            // MLN
    {{kBlue, kLightRed, kWhite}, 0, kPlain, "Mi"},        // MIN
    {{kWhite, kBlue, kRed}, kRed, kTwoTone, "Mo"},        // MON
    {{kBlue, kBlue, kWhite}, 0, kPinstripe, "NY"},        // NYA
    {{kBlack, kBrown, kWhite}, 0, kPiped, "G"},           // NYG
    {{kBlue, kBrown, kBrown}, 0, kPlain, "Me"},           // NYM
    {{kGreen, kYellow, kWhite}, 0, kPlain, "O"},          // OAK
    {{kBlue, kBlue, kLightBlue}, 0, kPinstripe, "Ph"},    // PHA
    {{kRed, kRed, kWhite}, 0, kPinstripe, "P"},           // PHN
    {{kBlack, kYellow, kYellow}, 0, kPinstripe, "Pi"},    // PIT
    {{kBrown, kBlue, kYellow}, 0, kPlain, "SD"},          // SDN
    {{kBlack, kBlack, kBrown}, 0, kPiped, "SF"},          // SFN
    {{kBlue, kCyan, kYellow}, 0, kPlain, "Se"},           // SEM
    {{kLightBlue, kYellow, kYellow}, 0, kPiped, "Sp"},    // SEP
    {{kLightCyan, kBrown, kBrown}, 0, kPlain, "Sb"},      // SLA
    {{kRed, kRed, kWhite}, 0, kPiped, "S"},               // SLN
    {{kBlue, kRed, kWhite}, kRed, kTwoTone, "T"},         // TEX
    {{kLightBlue, kBlue, kWhite}, kBlue, kTwoTone, "To"}, // TOR
    {{kRed, kBlue, kWhite}, kBlue, kTwoTone, "W"},        // WAS
};

constexpr int kSheetColumns = 8;
constexpr int kBackground = kLightGrey;

// The crown: the upper half of an ellipse, row by row, clipped to the
// columns [x1, x2] (the whole crown when they span it).
void crown_rows(int cx, int cy, int rx, int ry, int x1, int x2, int colour) {
  for (int dy = -ry; dy <= 0; ++dy) {
    const double t = 1.0 - (static_cast<double>(dy) * dy) / (static_cast<double>(ry) * ry + 0.5);
    if (t < 0) continue;
    const int dx = static_cast<int>(rx * std::sqrt(t) + 0.5);
    const int a = std::max(cx - dx, x1), b = std::min(cx + dx, x2);
    if (a <= b) fill(a, cy + dy, b, cy + dy, colour);
  }
}

void paint_cap(int x, int y, const Cap& cap) {
  const int cx = x + 38, base = y + 40;  // centre of the crown's bottom edge
  const int rx = 27, ry = 27;
  fill(x, y, x + kCapWidth - 1, y + kCapHeight - 1, kBackground);
  // Shadow on the "table", then the visor seen from the front.
  halftone(cx - 30, base + 10, cx + 30, base + 14, kDarkGrey);
  ellipse(cx, base + 3, 33, 8, kBlack);
  ellipse(cx, base + 3, 32, 7, cap.colours.visor);
  hline(cx - 26, cx + 26, base + 6, cap.colours.visor == kBlack ? kDarkGrey : kBlack);
  // Crown with a dark rim, the band, the panels and the button.
  crown_rows(cx, base, rx + 1, ry + 1, x, x + kCapWidth, kBlack);
  crown_rows(cx, base, rx, ry, x, x + kCapWidth, cap.colours.crown);
  if (cap.style == kTwoTone) crown_rows(cx, base, rx, ry, cx - 13, cx + 13, cap.front);
  if (cap.style == kPinstripe) {
    for (int sx = cx - 24; sx <= cx + 24; sx += 5) {
      for (int sy = base - ry; sy < base; ++sy) {
        const double u = static_cast<double>(sx - cx) / rx, v = static_cast<double>(sy - base) / ry;
        if (u * u + v * v < 0.92) fill(sx, sy, sx, sy, kWhite);
      }
    }
  }
  const int seam = cap.colours.crown == kBlack ? kDarkGrey : kBlack;
  draw_line(cx - 12, base, cx - 4, base - ry + 1, seam);
  draw_line(cx + 12, base, cx + 4, base - ry + 1, seam);
  if (cap.style == kPiped) {
    draw_line(cx - 1, base - ry, cx - 1, base - 2, cap.colours.logo);
    draw_line(cx + 1, base - ry, cx + 1, base - 2, cap.colours.logo);
  }
  hline(cx - rx, cx + rx, base, kBlack);
  hline(cx - rx + 1, cx + rx - 1, base - 1, cap.colours.visor);
  ellipse(cx, base - ry - 1, 3, 2, cap.colours.visor);
  // Light on the left of the crown.
  for (int i = 0; i < 6; ++i) fill(cx - 20 + i, base - 16 - i * 2, cx - 20 + i, base - 16 - i * 2, kWhite);
  // The mark on the front.
  const text::Font& f = font("PIOFNT.SYS");
  const int w = text_width(f, cap.mark);
  const text::Font& mark_font = w > 34 ? font("afont.sys") : f;
  const int mark_y = base - ry + (mark_font.height < 20 ? 9 : 3);
  write_centred(mark_font, cap.mark, cx + 1, mark_y + 1, kBlack);
  write_centred(mark_font, cap.mark, cx, mark_y, cap.colours.logo);
}

}  // namespace

CapColours cap_colours(int franchise) {
  return franchise >= 0 && franchise < formats::kFranchises ? kCaps[franchise].colours
                                                            : CapColours{kBlue, kBlue, kWhite};
}

void cap_position(int franchise, int& x, int& y) {
  x = 2 + 80 * (franchise % kSheetColumns);
  y = 16 + 94 * (franchise / kSheetColumns);
}

pcx::Image cap_sheet() {
  begin_picture(kBackground);
  const text::Font& label = font("EFONT.SYS");
  for (int f = 0; f < formats::kFranchises; ++f) {
    int x, y;
    cap_position(f, x, y);
    paint_cap(x, y, kCaps[f]);
    write_centred(label, formats::teamabbr_of(f), x + kCapWidth / 2, y + kCapHeight + 3, kBlack);
  }
  write_centred(font("afont.sys"), "Club caps", 320, 2, kDarkGrey);
  return capture(0, 0, 639, 479);
}

std::vector<uint8_t> cap_map() {
  std::vector<uint8_t> out(33 + 48 * 12, 0);
  std::memcpy(out.data(), "QUARNELBROOK BASEBALL CAP MAP", 29);  // and its zero
  for (int f = 0; f < formats::kFranchises; ++f) {
    uint8_t* rec = &out[33 + 12 * f];
    std::memcpy(rec, formats::teamabbr_of(f), 3);
    int x, y;
    cap_position(f, x, y);
    const int16_t xy[2] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    std::memcpy(rec + 4, xy, sizeof xy);
  }
  return out;
}

}  // namespace zyrdata
