// What the toolkit's scenario tests share: running the test host in a game
// directory, reading the frames it dumps and the results it traces, and the
// metrics of the game's fonts.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/library.h"
#include "platform/text.h"
#include "tests/support/scenario.h"

namespace uitest {

// 640 x 480 colour indices as the host dumped them.
struct Frame {
  std::vector<uint8_t> px;
  int at(int x, int y) const { return px.at(static_cast<size_t>(y) * 640 + x); }
};

inline Frame load_frame(const std::string& path) {
  Frame f;
  f.px = scenario::read_bytes(path);
  EXPECT_EQ(f.px.size(), 640u * 480u) << path;
  f.px.resize(640 * 480);
  return f;
}

// The host's backdrop colour at (x, y), for "this pixel was put back" checks.
inline int backdrop(int x, int y) {
  return ((x / 40) + (y / 40)) % 16;
}

inline std::string game_dir(const std::string& name) {
  return scenario::make_game_dir(name);
}

inline scenario::Result host(const std::string& dir, const std::vector<std::string>& args,
                             const std::string& script, std::vector<std::string> env = {},
                             bool keeper = false) {
  if (keeper) env.push_back("TOOLKIT_PROFILE=keeper");
  return scenario::run(TOOLKIT_HOST, dir, args, script, env);
}

// Values of `host KEY="..."` lines, in order.
inline std::vector<std::string> results(const scenario::Result& r, const std::string& key) {
  std::vector<std::string> out;
  const std::string head = "host " + key + "=\"";
  for (const std::string& l : r.lines)
    if (l.rfind(head, 0) == 0) out.push_back(l.substr(head.size(), l.size() - head.size() - 1));
  return out;
}

inline std::string result(const scenario::Result& r, const std::string& key) {
  auto v = results(r, key);
  return v.empty() ? "(none)" : v.front();
}

inline std::string click(int x, int y) {
  return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
inline std::string wait_ms(int ms) {
  return "wait " + std::to_string(ms) + "\n";
}

struct Rect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

inline Rect rect_of(const std::string& s) {
  Rect r;
  std::istringstream in(s);
  in >> r.x1 >> r.y1 >> r.x2 >> r.y2;
  return r;
}

// A font of the game directory's RESOURCE.M01, made current in this process
// for measuring.
struct Font {
  text::Font font;
  explicit Font(const std::string& dir, const std::string& name) {
    library::Library lib;
    EXPECT_EQ(library::open(dir + "/RESOURCE.M01", lib), 0);
    EXPECT_EQ(text::load(lib, name, font), 0) << name;
  }
  int width(const std::string& s, int face = 0) {
    text::set_font(&font);
    text::set_face(face);
    return text::string_width(s);
  }
  int height() {
    text::set_font(&font);
    return text::char_height();
  }
};

}  // namespace uitest
