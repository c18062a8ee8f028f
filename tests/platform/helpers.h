// Shared bits of the picture tests: temporary folders, shell commands, PPM files.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/tools.h"

namespace imgtest {

// The standard 16 colours, 6-bit values, spelt out here so that the tests do
// not lean on the code they check.
inline constexpr uint8_t kPalette[48] = {
    0,  0,  0,  0,  0,  42, 0,  42, 0,  0,  42, 42, 42, 0,  0,  42, 0,  42, 42, 21, 0,  42, 42, 42,
    21, 21, 21, 21, 21, 63, 21, 63, 21, 21, 63, 63, 63, 21, 21, 63, 21, 63, 63, 63, 21, 63, 63, 63};

inline uint8_t to8(uint8_t v6) {
  return static_cast<uint8_t>((v6 << 2) | (v6 >> 4));
}

inline int sh(const std::string& cmd) {
  return std::system(cmd.c_str());
}

// A fresh, empty folder for one test, below a folder of this process's own
// (runs side by side never share one), removed when the process ends.
inline std::string temp_dir(const std::string& name) {
  static const std::filesystem::path base = [] {
    auto b = std::filesystem::path(testing::TempDir()) / ("images-" + std::to_string(getpid()));
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(
          std::filesystem::path(testing::TempDir()) / ("images-" + std::to_string(getpid())), ec);
    });
    return b;
  }();
  auto dir = base / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Runs the rest of a test in a folder (DOS names resolve against it).
struct InDir {
  std::filesystem::path old = std::filesystem::current_path();
  explicit InDir(const std::string& dir) { std::filesystem::current_path(dir); }
  ~InDir() { std::filesystem::current_path(old); }
};

inline std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
inline void write_bytes(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

struct Rgb {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

inline void write_ppm(const std::string& path, const Rgb& img) {
  std::string head =
      "P6\n" + std::to_string(img.width) + " " + std::to_string(img.height) + "\n255\n";
  std::vector<uint8_t> data(head.begin(), head.end());
  data.insert(data.end(), img.rgb.begin(), img.rgb.end());
  write_bytes(path, data);
}

// A binary PPM with maxval 255, as pcxtoppm and ImageMagick write it.
inline bool read_ppm(const std::string& path, Rgb& img) {
  std::vector<uint8_t> d = read_bytes(path);
  size_t pos = 0;
  auto token = [&]() {
    std::string t;
    while (pos < d.size()) {
      if (d[pos] == '#') {
        while (pos < d.size() && d[pos] != '\n') ++pos;
      } else if (isspace(d[pos])) {
        if (!t.empty()) break;
        ++pos;
      } else {
        t += static_cast<char>(d[pos++]);
      }
    }
    return t;
  };
  if (token() != "P6") return false;
  img.width = std::stoi(token());
  img.height = std::stoi(token());
  if (token() != "255") return false;
  ++pos;
  size_t n = static_cast<size_t>(img.width) * img.height * 3;
  if (d.size() - pos < n) return false;
  img.rgb.assign(d.begin() + pos, d.begin() + pos + n);
  return true;
}

// The picture of indices in the colours of a 6-bit palette.
inline Rgb to_rgb(int w, int h, const std::vector<uint8_t>& px, const uint8_t* pal) {
  Rgb out{w, h, {}};
  for (uint8_t i : px)
    for (int c = 0; c < 3; ++c) out.rgb.push_back(to8(pal[3 * i + c]));
  return out;
}

}  // namespace imgtest
