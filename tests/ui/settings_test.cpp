// The settings file read in process: each line's value taken, or refused
// with a word on standard error and the default kept.
#include "ui/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/scenario.h"

namespace {

// The flag says whether a complaint is expected on standard error, and the predicate judges the
// settings read. A std::function is needed because one lambda captures the directory, which a
// plain function pointer cannot hold.
struct Case {
  const char* line;
  bool refused;
  std::function<bool(const Settings&)> holds;
};

// The file is rewritten with a single line for each case, so a value from an earlier case cannot
// carry over.
TEST(Settings, EachLineIsTakenOrRefusedWithItsDefaultKept) {
  const std::string dir = scenario::make_empty_dir("settings-lines");
  const std::string path = dir + "/zyr.ini";
  // Scale is accepted from 1 to 8; 0 and 9 fall just outside. For "scale = 0" the value and the
  // default are both 0, so only the complaint shows the refusal. A # after a blank starts a
  // comment, while the one in "/games/#2" stays in the path. The queue name "-oraw" draws a
  // complaint but is still stored. A relative directory is taken from the settings file's own
  // folder.
  const Case cases[] = {
      {"scale = 1", false, [](const Settings& s) { return s.scale == 1; }},
      {"scale = 8", false, [](const Settings& s) { return s.scale == 8; }},
      {"scale = 0", true, [](const Settings& s) { return s.scale == 0; }},
      {"scale = 9", true, [](const Settings& s) { return s.scale == 0; }},
      {"scale = -1", true, [](const Settings& s) { return s.scale == 0; }},
      {"scale = 2x", true, [](const Settings& s) { return s.scale == 0; }},
      {"scale = 3 # three", false, [](const Settings& s) { return s.scale == 3; }},
      {"scale = 4 ; four", false, [](const Settings& s) { return s.scale == 4; }},
      {"SCALE = 5", false, [](const Settings& s) { return s.scale == 5; }},
      {"fullscreen = yes", false, [](const Settings& s) { return s.fullscreen; }},
      {"fullscreen = maybe", true, [](const Settings& s) { return !s.fullscreen; }},
      {"sound = off", false, [](const Settings& s) { return !s.sound; }},
      {"printer = raw", false, [](const Settings& s) { return s.printer_raw; }},
      {"printer = RAW", false, [](const Settings& s) { return s.printer_raw; }},
      {"printer = loud", true, [](const Settings& s) { return !s.printer_raw; }},
      {"printer_queue = PDF", false, [](const Settings& s) { return s.printer_queue == "PDF"; }},
      {"printer_queue = -oraw", true, [](const Settings& s) { return s.printer_queue == "-oraw"; }},
      {"directory = /games/#2", false,
       [](const Settings& s) { return s.directory == "/games/#2"; }},
      {"directory = games", false,
       [dir](const Settings& s) { return s.directory == dir + "/games"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    scenario::write_file(path, std::string(c.line) + "\n");
    // Capture encloses just the read, so that nothing else written to standard error counts as a
    // complaint.
    testing::internal::CaptureStderr();
    const Settings s = read_settings(path);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(c.holds(s));
    // Works both ways: a refused line must say something and an accepted one must be silent.
    EXPECT_EQ(!err.empty(), c.refused) << err;
  }
}

}  // namespace
