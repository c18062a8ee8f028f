// The batter and pitcher pages as a user sees them, checked in screenshots
// against the game's own pictures, fonts, field map and stat order map.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>

#include "formats/tables.h"
#include "platform/backend.h"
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
    for (size_t i = 0; i + 3 < v.size(); i += 4) fields.push_back({v[i], v[i + 1] - 2, v[i + 2], v[i + 3] - 2});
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
      if (c == '\n') out.push_back(line), line.clear();
      else if (c != '\r') line += c;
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
    return uint32_t{platform_dac(pal[3 * index])} << 16 | uint32_t{platform_dac(pal[3 * index + 1])} << 8 |
           platform_dac(pal[3 * index + 2]);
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
  for (auto [x, y] : title) ASSERT_EQ(shot.at(x, y), g.Rgb(formats::titlecolor[0])) << x << "," << y;
  for (auto [x, y] : shadow)
    if (std::find(title.begin(), title.end(), std::pair{x, y}) == title.end())
      ASSERT_EQ(shot.at(x, y), g.Rgb(formats::titleshadow[0])) << x << "," << y;

  // Every field: the text of its statistic in yellow on black inside its box,
  // and the caption the map gives it above.
  auto expected = [&](int i) -> std::string {
    switch (i) {
      case 0: return "Batter 0";
      case 1: return "ATL";
      case 2: return "R";
      case 3: return "L";
      case 4: return "C";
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

}  // namespace
