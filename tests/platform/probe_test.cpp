// A program under the script backend, seen from outside: exit status,
// trace, screenshots and program replacement.
#include <gtest/gtest.h>

#include "tests/support/scenario.h"

namespace {

const std::string kProbe = IO_PROBE_BIN;

TEST(ScriptRun, ProgramWaitingOnAnEmptyScriptEndsWithStatus3) {
  std::string dir = scenario::make_empty_dir("empty_script");
  scenario::Result r = scenario::run(kProbe, dir, {"echo"}, "# nothing\n");
  EXPECT_EQ(r.status, 3);
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(r.lines.back(), "script-exhausted");
}

// An input loop that never waits for the user would never take a command:
// the run ends instead of hanging.
TEST(ScriptRun, ProgramPollingWithoutEverWaitingEndsWithStatus4) {
  std::string dir = scenario::make_empty_dir("spin_script");
  scenario::Result r = scenario::run(kProbe, dir, {"spin"}, "key a\n");
  EXPECT_EQ(r.status, 4);
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(r.lines.back(), "script-stuck");
}

TEST(ScriptRun, BadScriptLineStopsTheRunAtOnce) {
  std::string dir = scenario::make_empty_dir("bad_script");
  for (const char* line :
       {"key Enter\nkey F13\n", "click 10\n", "wait soon\n", "jump 1 2\n", "close now\n"}) {
    scenario::Result r = scenario::run(kProbe, dir, {"echo"}, line);
    EXPECT_EQ(r.status, 2) << line;
    EXPECT_TRUE(scenario::has_line(r, "script-error line=")) << line;
    EXPECT_FALSE(scenario::has_line(r, "probe-")) << line;  // before the program ran
  }
}

TEST(ScriptRun, KeysClicksAndWaitsReachTheProgram) {
  std::string dir = scenario::make_empty_dir("keys");
  scenario::Result r =
      scenario::run(kProbe, dir, {"echo"}, "key F11\nclick 100 50\nwait 3000\nkey A-F\nkey q\n");
  EXPECT_EQ(r.status, 0) << r.trace;
  int f11 = scenario::find_line(r, "probe-key code=\"0 133\" shift=\"0\"");
  int click = scenario::find_line(r, "probe-click x=\"100\" y=\"50\"");
  int alt_f = scenario::find_line(r, "probe-key code=\"0 33\" shift=\"8\"");
  EXPECT_TRUE(f11 >= 0 && click > f11 && alt_f > click) << r.trace;
  // The wait shows in the clock the program reads.
  auto ms = [&](int line) {
    return std::stoll(r.lines[line].substr(r.lines[line].find("ms=\"") + 4));
  };
  ASSERT_GE(alt_f, 0);
  EXPECT_GE(ms(alt_f) - ms(f11), 3000);
  EXPECT_LT(ms(alt_f) - ms(f11), 3100);
}

TEST(ScriptRun, ShotWritesTheFrameThroughThePalette) {
  // The shot waits for the picture the probe draws with a poll in between.
  std::string dir = scenario::make_empty_dir("shot");
  scenario::Result r = scenario::run(kProbe, dir, {"echo"}, "shot frame.png\nkey q\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(scenario::has_line(r, "shot file=\"frame.png\""));
  scenario::Png png = scenario::load_png(dir + "/frame.png");
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 480);
  // Standard palette: 1 blue (0,0,42) -> 0x0000aa, 14 yellow, 15 white.
  EXPECT_EQ(png.at(0, 0), 0x0000aau);
  EXPECT_EQ(png.at(319, 479), 0x0000aau);
  EXPECT_EQ(png.at(320, 0), 0xffffffu);
  EXPECT_EQ(png.at(639, 479), 0xffffffu);
  EXPECT_EQ(png.at(100, 50), 0xffff55u);
  EXPECT_EQ(png.at(320, 240), 0xffffffu);  // no pointer drawn at its place
  EXPECT_EQ(png.at(110, 50), 0x0000aau);
}

TEST(ScriptRun, ExecRunsTheProgramOfTheDirectoryWithItsArguments) {
  std::string dir = scenario::make_empty_dir("exec");
  scenario::write_stub_program(dir, "ZYRGM.EXE");
  scenario::Result r = scenario::run(kProbe, dir, {"exec", "zyrgm.exe", "RELOAD", "two words"}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(scenario::has_line(r, "exec program=\"zyrgm.exe\" args=\"RELOAD two words\""));
  EXPECT_EQ(scenario::read_file(dir + "/ZYRGM.EXE.args"), "RELOAD two words\n");
}

}  // namespace
