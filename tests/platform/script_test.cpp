// The script backend in this process: key names, step-by-step mouse
// commands and the virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/input.h"
#include "platform/platform.h"

namespace {

class ScriptTest : public ::testing::Test {
 protected:
  void start(const std::string& script) {
    path_ = ::testing::TempDir() + "io_script_" + std::to_string(::getpid()) + ".txt";
    std::ofstream(path_) << script;
    setenv("ZYR_SCRIPT", path_.c_str(), 1);
    input::flush_keys();
    input::mouse_reset();
    platform::init("test");
  }
  void TearDown() override {
    platform::shutdown();
    unsetenv("ZYR_SCRIPT");
    std::remove(path_.c_str());
  }
  std::string path_;
};

struct KeyCase {
  const char* name;
  std::vector<int> bytes;
  int shift;
};

TEST_F(ScriptTest, KeyNamesGiveTheBiosCodes) {
  const std::vector<KeyCase> cases = {
      {"Enter", {13}, 0},        {"Esc", {27}, 0},        {"Tab", {9}, 0},
      {"Space", {32}, 0},        {"Bksp", {8}, 0},        {"S-Tab", {0, 15}, 2},
      {"Up", {0, 72}, 0},        {"Down", {0, 80}, 0},    {"Left", {0, 75}, 0},
      {"Right", {0, 77}, 0},     {"Home", {0, 71}, 0},    {"End", {0, 79}, 0},
      {"PgUp", {0, 73}, 0},      {"PgDn", {0, 81}, 0},    {"Ins", {0, 82}, 0},
      {"Del", {0, 83}, 0},       {"C-PgUp", {0, 132}, 4}, {"C-PgDn", {0, 118}, 4},
      {"F1", {0, 59}, 0},        {"F10", {0, 68}, 0},     {"F11", {0, 133}, 0},
      {"F12", {0, 134}, 0},      {"A-F9", {0, 112}, 8},   {"A-F10", {0, 113}, 8},
      {"C-A-F12", {0, 140}, 12}, {"A-F", {0, 33}, 8},     {"A-q", {0, 16}, 8},
      {"A-P", {0, 25}, 8},       {"A-L", {0, 38}, 8},     {"A-Z", {0, 44}, 8},
      {"A-M", {0, 50}, 8},       {"x", {'x'}, 0},         {"#", {'#'}, 0},
  };
  std::string script = "# every key name\n";
  for (const KeyCase& c : cases) script += std::string("key ") + c.name + "\n";
  start(script);
  for (const KeyCase& c : cases) {
    std::vector<int> got;
    for (size_t i = 0; i < c.bytes.size(); ++i) got.push_back(input::read_key());
    EXPECT_EQ(got, c.bytes) << c.name;
    EXPECT_EQ(input::shift_flags(), c.shift) << c.name;
  }
}

TEST_F(ScriptTest, TypeGivesEachCharacterAndCommentsAreSkipped) {
  start("  # comment\n\ntype Ab 1#\nkey Enter   # trailing comment\n");
  std::string got;
  for (int i = 0; i < 6; ++i) got += static_cast<char>(input::read_key());
  EXPECT_EQ(got, "Ab 1#\r");
}

TEST_F(ScriptTest, CommandsApplyOnlyWhereTheProgramWaitsAndNoneWhileAKeyWaits) {
  start("key a\nkey b\nclick 10 20\nmove 700 -5\nclick 5 6 right\nkey z\n");
  // Polls on the way through work take nothing.
  EXPECT_FALSE(input::key_waiting());
  EXPECT_EQ(input::mouse_x(), 320);
  EXPECT_EQ(input::mouse_released(0), 0);
  input::idle();  // applies "key a"
  EXPECT_TRUE(input::key_waiting());
  input::idle();  // 'a' still waiting: nothing applied
  EXPECT_EQ(input::read_key(), 'a');
  EXPECT_EQ(input::read_key(), 'b');  // empty queue: the read waits, "key b"
  EXPECT_FALSE(input::key_waiting());
  // click = move, press, release, one wait each.
  input::idle();
  EXPECT_EQ(input::mouse_x(), 10);
  EXPECT_EQ(input::mouse_buttons(), 0);
  input::idle();
  EXPECT_EQ(input::mouse_buttons(), 1);
  EXPECT_EQ(input::mouse_buttons(), 1);  // held until the release is applied
  input::idle();
  EXPECT_EQ(input::mouse_released(0), 1);
  input::idle();
  EXPECT_EQ(input::mouse_y(), 0);  // the move, clamped to the screen
  input::idle();
  EXPECT_EQ(input::mouse_x(), 5);  // move of the right click
  input::idle();
  EXPECT_EQ(input::mouse_buttons(), 2);
  input::idle();
  EXPECT_EQ(input::mouse_buttons(), 0);
  EXPECT_EQ(input::mouse_released(1), 1);
}

TEST_F(ScriptTest, EveryPollTicksAndWaitAdvancesTheClock) {
  start("key a\nwait 2500\nkey b\n");
  uint64_t t0 = dos::clock_ms();
  EXPECT_EQ(input::read_key(), 'a');  // a poll, then a wait that applies the key
  uint64_t t1 = dos::clock_ms();
  EXPECT_EQ(t1, t0 + 2);
  long long wall = dos::wall_seconds();
  EXPECT_EQ(input::read_key(), 'b');  // a poll, two waits: the wait, then the key
  EXPECT_EQ(dos::clock_ms(), t1 + 3 + 2500);
  EXPECT_GE(dos::wall_seconds(), wall + 2);
  dos::delay(1000);
  EXPECT_EQ(dos::clock_ms(), t1 + 3 + 3500);
}

int closes = 0;
// The close handler runs its own input loop; the second request comes in it.
void count_close() {
  ++closes;
  input::idle();
}

TEST_F(ScriptTest, CloseRequestRunsTheHandlerOnceAtAWaitAndNotInsideItself) {
  closes = 0;
  platform::set_close_handler(count_close);
  start("close\nclose\nkey a\n");
  EXPECT_FALSE(input::key_waiting());
  EXPECT_EQ(closes, 0);  // a poll on the way takes no command
  EXPECT_EQ(input::read_key(), 'a');
  EXPECT_EQ(closes, 1);
  platform::set_close_handler(nullptr);
}

}  // namespace
