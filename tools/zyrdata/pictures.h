// The pictures of the image libraries, painted with the screen layer in the
// standard 16-colour palette.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/pcx.h"

namespace zyrdata {

pcx::Image batter_page();   // "TEBAT.PCX", 638 x 454
pcx::Image pitcher_page();  // "TEPIT.PCX", 639 x 454

constexpr int kCapWidth = 76;
constexpr int kCapHeight = 59;
// Top-left corner of franchise f's cap on the cap sheet.
void cap_position(int franchise, int& x, int& y);
pcx::Image cap_sheet();          // "HATS.PCX", 640 x 480
std::vector<uint8_t> cap_map();  // "ZYRHATS.RSC", 609 bytes

pcx::Image keeper_background();  // "LSK2.PCX", 640 x 480
pcx::Image icon();               // "ZYRICON.PCX", 25 x 18

// A player photo of 56 x 62 as a GIF in the standard palette. The copies in
// the PHOTOS folder have a green backdrop, those in the library a blue one,
// so that a picture tells where it came from.
std::vector<uint8_t> photo_gif(int number, int franchise, bool folder_copy);

// Colours of a franchise's cap (also the jersey of its players' photos).
struct CapColours {
  int crown, visor, logo;
};
CapColours cap_colours(int franchise);

}  // namespace zyrdata
