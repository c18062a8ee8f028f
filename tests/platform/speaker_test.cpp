// The speaker of the window backend, with no display needed: SDL's disk
// audio driver records what we play, and a machine without a sound device
// runs silent.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/scenario.h"

namespace {

// A word for the shell, quoted whatever it holds (a build folder may hold a space).
std::string quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

int run_beep(const std::string& audio_env, int hz, int ms) {
  std::string command =
      "env -u ZYR_SCRIPT -u ZYR_TRACE SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
      audio_env + " " + quoted(IO_PROBE_BIN) + " beep " + std::to_string(hz) + " " +
      std::to_string(ms) + " > /dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Speaker, ToneIsASquareWaveOfItsFrequencyThenSilence) {
  const std::string dir = scenario::make_empty_dir("speaker");
  const std::string raw = dir + "/out.raw";
  ASSERT_EQ(run_beep("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + quoted(raw), 1000, 300), 0);
  const std::vector<uint8_t> bytes = scenario::read_bytes(raw);
  std::vector<int16_t> s(bytes.size() / 2);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  size_t first = s.size(), last = 0, rising = 0, high = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == 0) continue;
    EXPECT_EQ(std::abs(s[i]), 3000) << i;  // two levels, nothing between
    first = std::min(first, i);
    last = i;
    high += s[i] > 0;
    if (i > 0 && s[i] > 0 && s[i - 1] <= 0) ++rising;
  }
  ASSERT_GT(rising, 100u) << "no tone in " << s.size() << " samples";
  // 48000 samples a second: a 1000 Hz period is 48 samples.
  const double period = static_cast<double>(last - first + 1) / rising;
  EXPECT_NEAR(period, 48.0, 1.0);
  EXPECT_NEAR(static_cast<double>(high) / (last - first + 1), 0.5, 0.02);  // half high, half low
  EXPECT_EQ(s.back(), 0);                                                  // sound(0) silenced it
}

TEST(Speaker, NoSoundDeviceIsNoReasonToStop) {
  EXPECT_EQ(run_beep("SDL_AUDIODRIVER=none-such", 1000, 50), 0);
  EXPECT_EQ(run_beep("SDL_AUDIODRIVER=dummy", 1000, 50), 0);
}

}  // namespace
