/*
 * Checks the GIF decoder against files written by other encoders, ImageMagick and giflib, so a
 * mistake in the decoder cannot cancel itself out. Most tests build a picture of palette indices,
 * encode it in memory with make_gif, decode it and compare the indices. Some damage or patch the
 * bytes first and expect a refusal. The last test goes through the disk and a library archive into
 * vbuffers; it changes the display palette and a pool size, which are shared state, and puts the
 * pool size back.
 */
#include "platform/gif.h"

#include <gif_lib.h>

#include <cstring>
#include <filesystem>

#include "platform/library.h"
#include "platform/screen.h"
#include "platform/vbuffer.h"
#include "tests/platform/helpers.h"
#include "tests/support/memory_limit.h"

namespace {

using imgtest::kPalette;

// giflib calls this for each piece of output; UserData is the vector given to EGifOpen. Returning
// n reports that everything was written, and a smaller count would be taken as an error.
int write_memory(GifFileType* g, const GifByteType* data, int n) {
  auto* out = static_cast<std::vector<uint8_t>*>(g->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}

// A GIF of the given 6-bit colours (16 entries), rows stored top to bottom.
std::vector<uint8_t> make_gif(int w, int h, const std::vector<uint8_t>& px, const uint8_t* pal6) {
  std::vector<uint8_t> out;
  int err = 0;
  GifFileType* g = EGifOpen(&out, write_memory, &err);
  GifColorType colours[16];
  // to8 repeats the top bits at the bottom so that the full range is reached: 42 becomes 168 + 2 =
  // 170, and 63 becomes 255.
  for (int i = 0; i < 16; ++i)
    colours[i] = {imgtest::to8(pal6[3 * i]), imgtest::to8(pal6[3 * i + 1]),
                  imgtest::to8(pal6[3 * i + 2])};
  ColorMapObject* map = GifMakeMapObject(16, colours);
  EXPECT_EQ(EGifPutScreenDesc(g, w, h, 4, 0, map), GIF_OK);
  EXPECT_EQ(EGifPutImageDesc(g, 0, 0, w, h, false, nullptr), GIF_OK);
  // EGifPutLine wants a writable row, so each one is copied out of the const picture.
  std::vector<GifPixelType> row(w);
  for (int y = 0; y < h; ++y) {
    std::copy(px.begin() + y * w, px.begin() + (y + 1) * w, row.begin());
    EXPECT_EQ(EGifPutLine(g, row.data(), w), GIF_OK);
  }
  // Closing writes the end of the file and frees g, so out is complete only after this.
  EXPECT_EQ(EGifCloseFile(g, &err), GIF_OK);
  // giflib keeps its own copy of the map, so this one is still ours to free.
  GifFreeMapObject(map);
  return out;
}

// Every row different, so that a row out of place shows.
std::vector<uint8_t> rows_pattern(int w, int h) {
  std::vector<uint8_t> px;
  // Row 0 starts at 0, row 1 at 5, row 2 at 10 and row 4 at 4, so neighbouring rows differ; the
  // starts come round again after 16 rows.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(static_cast<uint8_t>((y * 5 + x / 4) % 16));
  return px;
}

TEST(Gif, ImageMagickPicturesDecodePlainAndInterlaced) {
  ZYR_REQUIRE_TOOL("convert");
  const std::string dir = imgtest::temp_dir("gif_magick");
  // 23 is no multiple of 8, so the four interlace passes have uneven lengths: 3, 3, 6 and 11 rows.
  const int w = 16, h = 23;
  std::vector<uint8_t> px = rows_pattern(w, h);
  imgtest::write_ppm(dir + "/in.ppm", imgtest::to_rgb(w, h, px, kPalette));
  for (const char* opts : {"", "-interlace GIF"}) {
    ASSERT_EQ(imgtest::sh("cd " + dir + " && convert in.ppm " + opts + " out.gif"), 0);
    std::vector<uint8_t> file = imgtest::read_bytes(dir + "/out.gif");
    gif::Image img;
    ASSERT_EQ(gif::decode(file.data(), file.size(), kPalette, img), 0) << opts;
    EXPECT_EQ(img.width, w);
    EXPECT_EQ(img.height, h);
    EXPECT_EQ(img.px, px) << opts;
  }
}

TEST(Gif, ColoursMapToTheDisplayPalette) {
  // A display palette holding black twice: a picture in exactly these colours
  // keeps its indices; other colours go to the nearest display colour.
  uint8_t display[48];
  std::memcpy(display, kPalette, 48);
  // Entry 8 is now black like entry 0. A search by colour alone could not tell the two apart, yet
  // both indices must survive.
  std::memset(display + 3 * 8, 0, 3);
  std::vector<uint8_t> px = {0, 8, 4, 12, 15, 1};
  std::vector<uint8_t> file = make_gif(6, 1, px, display);
  gif::Image img;
  ASSERT_EQ(gif::decode(file.data(), file.size(), display, img), 0);
  EXPECT_EQ(img.px, px);

  uint8_t off[48];
  std::memcpy(off, display, 48);
  off[3 * 4] = 40;       // red, a little dark: still red (4)
  off[3 * 12 + 1] = 30;  // light red, a little yellow: still light red (12)
  off[3 * 1] = 63;       // blue turned full magenta: light magenta (13)
  off[3 * 1 + 2] = 63;
  file = make_gif(6, 1, px, off);
  ASSERT_EQ(gif::decode(file.data(), file.size(), display, img), 0);
  // Only the last pixel changes. Its colour (63, 0, 63) is 21 away from entry 13 in one channel,
  // but 21 away from entry 5 in two.
  EXPECT_EQ(img.px, (std::vector<uint8_t>{0, 8, 4, 12, 15, 13}));
}

TEST(Gif, DamagedFilesAreRefused) {
  std::vector<uint8_t> file = make_gif(9, 7, rows_pattern(9, 7), kPalette);
  gif::Image img;
  ASSERT_EQ(gif::decode(file.data(), file.size(), kPalette, img), 0);
  for (size_t n = 0; n < file.size(); ++n) {
    // The copy holds exactly n bytes, so a decoder reading too far leaves the vector instead of
    // finding the rest of the file. The lengths run from empty to one byte short.
    std::vector<uint8_t> cut(file.begin(), file.begin() + n);
    EXPECT_LT(gif::decode(cut.data(), cut.size(), kPalette, img), 0) << n;
  }
  std::vector<uint8_t> bad = file;
  bad[0] = 'J';
  EXPECT_LT(gif::decode(bad.data(), bad.size(), kPalette, img), 0);
}

TEST(Gif, HugeDeclaredSizesAreRefusedBeforeAnyPixelIsDecoded) {
  // A valid one-pixel file whose sizes are patched: the screen descriptor at
  // byte 6, the image descriptor after the 16-colour table at 61.
  const std::vector<uint8_t> small = make_gif(1, 1, {5}, kPalette);
  // 6 bytes of signature, 7 of screen descriptor and 48 of colours make 61, where 0x2C opens the
  // image descriptor. Its width and height follow at 66 and 68, after two 2-byte offsets.
  ASSERT_EQ(small.at(61), 0x2C);
  struct Case {
    const char* what;
    unsigned screen_w, screen_h, image_w, image_h;
  };
  // 46340 is the largest side whose square (2,147,395,600) still fits a signed 32-bit int, so an
  // overflow check alone would let it through. The last case has a harmless screen, so the image's
  // own size must be checked too.
  const Case cases[] = {
      {"screen 65535 x 65535", 65535, 65535, 1, 1},
      {"screen and image 46340 x 46340", 46340, 46340, 46340, 46340},
      {"image 65535 x 65535 on a small screen", 16, 16, 65535, 65535},
  };
  std::vector<std::vector<uint8_t>> files;
  for (const Case& c : cases) {
    std::vector<uint8_t> f = small;
    for (auto [at, v] :
         {std::pair{6, c.screen_w}, {8, c.screen_h}, {66, c.image_w}, {68, c.image_h}}) {
      // GIF stores sizes low byte first: 46340 is 0xB504, written as 04 B5.
      f[at] = static_cast<uint8_t>(v & 0xFF);
      f[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    files.push_back(f);
  }
  // Decoding what these declare would take gigabytes; refusing them fits in
  // 256 MB of address space.
  int refused = memory_limit::run_capped(256u << 20, [&] {
    gif::Image img;
    for (const auto& f : files)
      if (gif::decode(f.data(), f.size(), kPalette, img) >= 0) return 1;
    return 0;
  });
  EXPECT_EQ(refused, 0) << "1: one was decoded; " << memory_limit::kOutOfMemory
                        << ": it ran out of memory";
}

TEST(Gif, PhotoLoadsFromFileAndLibraryIntoANewBuffer) {
  const std::string dir = imgtest::temp_dir("gif_photo");
  imgtest::InDir in(dir);
  // The loaders are given no palette, so the display's is set to the file's colours and the
  // indices should come back unchanged.
  screen::set_palette(kPalette);
  std::vector<uint8_t> px = rows_pattern(56, 62);
  std::vector<uint8_t> file = make_gif(56, 62, px, kPalette);
  std::filesystem::create_directory(dir + "/photos");
  imgtest::write_bytes(dir + "/photos/pp000012.gif", file);
  ASSERT_EQ(library::write(dir + "/RESOURCE.M04", {{"pp000012.gif", file}}), 0);
  library::Library lib;
  ASSERT_EQ(library::open("RESOURCE.M04", lib), 0);

  vbuffer::Buffer from_file, from_lib;
  ASSERT_EQ(gif::file_to_buffer("PHOTOS\\PP000012.GIF", vbuffer::kConventional, from_file), 0);
  ASSERT_EQ(gif::lib_to_buffer(lib, "PP000012.GIF", vbuffer::kExtended, from_lib), 0);
  for (const vbuffer::Buffer* b : {&from_file, &from_lib}) {
    EXPECT_EQ(b->width, 56);
    EXPECT_EQ(b->height, 62);
    EXPECT_EQ(std::vector<uint8_t>(b->px.begin(), b->px.end()), px);
  }
  EXPECT_EQ(from_lib.memtype, vbuffer::kExtended);

  vbuffer::Buffer none;
  // A missing name gives -1 from either source, and the buffer stays invalid.
  EXPECT_EQ(gif::file_to_buffer("PHOTOS\\PP000013.GIF", vbuffer::kConventional, none), -1);
  EXPECT_EQ(gif::lib_to_buffer(lib, "PP000013.GIF", vbuffer::kConventional, none), -1);
  EXPECT_FALSE(none.valid());

  vbuffer::destroy(from_file);
  // Read after from_file is released, so that its bytes count as free again and this figure can
  // restore the pool.
  long pool = vbuffer::free_bytes(vbuffer::kConventional);
  // The picture needs 56 * 62 = 3472 bytes, so a pool of 100 makes the load fail with -3, distinct
  // from the -1 of a missing file.
  vbuffer::set_pool_size(vbuffer::kConventional, 100);
  EXPECT_EQ(gif::file_to_buffer("PHOTOS\\PP000012.GIF", vbuffer::kConventional, none), -3);
  vbuffer::set_pool_size(vbuffer::kConventional, pool);
  vbuffer::destroy(from_lib);
}

}  // namespace
