// Screen storage, the command shell, the memory report and the quit question.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/ui/toolkit_test.h"

using namespace uitest;

namespace {

// Holds one game directory for the suite. The before.bin and after.bin pictures are written there
// by different commands, so they are compared straight after the run that made them.
class Services : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dir_ = new std::string(game_dir("services")); }
  static const std::string& dir() { return *dir_; }
  static std::string* dir_;
};
std::string* Services::dir_ = nullptr;

// Each variant is driven to its exact capacity and then one step beyond: seven saves for the team
// editor, two for the stats keeper.
TEST_F(Services, SavedRectanglesNestAndUnwind) {
  struct Case {
    bool keeper;
    int levels;
  };
  for (const Case& c : {Case{false, 7}, Case{true, 2}}) {
    SCOPED_TRACE(c.keeper ? "stats keeper" : "team editor");
    auto ok = host(dir(), {"save", std::to_string(c.levels)}, "", {}, c.keeper);
    ASSERT_EQ(ok.status, 0) << ok.trace;
    EXPECT_EQ(results(ok, "saved").size(), static_cast<size_t>(c.levels));
    // Overlapping saves undone in reverse order give back the first picture.
    EXPECT_EQ(load_frame(dir() + "/after.bin").px, load_frame(dir() + "/before.bin").px);

    // With eight levels asked of the team editor, seven saves are reported and the eighth ends the
    // program, so the count stays at the limit.
    auto over = host(dir(), {"save", std::to_string(c.levels + 1)}, "", {}, c.keeper);
    EXPECT_EQ(over.status, 2);
    EXPECT_EQ(results(over, "saved").size(), static_cast<size_t>(c.levels));
    EXPECT_TRUE(scenario::has_line(over, "fatal text=\"Out of screen storage buffers.\""));
  }
}

TEST_F(Services, ShellKeepsTheScreenAndRemindsTheUser) {
  // The replacement shell writes the prompts it was given to files beside itself and exits at
  // once, so the test needs no input.
  const std::string shell = dir() + "/fake-shell";
  scenario::write_file(shell,
                       "#!/bin/sh\n"
                       "printf '%s' \"$PROMPT\" > \"$(dirname \"$0\")/prompt.txt\"\n"
                       "printf '%s' \"$PS1\" > \"$(dirname \"$0\")/ps1.txt\"\n");
  std::filesystem::permissions(shell, std::filesystem::perms::owner_all);
  const std::string reminder = "\r\nType EXIT for Corvanne Baseball\r\n";

  auto r = host(dir(), {"dosshell"}, "", {"COMSPEC=" + shell, "PROMPT=$P$G", "PS1=$ "});
  ASSERT_EQ(r.status, 0) << r.trace;
  // The empty command means that the shell is started without anything to run.
  EXPECT_TRUE(scenario::has_line(r, "shell command=\"\""));
  EXPECT_EQ(scenario::read_file(dir() + "/prompt.txt"), reminder + "$P$G");
  EXPECT_EQ(scenario::read_file(dir() + "/ps1.txt"), reminder + "$ ");
  EXPECT_EQ(result(r, "prompt"), "$P$G");  // put back afterwards
  EXPECT_EQ(load_frame(dir() + "/after.bin").px, load_frame(dir() + "/before.bin").px);
  EXPECT_FALSE(scenario::file_exists(dir() + "/dosshell.tmp"));

  // No PROMPT at all: the shell's prompt is just the reminder, and the
  // variable is gone again afterwards.
  unsetenv("PROMPT");
  // The variable had to be removed from the test's own environment, because leaving it out of this
  // list would not unset an inherited one. It stays unset for the rest of the process.
  auto bare = host(dir(), {"dosshell"}, "", {"COMSPEC=" + shell});
  ASSERT_EQ(bare.status, 0) << bare.trace;
  EXPECT_EQ(scenario::read_file(dir() + "/prompt.txt"), reminder);
  EXPECT_EQ(result(bare, "prompt"), "(unset)");
}

TEST_F(Services, MemoryReportInBothForms) {
  // The platform's default pools: 640 KB conventional, 8 MB extended.
  struct Case {
    bool keeper, conventional;
    const char* line;
  };
  // The figures are 640 * 1024 = 655360 and 8 * 1024 * 1024 = 8388608. The expected strings are
  // parts of a trace line; the last stops after the conventional figure.
  const Case cases[] = {
      {false, false, "title=\"Available Memory\" lines=\"Extended : 8388608\" buttons=\"OK\""},
      {false, true, "title=\"Available Memory\" lines=\"Conventional :  655360\" buttons=\"OK\""},
      {true, false,
       "title=\"Virtual Buffer Memory Report\" lines=\"Storage Memory: Extended\\nConventional:  "
       "655360\\n"
       "Extended    : 8388608\" buttons=\"OK\""},
      {true, true, "lines=\"Storage Memory: Conventional\\nConventional:  655360\\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> env;
    if (c.conventional) env.push_back("HOST_CONVENTIONAL=1");
    auto r = host(dir(), {"memrpt"}, "key Enter\n", env, c.keeper);
    ASSERT_EQ(r.status, 0) << r.trace;
    EXPECT_TRUE(scenario::has_line(r, c.line)) << r.trace;
    EXPECT_EQ(result(r, "answer"), "0");
  }
}

// Answering "No" returns 1 to the caller. Answering "Yes" terminates the host inside the call,
// with status 0, so no answer is ever reported and the lookup gives "(none)".
TEST_F(Services, WantToQuit) {
  auto no = host(dir(), {"quit"}, "key Tab\nkey Enter\n");
  EXPECT_TRUE(scenario::has_line(
      no,
      "box-open kind=\"alert\" title=\"Exit Program\" "
      "lines=\"Are you sure you want\\nto exit this program?\" buttons=\"Yes|No\""));
  EXPECT_EQ(result(no, "answer"), "1");
  auto yes = host(dir(), {"quit"}, "key Enter\n");
  EXPECT_EQ(yes.status, 0);
  EXPECT_TRUE(scenario::has_line(yes, "host terminate=\"1\""));
  EXPECT_EQ(result(yes, "answer"), "(none)");
}

}  // namespace
