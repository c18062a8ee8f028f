// The batter and pitcher pages as a user sees them, checked in screenshots
// against the game's own pictures, fonts, field map and stat order map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "formats/field.h"
#include "formats/tables.h"
#include "formats/team_database.h"
#include "platform/backend.h"
#include "platform/gif.h"
#include "platform/library.h"
#include "platform/pcx.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "tests/teamedit/run.h"

namespace {

struct Box {
  int x1, y1, x2, y2;
};

// What the page test needs from the game directory.
struct Game {
  std::string dir;
  std::vector<uint8_t> m01;
  std::vector<library::Entry> entries;
  uint8_t pal[48] = {};
  std::vector<Box> fields;
  std::vector<std::pair<std::string, int>> batmap, pitmap;  // caption, file index

  explicit Game(const std::string& d) : dir(d) {
    m01 = scenario::read_bytes(dir + "/RESOURCE.M01");
    EXPECT_EQ(library::parse(m01.data(), m01.size(), entries), 0);
    pcx::Image hats = Picture("HATS.PCX");
    std::memcpy(pal, hats.palette, 48);
    std::vector<int> v;
    for (const std::string& l : Lines("TEFIELDS.MAP")) v.push_back(std::atoi(l.c_str()));
    for (size_t i = 0; i + 3 < v.size(); i += 4)
      fields.push_back({v[i], v[i + 1] - 2, v[i + 2], v[i + 3] - 2});
    auto lines = Lines("TEREMAP.MAP");
    for (size_t j = 0; j < lines.size(); ++j) {
      size_t comma = lines[j].find(',');
      std::string cap = lines[j].substr(0, comma);
      cap.erase(0, cap.find_first_not_of(' '));
      (j < 50 ? batmap : pitmap).push_back({cap, std::atoi(lines[j].c_str() + comma + 1)});
    }
  }
  std::vector<std::string> Lines(const std::string& name) const {
    std::vector<std::string> out;
    std::string line;
    for (char c : scenario::read_file(dir + "/" + name)) {
      if (c == '\n')
        out.push_back(line), line.clear();
      else if (c != '\r')
        line += c;
    }
    if (!line.empty()) out.push_back(line);
    return out;
  }
  std::vector<uint8_t> Entry(const std::string& name) const {
    for (const auto& e : entries)
      if (e.name == name) return {m01.begin() + e.offset, m01.begin() + e.offset + e.size};
    ADD_FAILURE() << name;
    return {};
  }
  pcx::Image Picture(const std::string& name) const {
    pcx::Image img;
    auto b = Entry(name);
    EXPECT_EQ(pcx::decode(b.data(), b.size(), img), 0);
    return img;
  }
  text::Font Font(const std::string& name) const {
    text::Font f;
    auto b = Entry(name);
    EXPECT_EQ(text::parse_bdf(b.data(), b.size(), f), 0);
    return f;
  }
  uint32_t Rgb(int index) const {
    return uint32_t{platform_dac(pal[3 * index])} << 16 |
           uint32_t{platform_dac(pal[3 * index + 1])} << 8 | platform_dac(pal[3 * index + 2]);
  }
  static uint8_t platform_dac(uint8_t v) { return platform::dac_to_8bit(v & 63); }
};

// Draws s on a cleared screen as the editor does and returns the ink pixels.
std::vector<std::pair<int, int>> Ink(const text::Font& f, const std::string& s, int x, int y,
                                     int centre) {
  screen::clear(0);
  text::set_font(&f);
  text::set_face(text::kFaceTransparent);
  text::set_color(9, 0);
  if (centre) x -= text::string_width(s) / 2;
  text::put_string(s, x, y);
  std::vector<std::pair<int, int>> ink;
  for (int yy = 0; yy < 480; ++yy)
    for (int xx = 0; xx < 640; ++xx)
      if (screen::get_pixel(xx, yy) == 9) ink.push_back({xx, yy});
  return ink;
}

// Pixels of field box i that differ from `text` in yellow on black.
int FieldMismatches(const Game& g, const scenario::Png& shot, const text::Font& f, int i,
                    const std::string& text) {
  const Box& b = g.fields[i];
  auto ink = Ink(f, text, b.x1 + 1, b.y1, 0);
  int wrong = 0;
  for (int y = b.y1; y <= b.y2; ++y)
    for (int x = b.x1; x <= b.x2; ++x) {
      bool want = std::find(ink.begin(), ink.end(), std::pair{x, y}) != ink.end();
      wrong += shot.at(x, y) != g.Rgb(want ? 14 : 0);
    }
  return wrong;
}

TEST(Page, BatterPageShowsEveryFieldUnderItsCaption) {
  std::string dir = te::FixtureDir("page-batter");
  auto script = te::LoadTeam(0, 0);  // ATL94
  script.insert(script.end(), {"shot bat.png", "key Tab", "shot pit.png", "key Esc", "key Enter"});
  auto r = te::Run(dir, script, {"nogm"});
  ASSERT_EQ(r.status, 0) << r.trace;
  Game g(dir);
  ASSERT_EQ(g.fields.size(), 55u);
  ASSERT_EQ(g.batmap.size(), 50u);
  text::Font efont = g.Font("EFONT.SYS"), tfont = g.Font("PIOFNT.SYS");
  auto shot = scenario::load_png(dir + "/bat.png");

  // Background from (0, 26): the band above the photo and the name plate.
  pcx::Image bat = g.Picture("TEBAT.PCX");
  for (int y = 26; y < 33; ++y)
    for (int x = 0; x < 638; x += 3)
      ASSERT_EQ(shot.at(x, y), g.Rgb(bat.px[(y - 26) * bat.width + x])) << x << "," << y;

  // The cap of ATL from the cap sheet at (8, 413).
  auto rsc = scenario::read_bytes(dir + "/ZYRHATS.RSC");
  pcx::Image hats = g.Picture("HATS.PCX");
  int hx = -1, hy = -1;
  for (int k = 0; k < 48; ++k) {
    const uint8_t* rec = &rsc[33 + 12 * k];
    if (std::strncmp(reinterpret_cast<const char*>(rec), "ATL", 3) == 0) {
      hx = rec[4] | rec[5] << 8;
      hy = rec[6] | rec[7] << 8;
      break;
    }
  }
  ASSERT_GE(hx, 0);
  for (int y = 0; y < 59; ++y)
    for (int x = 0; x < 76; ++x)
      ASSERT_EQ(shot.at(8 + x, 413 + y), g.Rgb(hats.px[(hy + y) * hats.width + hx + x]));

  // The title centred on 320 at y 435 in the club's colours, its shadow at
  // +2 wherever the title does not cover it.
  auto title = Ink(tfont, "Atlanta '94", 320, 435, 1);
  auto shadow = Ink(tfont, "Atlanta '94", 322, 437, 1);
  ASSERT_FALSE(title.empty());
  for (auto [x, y] : title)
    ASSERT_EQ(shot.at(x, y), g.Rgb(formats::titlecolor[0])) << x << "," << y;
  for (auto [x, y] : shadow) {
    if (std::find(title.begin(), title.end(), std::pair{x, y}) == title.end()) {
      ASSERT_EQ(shot.at(x, y), g.Rgb(formats::titleshadow[0])) << x << "," << y;
    }
  }

  // Every field: the text of its statistic in yellow on black inside its box,
  // and the caption the map gives it above.
  auto expected = [&](int i) -> std::string {
    switch (i) {
      case 0:
        return "Batter 0";
      case 1:
        return "ATL";
      case 2:
        return "R";
      case 3:
        return "L";
      case 4:
        return "C";
    }
    int file = g.batmap[i - 5].second;
    return std::to_string(file == 42 ? 100 : 1000 + file);
  };
  for (int i = 0; i < 55; ++i) {
    SCOPED_TRACE("field " + std::to_string(i));
    const Box& b = g.fields[i];
    auto ink = Ink(efont, expected(i), b.x1 + 1, b.y1, 0);
    int mismatches = 0;
    for (int y = b.y1; y <= b.y2; ++y)
      for (int x = b.x1; x <= b.x2; ++x) {
        bool want = std::find(ink.begin(), ink.end(), std::pair{x, y}) != ink.end();
        uint32_t c = shot.at(x, y);
        if (want != (c == g.Rgb(14)) || (!want && c != g.Rgb(0))) ++mismatches;
      }
    EXPECT_EQ(mismatches, 0) << expected(i);
    if (i > 4) {
      auto cap = Ink(efont, g.batmap[i - 5].first, b.x1 + (b.x2 - b.x1) / 2, b.y1 - 20, 1);
      int wrong = 0;
      for (auto [x, y] : cap) wrong += shot.at(x, y) != g.Rgb(15);
      EXPECT_EQ(wrong, 0) << g.batmap[i - 5].first;
    }
  }

  // The pitcher page: its own background, one column wider.
  auto pshot = scenario::load_png(dir + "/pit.png");
  pcx::Image pit = g.Picture("TEPIT.PCX");
  EXPECT_EQ(pshot.at(638, 27), g.Rgb(pit.px[1 * pit.width + 638]));
  EXPECT_NE(pshot.rgb, shot.rgb);
}

// The sample game's ATL94: batter 0 has photo 1080 in RESOURCE.M04 (and a
// different picture of that name in PHOTOS), batter 2 has 1081 only in
// PHOTOS, batter 3 has 1082 nowhere.
TEST(Page, PhotoFromTheLibraryElseThePhotosFolderElseTheNoPhotoBox) {
  std::string dir = scenario::make_game_dir("page-photo");
  auto r = te::Run(
      dir,
      {"key Enter", "key Enter", "key Tab", "key Tab", "key Tab", "key Enter", "shot p0.png",
       "key Down", "key Down", "shot p2.png", "key Down", "shot p3.png", "key Esc", "key Enter"},
      {"nogm"});
  ASSERT_EQ(r.status, 0) << r.trace;
  ASSERT_TRUE(scenario::has_line(r, "(ZYR_94.BTR)")) << r.trace;
  int32_t offset = -1;
  BB_TFB t;
  ASSERT_EQ(formats::find_key(dir + "/ZYR_94.MAP", "ATL94", offset), io::Error::none);
  ASSERT_EQ(formats::read_team(dir + "/ZYR_94.BTR", offset, t), io::Error::none);
  for (auto [b, photo] : {std::pair{0, 1080}, {2, 1081}, {3, 1082}}) {
    int16_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(&t.bd[b]) + offsetof(BATTERDATA, pstat) + 84, 2);
    ASSERT_EQ(v, photo) << "batter " << b;
  }
  Game g(dir);
  auto m04 = scenario::read_bytes(dir + "/RESOURCE.M04");
  std::vector<library::Entry> photos;
  ASSERT_EQ(library::parse(m04.data(), m04.size(), photos), 0);
  auto decode = [&](const std::vector<uint8_t>& bytes) {
    gif::Image img;
    EXPECT_EQ(gif::decode(bytes.data(), bytes.size(), g.pal, img), 0);
    EXPECT_EQ(img.width, 56);
    EXPECT_EQ(img.height, 62);
    return img;
  };
  auto from_library = [&](const std::string& name) {
    for (const auto& e : photos)
      if (e.name == name) return decode({m04.begin() + e.offset, m04.begin() + e.offset + e.size});
    ADD_FAILURE() << name;
    return gif::Image{};
  };
  // The picture at (23, 51)-(78, 112) under a black outline (23, 51)-(78, 113).
  auto photo_mismatches = [&](const scenario::Png& shot, const gif::Image& img) {
    int wrong = 0;
    for (int y = 51; y <= 113; ++y)
      for (int x = 23; x <= 78; ++x) {
        bool edge = x == 23 || x == 78 || y == 51 || y == 113;
        uint32_t want = edge ? g.Rgb(0) : g.Rgb(img.px[(y - 51) * img.width + (x - 23)]);
        wrong += shot.at(x, y) != want;
      }
    return wrong;
  };
  gif::Image lib1080 = from_library("PP001080.GIF");
  gif::Image dir1080 = decode(scenario::read_bytes(dir + "/PHOTOS/PP001080.GIF"));
  gif::Image dir1081 = decode(scenario::read_bytes(dir + "/PHOTOS/PP001081.GIF"));
  ASSERT_NE(lib1080.px, dir1080.px);
  auto p0 = scenario::load_png(dir + "/p0.png"), p2 = scenario::load_png(dir + "/p2.png"),
       p3 = scenario::load_png(dir + "/p3.png");
  EXPECT_EQ(photo_mismatches(p0, lib1080), 0);
  EXPECT_EQ(photo_mismatches(p2, dir1081), 0);

  // No photo: the grey box (8, 33)-(95, 129) with its two white lines.
  text::Font efont = g.Font("EFONT.SYS");
  auto ink = Ink(efont, "No Photo", 51, 59, 1), more = Ink(efont, "On File", 51, 89, 1);
  ink.insert(ink.end(), more.begin(), more.end());
  int wrong = 0;
  for (int y = 33; y <= 129; ++y)
    for (int x = 8; x <= 95; ++x) {
      bool text = std::find(ink.begin(), ink.end(), std::pair{x, y}) != ink.end();
      wrong += p3.at(x, y) != g.Rgb(text ? 15 : 8);
    }
  EXPECT_EQ(wrong, 0);

  // The name plate (98, 34)-(630, 68): grey, the name centred on 360 at
  // y 36 in the club's title colour over its shadow at +2.
  text::Font tfont = g.Font("PIOFNT.SYS");
  std::string name = formats::field_string(t.bd[0].name);
  auto title = Ink(tfont, name, 360, 36, 1), shadow = Ink(tfont, name, 362, 38, 1);
  ASSERT_FALSE(title.empty());
  wrong = 0;
  for (int y = 34; y <= 68; ++y)
    for (int x = 98; x <= 630; ++x) {
      bool t = std::find(title.begin(), title.end(), std::pair{x, y}) != title.end();
      bool s = std::find(shadow.begin(), shadow.end(), std::pair{x, y}) != shadow.end();
      uint32_t want = g.Rgb(t ? formats::titlecolor[0] : s ? formats::titleshadow[0] : 7);
      wrong += p0.at(x, y) != want;
    }
  EXPECT_EQ(wrong, 0);
}

// Position 0 shows "C" without counting as a change; -1 and five digits show
// as they are; the blank 25th row shows only the club and "-1  ".
TEST(Page, OddValuesAndTheBlankRow) {
  std::string dir = te::FixtureDir("page-odd");
  BB_TFB t = fixture::Team("ATL94", 4, 3, 0);
  t.bd[0].position = 0;
  const int16_t minus = -1, big = 12345;
  char* stats = reinterpret_cast<char*>(&t.bd[0]) + offsetof(BATTERDATA, pstat);
  std::memcpy(stats + 2 * 0, &minus, 2);  // GP
  std::memcpy(stats + 2 * 1, &big, 2);    // AB
  fixture::WriteDatabase(dir, "ZYR_94.MAP", "ZYR_94.BTR", {t});
  auto script = te::LoadTeam(0, 0);
  script.insert(script.end(), {"shot b0.png", "key Up", "shot b24.png", "key Esc", "key Enter"});
  auto r = te::Run(dir, script);
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_EQ(te::BoxLine(r, "Leaving ..."), "") << "the position mended on show is no change";
  EXPECT_TRUE(scenario::has_line(r, "exec program=\"ZYRGM.EXE\""));
  Game g(dir);
  text::Font efont = g.Font("EFONT.SYS");
  auto field_of = [&](int file) {
    for (size_t j = 0; j < g.batmap.size(); ++j)
      if (g.batmap[j].second == file) return 5 + static_cast<int>(j);
    ADD_FAILURE() << file;
    return 0;
  };
  auto b0 = scenario::load_png(dir + "/b0.png");
  EXPECT_EQ(FieldMismatches(g, b0, efont, 4, "C"), 0);
  EXPECT_EQ(FieldMismatches(g, b0, efont, field_of(0), "-1  "), 0);
  EXPECT_EQ(FieldMismatches(g, b0, efont, field_of(1), "12345"), 0);
  auto b24 = scenario::load_png(dir + "/b24.png");
  for (int i = 0; i < 55; ++i) {
    std::string want = i == 1 ? "ATL " : i == field_of(42) ? "-1  " : "";
    EXPECT_EQ(FieldMismatches(g, b24, efont, i, want), 0) << "field " << i;
  }
}

// A club without a cap record (here ATL's record names only "AT") is told on
// every redraw; the cap area keeps the page background.
TEST(Page, MissingCapIsToldOnEveryRedraw) {
  std::string dir = te::FixtureDir("page-nocap");
  auto rsc = scenario::read_bytes(dir + "/ZYRHATS.RSC");
  for (int k = 0; k < 48; ++k)
    if (std::memcmp(&rsc[33 + 12 * k], "ATL", 3) == 0) rsc[33 + 12 * k + 2] = 0;
  scenario::write_bytes(dir + "/ZYRHATS.RSC", rsc);
  auto script = te::LoadTeam(0, 0);
  // Each redraw's box takes an Enter.
  script.insert(script.end(),
                {"key Enter", "key Down", "key Enter", "shot b1.png", "key Esc", "key Enter"});
  auto r = te::Run(dir, script);
  ASSERT_EQ(r.status, 0) << r.trace;
  const std::string box = "lines=\"No hat found for 'ZYR_94.BTR'\"";
  int first = scenario::find_line(r, box);
  ASSERT_GE(first, 0) << r.trace;
  EXPECT_GE(scenario::find_line(r, box, first + 1), 0) << r.trace;
  Game g(dir);
  pcx::Image bat = g.Picture("TEBAT.PCX");
  auto shot = scenario::load_png(dir + "/b1.png");
  int wrong = 0;
  for (int y = 413; y < 472; ++y)
    for (int x = 8; x < 84; ++x) wrong += shot.at(x, y) != g.Rgb(bat.px[(y - 26) * bat.width + x]);
  EXPECT_EQ(wrong, 0);
}

}  // namespace

// Without extended memory the pitcher picture is kept in no buffer: both
// pages still show exactly as they do with it, and the run starts at all
// in the smaller pool.
TEST(Page, WithoutExtendedMemoryBothPagesLookTheSame) {
  std::string dir = te::FixtureDir("page-noxms");
  auto script = te::LoadTeam(0, 0);
  // The second pitcher page is drawn from the picture kept from the first.
  script.insert(script.end(), {"shot bat.png", "key Tab", "shot pit.png", "key Down",
                               "shot pit2.png", "key Esc", "key Enter"});
  auto xms = te::Run(dir, script, {"nogm"});
  ASSERT_EQ(xms.status, 0) << xms.trace;
  for (const char* shot : {"bat", "pit", "pit2"})
    std::rename((dir + "/" + shot + ".png").c_str(), (dir + "/" + shot + "-xms.png").c_str());
  auto conventional = te::Run(dir, script, {"nogm", "NOXMS"});
  ASSERT_EQ(conventional.status, 0) << conventional.trace;
  EXPECT_FALSE(scenario::has_line(conventional, "fatal"));
  for (std::string shot : {"bat", "pit", "pit2"})
    EXPECT_EQ(scenario::load_png(dir + "/" + shot + ".png").rgb,
              scenario::load_png(dir + "/" + shot + "-xms.png").rgb)
        << shot;
}
