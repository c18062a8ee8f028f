// icon_png GAME_DIR OUT.png: the programs' own icon picture (ZYRICON.PCX of
// the game directory's RESOURCE.M01) as a square PNG for the desktop, scaled
// up by whole pixels and centred on a transparent ground.
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/library.h"
#include "platform/pcx.h"

namespace {

constexpr int kSide = 128;

int fail(const char* what) {
  std::fprintf(stderr, "icon_png: %s\n", what);
  return 1;
}

bool write_png(const char* path, const std::vector<uint8_t>& rgba) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, which then yields nonzero: ok turns
  // false and control drops to the cleanup. The && order keeps png_jmpbuf away from a null png.
  bool ok = png && info && setjmp(png_jmpbuf(png)) == 0;
  if (ok) {
    png_init_io(png, f);
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kSide; ++y)
      png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * kSide * 4]));
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  // The close comes first so that it happens after a failure too, and a failed final flush also
  // counts as an error.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: icon_png GAME_DIR OUT.png");
  if (chdir(argv[1]) != 0) return fail("cannot enter the game directory");
  library::Library lib;
  std::vector<uint8_t> bytes;
  pcx::Image img;
  if (library::open("RESOURCE.M01", lib) != 0 || library::read(lib, "ZYRICON.PCX", bytes) != 0 ||
      pcx::decode(bytes.data(), bytes.size(), img) != 0 || img.width <= 0 || img.height <= 0)
    return fail("no ZYRICON.PCX in RESOURCE.M01");
  // Whole-number division keeps the pixels square: a 48 x 32 picture gets 128 / 48 = 2, so it
  // covers 96 x 64 and starts at x0 = 16, y0 = 32.
  const int scale = std::max(1, kSide / std::max(img.width, img.height));
  const int x0 = (kSide - img.width * scale) / 2, y0 = (kSide - img.height * scale) / 2;
  std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4, 0);
  for (int y = 0; y < img.height * scale; ++y) {
    for (int x = 0; x < img.width * scale; ++x) {
      // Dividing by scale repeats a source pixel scale times both ways; & 15 holds the index
      // within 16 palette entries of three bytes.
      const uint8_t* c = &img.palette[3 * (img.px[(y / scale) * img.width + x / scale] & 15)];
      uint8_t* out = &rgba[(static_cast<size_t>(y0 + y) * kSide + x0 + x) * 4];
      // Widens a 6-bit level to 8 bits by repeating its top bits below: 63 gives 252 | 3 = 255, 32
      // gives 128 | 2 = 130.
      for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>((c[i] << 2) | (c[i] >> 4));
      out[3] = 255;
    }
  }
  if (!write_png(argv[2], rgba)) return fail("cannot write the PNG");
  return 0;
}
