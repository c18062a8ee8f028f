// The data tool's own pseudo-random numbers (splitmix64), so that one seed
// gives the same bytes with every compiler and standard library.
#pragma once
#include <cstdint>

namespace zyrdata {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in lo..hi (inclusive); lo when hi < lo.
  int range(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
  }
  // True with probability percent / 100.
  bool chance(int percent) { return range(0, 99) < percent; }
  // A value near mean: the average of three draws spread +-spread around it.
  int near(int mean, int spread) {
    int sum = 0;
    for (int i = 0; i < 3; ++i) sum += range(mean - spread, mean + spread);
    return sum / 3;
  }
  // A generator of its own for one purpose, so that adding draws elsewhere
  // does not change it.
  Rng fork(uint64_t salt) { return Rng(next() ^ (salt * 0xD1B54A32D192ED03ull)); }

 private:
  uint64_t state_;
};

}  // namespace zyrdata
