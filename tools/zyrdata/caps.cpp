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
    {{kBlue, kRed, kWhite}, 0, kPiped, "A"},                  // ATL
    {{kBlack, kBrown, kWhite}, 0, kPlain, "B"},               // BAL
    {{kBlue, kBlue, kLightRed}, 0, kPlain, "Bo"},             // BOA
    {{kRed, kBlue, kWhite}, 0, kPlain, "Bn"},                 // BON
    {{kLightBlue, kBlue, kWhite}, 0, kPlain, "Bk"},           // BKN
    {{kBlue, kRed, kLightRed}, kBlue, kPiped, "C"},           // CAL
    {{kBlack, kBlack, kWhite}, 0, kPlain, "Ch"},              // CHA
    {{kBlue, kBlue, kLightRed}, 0, kPiped, "Cn"},             // CHN
    {{kRed, kRed, kWhite}, 0, kPlain, "Ci"},                  // CIN
    {{kBlue, kRed, kLightRed}, 0, kPlain, "Cl"},              // CLE
    {{kMagenta, kBlack, kWhite}, 0, kPlain, "Co"},            // COL
    {{kBlue, kBlue, kWhite}, 0, kPlain, "D"},                 // DET
    {{kCyan, kBlack, kWhite}, kBlack, kTwoTone, "F"},         // FLA
    {{kBrown, kBlue, kYellow}, kBlue, kTwoTone, "H"},         // HOU
    {{kGreen, kYellow, kYellow}, 0, kPlain, "KA"},            // KCA
    {{kBlue, kLightBlue, kWhite}, kLightBlue, kPiped, "KC"},  // KCR
    {{kBlue, kRed, kYellow}, 0, kPiped, "LA"},                // LAA
    {{kLightBlue, kLightBlue, kWhite}, 0, kPlain, "L"},       // LAN
    {{kBlue, kYellow, kYellow}, 0, kPlain, "M"},              // MLA
    {{kRed, kBlue, kYellow}, 0, kPlain, "Mn"},                // MLN
    {{kBlue, kLightRed, kWhite}, 0, kPlain, "Mi"},            // MIN
    {{kWhite, kBlue, kWhite}, kBlue, kTwoTone, "Mo"},         // MON
    {{kBlue, kBlue, kWhite}, 0, kPinstripe, "NY"},            // NYA
    {{kBlack, kBrown, kWhite}, 0, kPiped, "G"},               // NYG
    {{kBlue, kBrown, kBrown}, 0, kPlain, "Me"},               // NYM
    {{kGreen, kYellow, kWhite}, 0, kPlain, "O"},              // OAK
    {{kBlue, kLightBlue, kWhite}, 0, kPlain, "Ph"},           // PHA
    {{kRed, kRed, kWhite}, 0, kPinstripe, "P"},               // PHN
    {{kBlack, kYellow, kYellow}, 0, kPinstripe, "Pi"},        // PIT
    {{kBrown, kBlue, kYellow}, 0, kPlain, "SD"},              // SDN
    {{kBlack, kBlack, kWhite}, 0, kPiped, "SF"},              // SFN
    {{kBlue, kCyan, kYellow}, 0, kPlain, "Se"},               // SEM
    {{kLightBlue, kYellow, kYellow}, 0, kPiped, "Sp"},        // SEP
    {{kLightCyan, kBrown, kBrown}, 0, kPlain, "Sb"},          // SLA
    {{kRed, kRed, kWhite}, 0, kPiped, "S"},                   // SLN
    {{kBlue, kRed, kWhite}, kRed, kTwoTone, "T"},             // TEX
    {{kLightBlue, kBlue, kWhite}, kBlue, kTwoTone, "To"},     // TOR
    {{kRed, kBlue, kWhite}, kBlue, kTwoTone, "W"},            // WAS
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

// Shade for the side of a crown turned away from the light.
int shade_of(int colour) {
  return colour == kBlack ? kDarkGrey : kBlack;
}

// A cap seen from the front left: the dome of the crown, the bill reaching
// out to the right, the club's mark on the front panel.
void paint_cap(int x, int y, const Cap& cap) {
  const int cx = x + 33, base = y + 44;  // centre of the crown's bottom edge
  const int rx = 25, ry = 29;
  const int crown = cap.colours.crown, visor = cap.colours.visor;
  fill(x, y, x + kCapWidth - 1, y + kCapHeight - 1, kBackground);
  halftone(x + 6, base + 7, x + 72, base + 12, kDarkGrey);  // shadow on the table
  // Crown with a dark rim.
  crown_rows(cx, base, rx + 1, ry + 1, x, x + kCapWidth, kBlack);
  crown_rows(cx, base, rx, ry, x, x + kCapWidth, crown);
  if (cap.style == kTwoTone) crown_rows(cx, base, rx, ry, cx - 14, cx + 8, cap.front);
  if (cap.style == kPinstripe) {
    for (int sx = cx - 22; sx <= cx + 22; sx += 4) {
      for (int sy = base - ry; sy < base; ++sy) {
        const double u = static_cast<double>(sx - cx) / rx, v = static_cast<double>(sy - base) / ry;
        if (u * u + v * v < 0.9) fill(sx, sy, sx, sy, crown == kWhite ? kBlue : kWhite);
      }
    }
  }
  // The far side of the dome in shadow, the near side lit.
  for (int sy = base - ry; sy < base; ++sy) {
    const double v = static_cast<double>(sy - base) / ry;
    const int half = static_cast<int>(rx * std::sqrt(std::max(0.0, 1.0 - v * v)));
    if (half > 4) halftone(cx + half * 2 / 3, sy, cx + half - 1, sy, shade_of(crown));
  }
  for (int i = 0; i < 7; ++i)
    fill(cx - 17 + i, base - 14 - i * 2, cx - 16 + i, base - 14 - i * 2, kWhite);
  // Seams from the button, piping for the clubs that wear it.
  const int seam = shade_of(crown);
  draw_line(cx - 2, base - ry + 1, cx - 16, base - 1, seam);
  draw_line(cx - 1, base - ry + 1, cx + 11, base - 1, seam);
  if (cap.style == kPiped) {
    draw_line(cx - 3, base - ry + 1, cx - 17, base - 1, cap.colours.logo);
    draw_line(cx, base - ry + 1, cx + 12, base - 1, cap.colours.logo);
  }
  ellipse(cx - 1, base - ry, 3, 2, kBlack);
  ellipse(cx - 1, base - ry, 2, 1, visor);
  // Sweatband, then the bill over the front of the crown.
  hline(cx - rx, cx + rx, base, kBlack);
  hline(cx - rx + 1, cx + rx - 1, base - 1, visor);
  ellipse(cx + 18, base + 1, 24, 6, kBlack);
  ellipse(cx + 18, base + 1, 23, 5, visor);
  hline(cx + 2, cx + 38, base + 3, shade_of(visor));
  hline(cx + 6, cx + 32, base - 2, visor == kWhite ? kLightGrey : kWhite);
  // The mark on the front panel.
  const text::Font& big = font("PIOFNT.SYS");
  const bool wide = text_width(big, cap.mark) > 40;
  const text::Font& mark_font = wide ? font("afont.sys") : big;
  const int mx = cx - 4, my = base - ry + (wide ? 11 : 4);
  const int edge = shade_of(cap.colours.logo);
  for (auto [dx, dy] : {std::pair{1, 1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}})
    write_centred(mark_font, cap.mark, mx + dx, my + dy, edge);
  write_centred(mark_font, cap.mark, mx, my, cap.colours.logo);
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
