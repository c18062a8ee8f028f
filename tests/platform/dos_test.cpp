// Files by DOS name, directory search, the shell, exec and the printer.
#include "platform/dos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/platform/trace_file.h"
#include "tests/support/scenario.h"

namespace fs = std::filesystem;

namespace {

// Each test runs inside an empty folder named after itself, so the relative names it hands to
// dos:: resolve there. The current folder belongs to the whole process, which is why SetUp notes
// the old one before moving and TearDown goes back to it.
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
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next call looks for it. An existing file is replaced.
    std::ofstream(path) << text;
  }
  static void write_script(const std::string& path, const std::string& body) {
    write(path, "#!/bin/sh\n" + body);
    // Without the execute bit the script could not be started as a program.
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
  // Every part of the path is looked up on its own. PHOTOS becomes Photos even when the file after
  // it is missing; where NEW matches nothing, the spelling stays and only the backslash turns into
  // a slash.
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
  // Eight zeroed bytes for a six-byte file: the fread leaves buf ending in zeros, which
  // EXPECT_STREQ needs.
  char buf[8] = {};
  EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 6u);
  std::fclose(f);
  EXPECT_STREQ(buf, "league");
  EXPECT_TRUE(dos::exists("League_A.Blr"));
  EXPECT_EQ(dos::remove("LEAGUE_A.BLR"), 0);
  // Checked under the spelling on disk, since the remove was given the upper-case one.
  EXPECT_FALSE(fs::exists("league_a.blr"));
}

TEST_F(DosTest, ExactSpellingWinsOverOtherCases) {
  // The two names are separate files only on a file system that tells case apart.
  write("zyr_94.map", "lower");
  write("ZYR_94.MAP", "upper");
  EXPECT_EQ(dos::resolve("ZYR_94.MAP"), "ZYR_94.MAP");
  EXPECT_EQ(dos::resolve("zyr_94.map"), "zyr_94.map");
  EXPECT_EQ(dos::resolve("Zyr_94.Map"), "ZYR_94.MAP");  // byte order: upper case first
}

// A folder whose time does not move when it changes (times kept coarsely)
// is read again while it is young: a name made or renamed in it is found.
TEST_F(DosTest, ANameMadeInAYoungFolderIsFoundThoughItsTimeStayed) {
  write("team.dat", "");
  EXPECT_EQ(dos::resolve("TEAM.DAT"), "team.dat");
  // This miss matters: a listing remembered from here lacks new.dat, and the later lookup has to
  // notice that.
  EXPECT_EQ(dos::resolve("NEW.DAT"), "NEW.DAT");
  struct stat before;
  ASSERT_EQ(::stat(".", &before), 0);
  auto keep_time = [&] {
    // utimensat takes the access time first and the modification time second.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    // An ASSERT inside a lambda leaves only the lambda; the test body would go on, already marked
    // as failed.
    ASSERT_EQ(::utimensat(AT_FDCWD, ".", times, 0), 0);
  };
  write("new.dat", "");
  keep_time();
  EXPECT_EQ(dos::resolve("NEW.DAT"), "new.dat");
  fs::rename("team.dat", "Team.Dat");  // as many names as before
  keep_time();
  EXPECT_EQ(dos::resolve("TEAM.DAT"), "Team.Dat");
  // The old exact spelling is gone from the disk, so it too must fall through to the match that
  // ignores case.
  EXPECT_EQ(dos::resolve("team.dat"), "Team.Dat");
}

TEST_F(DosTest, FindMatchesRegularFilesOnly) {
  for (const char* n :
       {"x.rld", "ATL94.RLD", "Bos94.Rld", "a.rldx", "rld", "LEAGUE_A.BLR", "LEAGUE_AB.BLR"})
    write(n, "");
  fs::create_directory("y.RLD");
  // "rld" has no dot, "a.rldx" runs on past the pattern and y.RLD is a folder, so three names
  // remain. They come back sorted, although x.rld was created first.
  EXPECT_EQ(dos::find("*.RLD"), (std::vector<std::string>{"ATL94.RLD", "Bos94.Rld", "x.rld"}));
  // The question mark takes the A of LEAGUE_A but cannot stretch over the AB of LEAGUE_AB.
  EXPECT_EQ(dos::find("league_?.blr"), (std::vector<std::string>{"LEAGUE_A.BLR"}));
  EXPECT_TRUE(dos::find("*.BAK").empty());
}

TEST_F(DosTest, ShellRunsComspecThenShellThenBinSh) {
  // The script records its arguments and exits with 4, so the test sees both how the command is
  // handed over (after -c) and that the exit status comes back as shell's result.
  write_script("comspec", "echo \"comspec $*\" > out.txt\nexit 4\n");
  setenv("COMSPEC", (dir_ + "/comspec").c_str(), 1);
  EXPECT_EQ(dos::shell("echo hi"), 4);
  EXPECT_EQ(scenario::read_file("out.txt"), "comspec -c echo hi\n");
  EXPECT_NE(io_test::trace_text().find("shell command=\"echo hi\""), std::string::npos);

  // COMSPEC goes before SHELL, so it has to be unset for SHELL to be tried.
  unsetenv("COMSPEC");
  setenv("SHELL", "/bin/sh", 1);
  EXPECT_EQ(dos::shell("echo shell > out.txt"), 0);
  EXPECT_EQ(scenario::read_file("out.txt"), "shell\n");

  // SHELL still names a working shell here, yet the result is -1: a COMSPEC that cannot be started
  // is a failure, not a reason to try the next one.
  setenv("COMSPEC", (dir_ + "/no-such-shell").c_str(), 1);
  EXPECT_EQ(dos::shell("true"), -1);
  unsetenv("COMSPEC");
}

TEST_F(DosTest, ExecOfAMissingProgramReturnsAndSaysSo) {
  // Two trace records are expected from the one call, the attempt with its arguments and then the
  // failure.
  EXPECT_EQ(dos::exec("ZYRGM.EXE", {"RELOAD"}), -1);
  std::string t = io_test::trace_text();
  EXPECT_NE(t.find("exec program=\"ZYRGM.EXE\" args=\"RELOAD\""), std::string::npos) << t;
  EXPECT_NE(t.find("exec-failed program=\"ZYRGM.EXE\""), std::string::npos) << t;
}

// Adds a scripted lp to the test's folder and puts it first on the PATH, so print jobs end up in
// files that can be read back.
class PrinterTest : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    old_path_ = std::getenv("PATH");
    fs::create_directory("bin");
    // The system folders stay behind the test's own bin because the script needs cat.
    setenv("PATH", (dir_ + "/bin:/usr/bin:/bin").c_str(), 1);
    // The stand-in keeps its arguments (one a line) and its input, and
    // answers as lp does.
    write_script("bin/lp", "for a in \"$@\"; do echo \"$a\"; done > '" + dir_ + "/args'\ncat > '" +
                               dir_ + "/printed'\necho 'request id is Q-7 (0 file(s))'\n");
  }
  void TearDown() override {
    setenv("PATH", old_path_.c_str(), 1);
    // The printer setting outlives a test, so it is put back to the default for the next one.
    dos::set_printer({});
    DosTest::TearDown();
  }
  // One job of the given bytes: printer_close's result.
  static int print(const std::string& bytes, const dos::PrintJob& job = {}) {
    // Opens, writes and closes one job. The job is closed even when the write failed, and -100
    // (open) and -200 (write) keep those failures apart from what printer_close returns.
    dos::Printer p;
    if (dos::printer_open(p, job) != 0) return -100;
    const bool written = dos::printer_write(p, bytes.data(), bytes.size()) == 0;
    const int closed = dos::printer_close(p);
    return written ? closed : -200;
  }
  std::string old_path_;
};

// The argument vector for each mode, and what lp gets on its input.
TEST_F(PrinterTest, ModesQueueAndBody) {
  // An octal escape takes at most three digits, so \0330 is ESC followed by the character 0. Of
  // these 13 bytes, text mode drops both ESCs, \017, the tab and \177 and keeps 8; raw mode passes
  // all 13.
  const std::string bytes = "\033@\017HI\0330\tX\177\r\n\f";
  struct Case {
    // An empty queue name means no -d argument, and raw mode leaves out cpi and lpi although the
    // job sets them.
    dos::PrinterSetup setup;
    std::string args, printed;
  } cases[] = {
      {{false, ""},
       "-t\nTeam report\n-o\ndocument-format=text/plain\n-o\ncpi=17\n-o\nlpi=8\n",
       "@HI0X\r\n\f"},
      {{false, "office_2/duplex"},
       "-d\noffice_2/duplex\n-t\nTeam report\n-o\ndocument-format=text/plain\n-o\ncpi=17\n"
       "-o\nlpi=8\n",
       "@HI0X\r\n\f"},
      {{true, "Epson"}, "-d\nEpson\n-t\nTeam report\n-o\nraw\n", bytes},
  };
  for (const Case& c : cases) {
    dos::set_printer(c.setup);
    dos::PrintJob job;
    // The ESC must be gone from the title in the expected arguments, in raw mode too.
    job.title = "Team\x1b report";
    job.cpi = 17;
    job.lpi = 8;
    dos::Printer p;
    ASSERT_EQ(dos::printer_open(p, job), 0);
    ASSERT_EQ(dos::printer_write(p, bytes.data(), bytes.size()), 0);
    ASSERT_EQ(dos::printer_close(p), 0);
    // The script writes these files while it runs, so they are read only after printer_close.
    EXPECT_EQ(scenario::read_file(dir_ + "/args"), c.args) << c.setup.raw;
    EXPECT_EQ(scenario::read_file(dir_ + "/printed"), c.printed) << c.setup.raw;
    EXPECT_EQ(p.request, "Q-7");
    // The traced count is of the bytes sent on to lp, 8 in text mode, not of the 13 handed to
    // printer_write.
    EXPECT_NE(io_test::trace_text().find("printer bytes=\"" + std::to_string(c.printed.size()) +
                                         "\" mode=\"" + (c.setup.raw ? "raw" : "text") +
                                         "\" request=\"Q-7\""),
              std::string::npos)
        << io_test::trace_text();
  }
}

TEST_F(PrinterTest, QueueNames) {
  for (const char* good : {"PDF", "office_2", "lab-3.floor", "hp@host", "PDF/duplex", "a+b"})
    EXPECT_TRUE(dos::valid_queue_name(good)) << good;
  // A leading dash would make lp take the name for an option. One slash is accepted, but only with
  // text on both sides, and 128 characters are too many.
  for (const std::string& bad :
       std::vector<std::string>{"", "-oraw", "-d", "two words", "a;b", "a\nb", "$(x)", "/PDF",
                                "PDF/", "a/b/c", "a'b", std::string(128, 'q')})
    EXPECT_FALSE(dos::valid_queue_name(bad)) << bad;

  // A bad name from the settings is refused before lp is started.
  dos::set_printer({false, "-oraw"});
  dos::Printer p;
  EXPECT_EQ(dos::printer_open(p, {}), -1);
  EXPECT_NE(p.reason.find("\"-oraw\""), std::string::npos) << p.reason;
  // The scripted lp creates this file whenever it runs, so its absence shows that lp was not
  // started.
  EXPECT_FALSE(fs::exists(dir_ + "/args"));
}

// A missing lp, an lp that fails with its reason, one that fails saying
// nothing, and one that quits without reading.
TEST_F(PrinterTest, FailuresSayWhy) {
  // The PATH is cut to the test's bin so that an lp installed on the system is not found instead.
  setenv("PATH", (dir_ + "/bin").c_str(), 1);
  fs::remove("bin/lp");
  dos::Printer p;
  EXPECT_EQ(dos::printer_open(p, {}), -1);
  EXPECT_EQ(p.reason, "There is no lp command on the PATH.");
  EXPECT_NE(io_test::trace_text().find("printer-failed reason=\"There is no lp command"),
            std::string::npos);

  setenv("PATH", (dir_ + "/bin:/usr/bin:/bin").c_str(), 1);
  write_script("bin/lp", "cat > /dev/null\necho 'lp: No default destination.' >&2\nexit 1\n");
  // Opening and writing succeed although this lp will fail; its exit status is known only at the
  // close.
  ASSERT_EQ(dos::printer_open(p, {}), 0);
  EXPECT_EQ(dos::printer_write(p, "x", 1), 0);
  EXPECT_NE(dos::printer_close(p), 0);
  EXPECT_EQ(p.reason, "lp: No default destination.");
  EXPECT_NE(io_test::trace_text().find("printer-failed reason=\"lp exited with status 1\" "
                                       "lp=\"lp: No default destination.\""),
            std::string::npos)
      << io_test::trace_text();

  // Long words are broken into two lines of a box and cut after them.
  write_script("bin/lp",
               "cat > /dev/null\nfor i in 1 2 3 4 5 6 7 8 9; do echo \"lp: word$i "
               "more words here\"; done >&2\nexit 1\n");
  ASSERT_EQ(dos::printer_open(p, {}), 0);
  EXPECT_NE(dos::printer_close(p), 0);
  // rfind with position 0 tests for a prefix. The lines lp wrote are joined by spaces, the whole
  // is wrapped with a single line break, and an ellipsis stands for the rest.
  EXPECT_EQ(p.reason.rfind("lp: word1 more words here lp: word2 ", 0), 0u) << p.reason;
  EXPECT_EQ(std::count(p.reason.begin(), p.reason.end(), '\n'), 1) << p.reason;
  EXPECT_EQ(p.reason.substr(p.reason.size() - 3), "...") << p.reason;
  EXPECT_EQ(p.reason.find("word9"), std::string::npos) << p.reason;

  write_script("bin/lp", "cat > /dev/null\nexit 3\n");
  ASSERT_EQ(dos::printer_open(p, {}), 0);
  EXPECT_EQ(dos::printer_close(p), 3);
  EXPECT_EQ(p.reason, "lp exited with status 3");

  // An lp that quits without reading: the program is not killed by SIGPIPE.
  write_script("bin/lp", "exit 0\n");
  ASSERT_EQ(dos::printer_open(p, {}), 0);
  // A megabyte is more than a pipe normally holds, so the write must run into the closed end. A
  // few bytes could sit in the pipe and look written.
  std::string page(1 << 20, 'x');
  EXPECT_EQ(dos::printer_write(p, page.data(), page.size()), -1);
  // lp itself exited with 0, but the failed write still makes the close report failure.
  EXPECT_NE(dos::printer_close(p), 0);
  EXPECT_EQ(p.reason, "lp stopped reading");
}

// lp's words reach standard error only when it is a terminal and the job
// failed.
TEST_F(PrinterTest, LpWordsOnATerminalOnlyWhenItFailed) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  // Standard error is pointed at the terminal's slave side for both jobs, and this copy brings it
  // back before anything is checked.
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(slave, STDERR_FILENO);
  const int good = print("x");
  write_script("bin/lp", "cat > /dev/null\necho 'lp: The printer is not there.' >&2\nexit 1\n");
  const int bad = print("x");
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(slave);
  EXPECT_EQ(good, 0);
  EXPECT_NE(bad, 0);
  std::string seen;
  char buf[256];
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  // With the master non-blocking, the loop ends once the output is drained instead of waiting for
  // more.
  for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) seen.append(buf, n);
  ::close(master);
  EXPECT_EQ(seen.find("request id"), std::string::npos) << seen;
  EXPECT_NE(seen.find("lp: The printer is not there."), std::string::npos) << seen;
}

}  // namespace
