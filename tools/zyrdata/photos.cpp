// Player photos: small portraits in the player's team colours, different for
// every photo number, written as GIF pictures in the standard palette.
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/screen.h"
#include "tools/zyrdata/paint.h"
#include "tools/zyrdata/pictures.h"
#include "tools/zyrdata/rng.h"

namespace zyrdata {
namespace {

constexpr int kW = 56, kH = 62;

// giflib's output callback: UserData is the vector handed to EGifOpen, and returning len reports
// that all bytes were taken.
int gif_out(GifFileType* gif, const GifByteType* data, int len) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + len);
  return len;
}

// Returns an empty vector when any step fails, so a caller never gets half a picture.
std::vector<uint8_t> encode_gif(const pcx::Image& img) {
  std::vector<uint8_t> out;
  int err = 0;
  GifFileType* gif = EGifOpen(&out, gif_out, &err);
  if (!gif) return {};
  GifColorType colours[16];
  const uint8_t* pal = screen::standard_palette();
  for (int i = 0; i < 16; ++i) {
    // 6-bit VGA levels to 8 bits, the top bits repeated (63 -> 255).
    colours[i].Red = static_cast<GifByteType>(pal[3 * i] << 2 | pal[3 * i] >> 4);
    colours[i].Green = static_cast<GifByteType>(pal[3 * i + 1] << 2 | pal[3 * i + 1] >> 4);
    colours[i].Blue = static_cast<GifByteType>(pal[3 * i + 2] << 2 | pal[3 * i + 2] >> 4);
  }
  // giflib accepts only colour counts that are powers of two; 16 also matches the 4 bits per pixel
  // given to the screen descriptor.
  ColorMapObject* map = GifMakeMapObject(16, colours);
  bool ok = map && EGifPutScreenDesc(gif, img.width, img.height, 4, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, img.width, img.height, false, nullptr) == GIF_OK;
  // EGifPutLine takes a non-const pointer, so every row goes through this scratch copy and the
  // const image stays untouched.
  std::vector<GifPixelType> row(static_cast<size_t>(img.width));
  for (int y = 0; ok && y < img.height; ++y) {
    std::memcpy(row.data(), &img.px[static_cast<size_t>(y) * img.width], row.size());
    ok = EGifPutLine(gif, row.data(), img.width) == GIF_OK;
  }
  // The screen descriptor holds its own copy of the map, so this one is released here, after
  // success and failure alike.
  GifFreeMapObject(map);
  // Closing writes the GIF trailer and frees the handle, so it runs even after an earlier error,
  // and its own result counts too.
  if (EGifCloseFile(gif, &err) != GIF_OK) ok = false;
  return ok ? out : std::vector<uint8_t>{};
}

struct Look {
  int skin, skin_light, hair, eyes;
  int face_rx, face_ry;
  bool moustache, sideburns;
};

// Seeded from the photo number alone, so one number gives the same face for any franchise and for
// both copies. The order of the draws is part of the result: a new draw in the middle would change
// all later features. Repeated table entries act as weights, so black hair has two chances in six.
Look look_for(int number) {
  Rng rng(static_cast<uint64_t>(number) * 7919 + 17);
  static const int kSkin[][2] = {
      {kBrown, kLightRed}, {kBrown, kBrown}, {kBrown, kLightRed}, {kLightRed, kYellow}};
  static const int kHair[] = {kBlack, kBrown, kDarkGrey, kYellow, kBlack, kBrown};
  const int s = rng.range(0, 3);
  Look l;
  l.skin = kSkin[s][0];
  l.skin_light = kSkin[s][1];
  l.hair = kHair[rng.range(0, 5)];
  l.eyes = rng.chance(70) ? kBlack : kBlue;
  l.face_rx = rng.range(10, 13);
  l.face_ry = rng.range(14, 16);
  l.moustache = rng.chance(25);
  l.sideburns = rng.chance(50);
  return l;
}

// The halftone of the lighter colour over the solid one mixes a tone between the two; equal
// colours stay plain.
void skin_fill(int x1, int y1, int x2, int y2, const Look& l) {
  fill(x1, y1, x2, y2, l.skin);
  if (l.skin_light != l.skin) halftone(x1, y1, x2, y2, l.skin_light);
}

// Fills the head row by row and narrows it below the centre, down to three quarters at the chin.
// With radii 12 and 16 the half width is 10 eight rows above the centre and 9 eight rows below.
void face(int cx, int cy, const Look& l) {
  for (int dy = -l.face_ry; dy <= l.face_ry; ++dy) {
    const double t = 1.0 - static_cast<double>(dy * dy) / (l.face_ry * l.face_ry + 0.5);
    if (t < 0) continue;
    // A jaw a little narrower than the temples.
    const double taper = dy > 0 ? 1.0 - 0.25 * dy / l.face_ry : 1.0;
    const int dx = static_cast<int>(l.face_rx * std::sqrt(t) * taper + 0.5);
    skin_fill(cx - dx, cy + dy, cx + dx, cy + dy, l);
  }
}

}  // namespace

std::vector<uint8_t> photo_gif(int number, int franchise, bool folder_copy) {
  begin_picture(kBlack);
  const Look l = look_for(number);
  const CapColours team = cap_colours(franchise);
  const int back = folder_copy ? kGreen : kCyan;
  const int back_light = folder_copy ? kLightGreen : kLightCyan;
  fill(0, 0, kW - 1, kH - 1, back);
  halftone(0, 0, kW - 1, 20, back_light);
  halftone(0, 0, kW - 1, 8, back_light);
  const int cx = kW / 2, cy = 30;
  // Shoulders in the team jersey, with a collar.
  const int jersey = team.crown == back ? kWhite : team.crown;
  // The centre is at row 70, below the 62-row picture, so only the tops of the ellipses show. The
  // black one is a pixel larger and leaves an outline.
  ellipse(cx, kH + 8, 29, 20, kBlack);
  ellipse(cx, kH + 8, 28, 19, jersey == kBlack ? kDarkGrey : jersey);
  polygon({cx - 7, 46, cx + 7, 46, cx, 55}, team.logo == team.crown ? kWhite : team.logo);
  polygon({cx - 5, 46, cx + 5, 46, cx, 52}, l.skin);
  skin_fill(cx - 5, 40, cx + 5, 47, l);
  // Ears, head, hair at the sides.
  ellipse(cx - l.face_rx, cy + 1, 2, 4, l.skin);
  ellipse(cx + l.face_rx, cy + 1, 2, 4, l.skin);
  // A black head one pixel larger, drawn before the real one, leaves a thin contour around it.
  Look rim = l;
  rim.skin = rim.skin_light = kBlack;
  rim.face_rx += 1;
  rim.face_ry += 1;
  face(cx, cy, rim);
  face(cx, cy, l);
  if (l.sideburns) {
    fill(cx - l.face_rx, cy - 6, cx - l.face_rx + 1, cy + 2, l.hair);
    fill(cx + l.face_rx - 1, cy - 6, cx + l.face_rx, cy + 2, l.hair);
  }
  // Cap: crown over the brow and a visor.
  const int top = cy - l.face_ry;
  // Ten rows widen by two pixels a side until they overhang the face by two: for face_rx 11 the
  // half widths run 6, 8, 10, 12, 13, 13. They must follow the face, whose forehead they cover.
  for (int dy = 0; dy <= 9; ++dy) {
    const int dx = std::min(l.face_rx + 2, 6 + dy * 2);
    fill(cx - dx, top - 3 + dy, cx + dx, top - 3 + dy, team.crown);
  }
  fill(cx - l.face_rx - 2, top + 7, cx + l.face_rx + 6, top + 8, team.visor);
  hline(cx - l.face_rx - 1, cx + l.face_rx + 7, top + 9, kBlack);
  fill(cx - 1, top - 1, cx + 1, top + 3, team.logo);
  // Eyes, brows, nose, mouth.
  const int ey = cy - 2;
  hline(cx - 7, cx - 3, ey - 3, l.hair == kYellow ? kBrown : l.hair);
  hline(cx + 3, cx + 7, ey - 3, l.hair == kYellow ? kBrown : l.hair);
  fill(cx - 6, ey, cx - 4, ey, kWhite);
  fill(cx + 4, ey, cx + 6, ey, kWhite);
  // The pupil overwrites the middle of the three white pixels, so it has to come after them.
  fill(cx - 5, ey, cx - 5, ey, l.eyes);
  fill(cx + 5, ey, cx + 5, ey, l.eyes);
  // A brown nose would vanish on brown skin, so it turns black there.
  vline(cx, ey + 1, ey + 5, l.skin == kBrown ? kBlack : kBrown);
  fill(cx - 1, ey + 6, cx + 1, ey + 6, kBrown);
  if (l.moustache) hline(cx - 4, cx + 4, ey + 8, l.hair);
  hline(cx - 3, cx + 3, ey + 10, kRed);
  // A thin frame as on a trading card.
  outline({0, 0, kW - 1, kH - 1}, kWhite);
  return encode_gif(capture(0, 0, kW - 1, kH - 1));
}

}  // namespace zyrdata
