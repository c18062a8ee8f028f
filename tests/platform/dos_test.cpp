// Files by DOS name, directory search, the shell, exec and the printer.
#include "platform/dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/platform/trace_file.h"
#include "tests/support/scenario.h"

namespace fs = std::filesystem;

namespace {

class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = fs::current_path();
    dir_ =
        scenario::make_empty_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::current_path(dir_);
  }
  void TearDown() override { fs::current_path(old_cwd_); }

  static void write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
  }
  static void write_script(const std::string& path, const std::string& body) {
    write(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all);
  }

  fs::path old_cwd_;
  std::string dir_;
};

TEST_F(DosTest, NamesResolveCaseInsensitivelyPerComponent) {
  write("league_a.blr", "league");
  fs::create_directory("Photos");
  write("Photos/pp000012.gif", "gif");
  struct Case {
    const char* dosname;
    const char* path;
  };
  for (const Case& c : std::vector<Case>{
           {"LEAGUE_A.BLR", "league_a.blr"},
           {"PHOTOS\\PP000012.GIF", "Photos/pp000012.gif"},
           {"photos/PP000012.gif", "Photos/pp000012.gif"},
           {"PHOTOS\\PP000099.GIF", "Photos/PP000099.GIF"},  // folder found, file as spelt
           {"NEW\\DOSSHELL.TMP", "NEW/DOSSHELL.TMP"},
           {"LEAGUE_B.BLR", "LEAGUE_B.BLR"},
       })
    EXPECT_EQ(dos::resolve(c.dosname), c.path) << c.dosname;

  FILE* f = dos::open("LEAGUE_A.BLR", "rb");
  ASSERT_NE(f, nullptr);
  char buf[8] = {};
  EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 6u);
  std::fclose(f);
  EXPECT_STREQ(buf, "league");
  EXPECT_TRUE(dos::exists("League_A.Blr"));
  EXPECT_EQ(dos::remove("LEAGUE_A.BLR"), 0);
  EXPECT_FALSE(fs::exists("league_a.blr"));
}

TEST_F(DosTest, ExactSpellingWinsOverOtherCases) {
  write("zyr_94.map", "lower");
  write("ZYR_94.MAP", "upper");
  EXPECT_EQ(dos::resolve("ZYR_94.MAP"), "ZYR_94.MAP");
  EXPECT_EQ(dos::resolve("zyr_94.map"), "zyr_94.map");
  EXPECT_EQ(dos::resolve("Zyr_94.Map"), "ZYR_94.MAP");  // byte order: upper case first
}

TEST_F(DosTest, FindMatchesRegularFilesOnly) {
  for (const char* n :
       {"x.rld", "ATL94.RLD", "Bos94.Rld", "a.rldx", "rld", "LEAGUE_A.BLR", "LEAGUE_AB.BLR"})
    write(n, "");
  fs::create_directory("y.RLD");
  EXPECT_EQ(dos::find("*.RLD"), (std::vector<std::string>{"ATL94.RLD", "Bos94.Rld", "x.rld"}));
  EXPECT_EQ(dos::find("league_?.blr"), (std::vector<std::string>{"LEAGUE_A.BLR"}));
  EXPECT_TRUE(dos::find("*.BAK").empty());
}

TEST_F(DosTest, ShellRunsComspecThenShellThenBinSh) {
  write_script("comspec", "echo \"comspec $*\" > out.txt\nexit 4\n");
  setenv("COMSPEC", (dir_ + "/comspec").c_str(), 1);
  EXPECT_EQ(dos::shell("echo hi"), 4);
  EXPECT_EQ(scenario::read_file("out.txt"), "comspec -c echo hi\n");
  EXPECT_NE(io_test::trace_text().find("shell command=\"echo hi\""), std::string::npos);

  unsetenv("COMSPEC");
  setenv("SHELL", "/bin/sh", 1);
  EXPECT_EQ(dos::shell("echo shell > out.txt"), 0);
  EXPECT_EQ(scenario::read_file("out.txt"), "shell\n");

  setenv("COMSPEC", (dir_ + "/no-such-shell").c_str(), 1);
  EXPECT_EQ(dos::shell("true"), -1);
  unsetenv("COMSPEC");
}

TEST_F(DosTest, ExecOfAMissingProgramReturnsAndSaysSo) {
  EXPECT_EQ(dos::exec("ZYRGM.EXE", {"RELOAD"}), -1);
  std::string t = io_test::trace_text();
  EXPECT_NE(t.find("exec program=\"ZYRGM.EXE\" args=\"RELOAD\""), std::string::npos) << t;
  EXPECT_NE(t.find("exec-failed program=\"ZYRGM.EXE\""), std::string::npos) << t;
}

class PrinterTest : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    old_path_ = std::getenv("PATH");
    fs::create_directory("bin");
    setenv("PATH", (dir_ + "/bin:/usr/bin:/bin").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", old_path_.c_str(), 1);
    DosTest::TearDown();
  }
  std::string old_path_;
};

TEST_F(PrinterTest, JobGoesToLpStandardInput) {
  write_script("bin/lp", "cat > \"" + dir_ + "/printed\"\n");
  dos::Printer p;
  ASSERT_EQ(dos::printer_open(p), 0);
  EXPECT_EQ(dos::printer_write(p, "REPORT\r\n\f", 9), 0);
  EXPECT_EQ(dos::printer_close(p), 0);
  EXPECT_EQ(scenario::read_file(dir_ + "/printed"), "REPORT\r\n\f");
  EXPECT_NE(io_test::trace_text().find("printer bytes=\"9\""), std::string::npos);
}

TEST_F(PrinterTest, MissingOrFailingLpIsReported) {
  setenv("PATH", (dir_ + "/bin").c_str(), 1);
  dos::Printer p;
  EXPECT_EQ(dos::printer_open(p), -1);
  EXPECT_NE(io_test::trace_text().find("printer-failed reason=\"lp not found on PATH\""),
            std::string::npos);

  setenv("PATH", (dir_ + "/bin:/usr/bin:/bin").c_str(), 1);
  write_script("bin/lp", "cat > /dev/null\necho 'lp: no default destination' >&2\nexit 1\n");
  ASSERT_EQ(dos::printer_open(p), 0);
  EXPECT_EQ(dos::printer_write(p, "x", 1), 0);
  EXPECT_NE(dos::printer_close(p), 0);
  EXPECT_NE(io_test::trace_text().find("printer-failed reason=\"lp exited with status 1\""),
            std::string::npos);

  // An lp that quits without reading: the program is not killed by SIGPIPE.
  write_script("bin/lp", "exit 0\n");
  ASSERT_EQ(dos::printer_open(p), 0);
  std::string page(1 << 20, 'x');
  EXPECT_EQ(dos::printer_write(p, page.data(), page.size()), -1);
  EXPECT_NE(dos::printer_close(p), 0);
}

}  // namespace
