#include "platform/pcx.h"

#include <cstring>
#include <random>

#include "platform/library.h"
#include "platform/screen.h"
#include "platform/vbuffer.h"
#include "tests/platform/helpers.h"
#include "tests/support/memory_limit.h"

namespace {

using imgtest::kPalette;

// A picture that uses every index, bytes with the top bits set (RLE escapes)
// and rows longer than one run.
pcx::Image pattern(int w, int h) {
  pcx::Image img;
  img.width = w;
  img.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.px.push_back(static_cast<uint8_t>(x < w / 2 ? (x * 7 + y * 3) % 16 : y % 16));
  std::memcpy(img.palette, kPalette, 48);
  img.palette[3] = 1;  // not a standard colour: the file's palette must be kept
  return img;
}

std::vector<uint8_t> header(int bpp, int planes, int w, int h, int bpl) {
  std::vector<uint8_t> d(128, 0);
  d[0] = 0x0A, d[1] = 5, d[2] = 1, d[3] = static_cast<uint8_t>(bpp);
  d[8] = (w - 1) & 0xFF, d[9] = (w - 1) >> 8, d[10] = (h - 1) & 0xFF, d[11] = (h - 1) >> 8;
  d[65] = static_cast<uint8_t>(planes);
  d[66] = static_cast<uint8_t>(bpl);
  for (int i = 0; i < 48; ++i) d[16 + i] = imgtest::to8(kPalette[i]);
  return d;
}

// The same picture with random indices.
pcx::Image scrambled(int w, int h, unsigned seed) {
  pcx::Image img = pattern(w, h);
  for (uint8_t& p : img.px) p = (seed = seed * 1103515245u + 12345u) >> 28;
  return img;
}

TEST(Pcx, WrittenPictureReadsBackIdentically) {
  // Widths about the 128 pixels the planes are turned into indices by.
  const std::pair<int, int> sizes[] = {{37, 9},  {640, 3}, {1, 1},   {127, 2}, {128, 2},
                                       {129, 3}, {255, 2}, {257, 2}, {638, 4}};
  for (auto [w, h] : sizes)
    for (const pcx::Image& img : {pattern(w, h), scrambled(w, h, w * 31u + h)}) {
      std::vector<uint8_t> file = pcx::encode(img);
      ASSERT_GE(file.size(), 128u);
      EXPECT_EQ(file[1], 5);
      EXPECT_EQ(file[65], 4);
      unsigned bpl = file[66] | (file[67] << 8);
      EXPECT_EQ(bpl % 2, 0u) << w;
      EXPECT_GE(bpl * 8, static_cast<unsigned>(w));

      pcx::Image back;
      ASSERT_EQ(pcx::decode(file.data(), file.size(), kPalette, back), 0) << w;
      EXPECT_EQ(back.width, w);
      EXPECT_EQ(back.height, h);
      EXPECT_EQ(back.px, img.px) << w;
      EXPECT_EQ(0, std::memcmp(back.palette, img.palette, 48));
    }
}

TEST(Pcx, EncodeRefusesNonPictures) {
  pcx::Image img = pattern(4, 4);
  img.px.pop_back();
  EXPECT_TRUE(pcx::encode(img).empty());
  EXPECT_TRUE(pcx::encode(pcx::Image{}).empty());
}

TEST(Pcx, IndependentDecodersSeeOurPixels) {
  const std::string dir = imgtest::temp_dir("pcx_independent");
  pcx::Image img = pattern(37, 9);
  imgtest::write_bytes(dir + "/ours.pcx", pcx::encode(img));
  const imgtest::Rgb want = imgtest::to_rgb(img.width, img.height, img.px, img.palette);
  struct Tool {
    const char* name;
    std::string cmd;
  };
  int ran = 0;
  for (const Tool& t : {Tool{"pcxtoppm", "pcxtoppm ours.pcx > out.ppm 2>/dev/null"},
                        Tool{"convert", "convert ours.pcx -depth 8 out.ppm"}}) {
    if (!zyrtest::tool_usable(t.name)) continue;
    ++ran;
    ASSERT_EQ(imgtest::sh("cd " + dir + " && " + t.cmd), 0) << t.name;
    imgtest::Rgb got;
    ASSERT_TRUE(imgtest::read_ppm(dir + "/out.ppm", got)) << t.name;
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.rgb, want.rgb) << t.name;
  }
  if (ran == 0) GTEST_SKIP() << "neither pcxtoppm nor convert is installed";
}

// Pictures written by other programs: the 16-colour planar form of netpbm,
// and ImageMagick's 8-bit form with a VGA palette and 24-bit form, both in
// display colours.
TEST(Pcx, PicturesFromOtherWritersDecode) {
  const std::string dir = imgtest::temp_dir("pcx_foreign");
  std::vector<uint8_t> px;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 21; ++x) px.push_back(static_cast<uint8_t>((x / 3 + y * 5) % 16));
  imgtest::write_ppm(dir + "/in.ppm", imgtest::to_rgb(21, 20, px, kPalette));
  struct Writer {
    const char* tool;
    const char* cmd;
    int bpp, planes;
  };
  int ran = 0;
  for (const Writer& w : {Writer{"ppmtopcx", "ppmtopcx -planes=4 in.ppm > out.pcx", 1, 4},
                          Writer{"convert", "convert in.ppm -type Palette out.pcx", 8, 1},
                          Writer{"convert", "convert in.ppm -type TrueColor out.pcx", 8, 3}}) {
    if (!zyrtest::tool_usable(w.tool)) continue;
    ++ran;
    ASSERT_EQ(imgtest::sh("cd " + dir + " && " + w.cmd + " 2>/dev/null"), 0) << w.cmd;
    std::vector<uint8_t> file = imgtest::read_bytes(dir + "/out.pcx");
    ASSERT_GE(file.size(), 128u);
    EXPECT_EQ(file[3], w.bpp) << w.cmd;
    EXPECT_EQ(file[65], w.planes) << w.cmd;
    pcx::Image img;
    ASSERT_EQ(pcx::decode(file.data(), file.size(), kPalette, img), 0) << w.cmd;
    ASSERT_EQ(img.width, 21);
    ASSERT_EQ(img.height, 20);
    if (w.bpp == 8) {
      EXPECT_EQ(img.px, px) << w.cmd;  // mapped onto the display palette
    } else {
      // Planar: the writer chose its own index order; the colours must agree.
      EXPECT_EQ(imgtest::to_rgb(21, 20, img.px, img.palette).rgb,
                imgtest::to_rgb(21, 20, px, kPalette).rgb)
          << w.cmd;
    }
  }
  if (ran == 0) GTEST_SKIP() << "neither ppmtopcx nor convert is installed";
}

TEST(Pcx, EightBitColoursMapToNearestDisplayColour) {
  std::vector<uint8_t> file = header(8, 1, 4, 1, 4);
  file[2] = 0;  // stored without RLE
  file.insert(file.end(), {0, 1, 2, 0xC3});
  file.push_back(0x0C);
  std::vector<uint8_t> vga(768, 0);
  const uint8_t colours[][3] = {{0, 0, 0}, {250, 10, 10}, {85, 85, 255}, {255, 255, 250}};
  const int idx[] = {0, 1, 2, 0xC3};
  for (int i = 0; i < 4; ++i) std::memcpy(&vga[3 * idx[i]], colours[i], 3);
  file.insert(file.end(), vga.begin(), vga.end());

  pcx::Image img;
  ASSERT_EQ(pcx::decode(file.data(), file.size(), kPalette, img), 0);
  EXPECT_EQ(img.px, (std::vector<uint8_t>{0, 4, 9, 15}));
  EXPECT_EQ(img.palette[3], 250 >> 2);  // the file's own first colours

  file[file.size() - 769] = 0;  // no palette marker
  EXPECT_LT(pcx::decode(file.data(), file.size(), kPalette, img), 0);
}

TEST(Pcx, FourBitSinglePlaneDecodes) {
  std::vector<uint8_t> file = header(4, 1, 3, 2, 2);
  file.insert(file.end(), {0x12, 0x30, 0xC2, 0xFE});
  pcx::Image img;
  ASSERT_EQ(pcx::decode(file.data(), file.size(), kPalette, img), 0);
  EXPECT_EQ(img.px, (std::vector<uint8_t>{1, 2, 3, 15, 14, 15}));
}

TEST(Pcx, TruncatedFilesAreRefused) {
  std::vector<uint8_t> file = pcx::encode(pattern(37, 9));
  pcx::Image img;
  for (size_t n = 0; n < file.size(); ++n) {
    std::vector<uint8_t> cut(file.begin(), file.begin() + n);  // exact size for ASan
    EXPECT_LT(pcx::decode(cut.data(), cut.size(), kPalette, img), 0) << n;
  }
}

TEST(Pcx, LyingHeadersAreRefused) {
  const std::vector<uint8_t> good = pcx::encode(pattern(37, 9));
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"not a PCX", 0, {0x0B}},
      {"unknown encoding", 2, {2}},
      {"3 planes", 65, {3}},
      {"2 bits per pixel", 3, {2}},
      {"65535 x 65535", 8, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"4096 x 4096 without the data", 8, {0xFF, 0x0F, 0xFF, 0x0F}},
      {"taller than the data", 10, {40, 0}},
      {"xmin past xmax", 4, {100, 0}},
      {"bytes per line too small", 66, {4, 0}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + c.at);
    pcx::Image img;
    EXPECT_LT(pcx::decode(bad.data(), bad.size(), kPalette, img), 0) << c.what;
  }
}

// Decoded straight into rows of another width (a picture decoded into its
// buffer when first shown): the part that fits, the rest untouched; and
// check() refuses what decode refuses before any pixel, not more.
TEST(Pcx, DecodeIntoRowsGivesTheFittingPartOfThePicture) {
  const pcx::Image want = pattern(37, 9);
  const std::vector<uint8_t> file = pcx::encode(want);
  EXPECT_EQ(pcx::check(file.data(), file.size()), 0);
  for (auto [w, h] : {std::pair{37, 9}, {20, 5}, {50, 12}}) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h, 0xEE);
    ASSERT_EQ(pcx::decode_into(file.data(), file.size(), kPalette, px.data(), w, h), 0) << w;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(px[y * w + x], x < 37 && y < 9 ? want.px[y * 37 + x] : 0xEE)
            << w << "x" << h << " at " << x << "," << y;
  }
  std::vector<uint8_t> lying = file;
  const uint8_t huge[] = {0xFF, 0x0F, 0xFF, 0x0F};  // 4096 x 4096 without the data
  std::copy(std::begin(huge), std::end(huge), lying.begin() + 8);
  EXPECT_LT(pcx::check(lying.data(), lying.size()), 0);
  std::vector<uint8_t> px(37 * 9);
  std::vector<uint8_t> cut(file.begin(), file.end() - 10);
  EXPECT_LT(pcx::decode_into(cut.data(), cut.size(), kPalette, px.data(), 37, 9), 0);
}

TEST(Pcx, LinesLongerThanTheWidestPictureAreRefusedBeforeAllocating) {
  // A 24-bit picture one pixel wide and 4096 high whose header claims 65535
  // bytes per line: 805 MB of rows, backed by 13 MB of runs.
  std::vector<uint8_t> file = header(8, 3, 1, 4096, 0xFF);
  file[67] = 0xFF;
  const size_t rows = size_t{65535} * 3 * 4096;
  file.resize(file.size() + 2 * (rows / 63 + 1), 0xFF);  // runs of 63 times colour 0xFF
  int refused = memory_limit::run_capped(256u << 20, [&] {
    pcx::Image img;
    return pcx::decode(file.data(), file.size(), kPalette, img) < 0 ? 0 : 1;
  });
  EXPECT_EQ(refused, 0) << "1: decoded; " << memory_limit::kOutOfMemory << ": it ran out of memory";
}

TEST(Pcx, LibraryPictureGoesIntoBufferClipped) {
  const std::string dir = imgtest::temp_dir("pcx_lib");
  imgtest::InDir in(dir);
  pcx::Image img = pattern(8, 4);
  std::vector<uint8_t> cut = pcx::encode(pattern(37, 9));
  cut.resize(cut.size() - 20);  // its data ends too soon
  ASSERT_EQ(library::write(dir + "/RESOURCE.M01", {{"TEBAT.PCX", pcx::encode(img)}}), 0);
  library::Library lib;
  ASSERT_EQ(library::open("RESOURCE.M01", lib), 0);

  uint8_t pal[48];
  ASSERT_EQ(pcx::lib_palette(lib, "tebat.pcx", pal), 0);
  EXPECT_EQ(0, std::memcmp(pal, img.palette, 48));
  EXPECT_EQ(pcx::lib_palette(lib, "NONE.PCX", pal), -1);

  vbuffer::Buffer b;
  EXPECT_EQ(pcx::lib_to_buffer(lib, "TEBAT.PCX", b, 0, 0), -3);  // not created
  ASSERT_EQ(vbuffer::create(b, vbuffer::kConventional, 10, 6), 0);
  vbuffer::clear(b, 7);
  ASSERT_EQ(pcx::lib_to_buffer(lib, "TEBAT.PCX", b, 5, 3), 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) {
      int want = (x >= 5 && y >= 3) ? img.px[(y - 3) * 8 + (x - 5)] : 7;
      EXPECT_EQ(b.px[y * 10 + x], want) << x << "," << y;
    }
  EXPECT_EQ(pcx::lib_to_buffer(lib, "NONE.PCX", b, 0, 0), -1);

  // Decoded in place at (0, 0): the part that fits, the rest left alone.
  ASSERT_EQ(
      library::write(dir + "/RESOURCE.M01", {{"TEBAT.PCX", pcx::encode(img)}, {"CUT.PCX", cut}}),
      0);
  ASSERT_EQ(library::open("RESOURCE.M01", lib), 0);
  for (auto [w, h] : {std::pair{10, 6}, {5, 3}}) {
    ASSERT_EQ(vbuffer::create(b, vbuffer::kConventional, w, h), 0);
    vbuffer::clear(b, 7);
    ASSERT_EQ(pcx::lib_into_buffer(lib, "TEBAT.PCX", b), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(b.px[y * w + x], x < 8 && y < 4 ? img.px[y * 8 + x] : 7)
            << w << ": " << x << "," << y;
  }
  EXPECT_EQ(pcx::lib_into_buffer(lib, "CUT.PCX", b), -2);
  EXPECT_EQ(pcx::lib_into_buffer(lib, "NONE.PCX", b), -1);
  vbuffer::destroy(b);
  EXPECT_EQ(pcx::lib_into_buffer(lib, "TEBAT.PCX", b), -3);
}

// The decoder as plainly as it can be written: every byte of the RLE stream
// one at a time into the plane rows, every pixel from its bits. 0, or -1 when
// the data ends before the rows are full.
int plain_decode(const std::vector<uint8_t>& file, int w, int h, int bpp, int planes, int bpl,
                 std::vector<uint8_t>& px) {
  const size_t line = static_cast<size_t>(bpl) * planes, total = line * h;
  std::vector<uint8_t> raw;
  size_t pos = 128;
  while (raw.size() < total) {
    if (pos >= file.size()) return -1;
    const uint8_t c = file[pos++];
    if (file[2] == 0 || c < 0xC0) {
      raw.push_back(c);
      continue;
    }
    if (pos >= file.size()) return -1;
    const uint8_t v = file[pos++];
    for (int k = 0; k < (c & 0x3F) && raw.size() < total; ++k) raw.push_back(v);
  }
  px.assign(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* row = &raw[y * line];
      uint8_t& p = px[static_cast<size_t>(y) * w + x];
      if (bpp == 4)
        p = (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
      else
        for (int k = 0; k < 4; ++k) p |= ((row[k * bpl + x / 8] >> (7 - x % 8)) & 1) << k;
    }
  return 0;
}

// A random 16-colour picture (four planes or one of four bits) as RLE
// tokens: literals, runs of 0..63 of any byte (0xC0 and up too, runs of one
// among them), long runs that go on across rows and planes; stored without
// RLE now and then. Its end: exact, a run cut at the picture's end, bytes
// past the picture, or the data cut short.
struct RandomPicture {
  std::vector<uint8_t> file;
  int w, h, bpp, planes, bpl;
};

RandomPicture random_picture(std::mt19937& rng, int w) {
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  RandomPicture r;
  r.w = w;
  r.h = pick(1, 8);
  r.bpp = pick(0, 3) == 0 ? 4 : 1;
  r.planes = r.bpp == 1 ? 4 : 1;
  r.bpl = (w * r.bpp + 7) / 8 + pick(0, 3);
  r.file = header(r.bpp, r.planes, w, r.h, r.bpl & 0xFF);
  r.file[67] = static_cast<uint8_t>(r.bpl >> 8);
  const size_t total = static_cast<size_t>(r.bpl) * r.planes * r.h;
  const bool stored = pick(0, 9) == 0;
  r.file[2] = stored ? 0 : 1;
  size_t n = 0;
  while (n < total) {
    const int kind = pick(0, 9);
    if (stored || kind < 4) {
      r.file.push_back(static_cast<uint8_t>(stored ? pick(0, 255) : pick(0, 0xBF)));
      ++n;
    } else {
      const int count = kind < 7 ? pick(0, 8) : kind < 9 ? pick(9, 63) : 63;
      r.file.push_back(static_cast<uint8_t>(0xC0 | count));
      r.file.push_back(static_cast<uint8_t>(pick(0, 3) == 0 ? pick(0xC0, 0xFF) : pick(0, 255)));
      n += count;
    }
  }
  switch (pick(0, 3)) {
    case 0:  // bytes past the picture
      for (int k = pick(1, 70); k > 0; --k) r.file.push_back(static_cast<uint8_t>(pick(0, 255)));
      break;
    case 1:  // the data cut short (inside a run's two bytes too)
      r.file.resize(r.file.size() - std::min<size_t>(r.file.size() - 128, pick(1, 3)));
      break;
  }
  return r;
}

// Every way of turning planes into indices gives the plain decoder's
// pixels and result, decoded whole and straight into rows narrower, as wide
// and wider (the pixels past the picture left as they were), for widths
// about the vector blocks of 128 and 256 pixels and random ones up to 700.
TEST(Pcx, EveryWayGivesThePlainDecodersPixels) {
  std::vector<int> widths = {1,   2,   7,   8,   9,   15,  16,  17,  127, 128, 129, 130,
                             255, 256, 257, 383, 384, 385, 511, 512, 513, 638, 639, 640};
  std::mt19937 rng(61);
  for (int k = 0; k < 60; ++k) widths.push_back(std::uniform_int_distribution<int>(1, 700)(rng));
  int ways = 0, cut = 0;
  for (pcx::Planes way : {pcx::Planes::kPlain, pcx::Planes::kSse2, pcx::Planes::kAvx2}) {
    if (!pcx::use_planes(way)) continue;
    ++ways;
    rng.seed(30);
    for (int w : widths)
      for (int rep = 0; rep < 4; ++rep) {
        const RandomPicture r = random_picture(rng, w);
        std::vector<uint8_t> want;
        const int rc = plain_decode(r.file, r.w, r.h, r.bpp, r.planes, r.bpl, want);
        cut += rc != 0;
        const std::string what = "way " + std::to_string(static_cast<int>(way)) + ", " +
                                 std::to_string(w) + "x" + std::to_string(r.h) + " bpp " +
                                 std::to_string(r.bpp) + " bpl " + std::to_string(r.bpl);
        pcx::Image img;
        ASSERT_EQ(pcx::decode(r.file.data(), r.file.size(), kPalette, img), rc) << what;
        if (rc == 0) {
          ASSERT_EQ(img.px, want) << what;
        }
        for (auto [bw, bh] : {std::pair{w, r.h}, {w - 1, r.h}, {w + 3, r.h + 1}, {w, r.h - 1}}) {
          if (bw < 1 || bh < 1) continue;
          std::vector<uint8_t> px(static_cast<size_t>(bw) * bh, 0xEE);
          ASSERT_EQ(pcx::decode_into(r.file.data(), r.file.size(), kPalette, px.data(), bw, bh), rc)
              << what;
          if (rc != 0) continue;
          for (int y = 0; y < bh; ++y) {
            for (int x = 0; x < bw; ++x)
              ASSERT_EQ(px[y * bw + x], x < w && y < r.h ? want[y * w + x] : 0xEE)
                  << what << " into " << bw << "x" << bh << " at " << x << "," << y;
          }
        }
      }
  }
  pcx::use_planes(pcx::Planes::kFastest);
  EXPECT_GE(ways, 1);
  EXPECT_GT(cut, 0);  // the data cut short was met
}

TEST(Pcx, ScreenSurvivesTheRoundTripThroughAFile) {
  const std::string dir = imgtest::temp_dir("pcx_screen");
  imgtest::InDir in(dir);
  screen::set_palette(kPalette);
  uint8_t* px = screen::pixels();
  for (int i = 0; i < screen::kWidth * screen::kHeight; ++i)
    px[i] = static_cast<uint8_t>((i / 7 + i / 640) % 16);
  std::vector<uint8_t> before(px, px + screen::kWidth * screen::kHeight);
  ASSERT_EQ(pcx::screen_to_file("dosshell.tmp"), 0);

  screen::clear(0);
  uint64_t gen = screen::generation();
  ASSERT_EQ(pcx::file_to_screen("dosshell.tmp"), 0);
  EXPECT_NE(screen::generation(), gen);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), screen::pixels()));

  EXPECT_EQ(pcx::file_to_screen("missing.tmp"), -1);
  imgtest::write_bytes(dir + "/junk.tmp", {1, 2, 3});
  EXPECT_EQ(pcx::file_to_screen("junk.tmp"), -2);
  EXPECT_EQ(pcx::screen_to_file("no/such/dir/x.pcx"), -1);
}

}  // namespace
