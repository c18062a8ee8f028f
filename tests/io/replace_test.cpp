#include "io/replace.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "tests/support/scratch_dir.h"

using namespace io;
namespace fs = std::filesystem;

namespace {

// The names in the scratch directory, sorted.
std::vector<std::string> names(const ScratchDir& d) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(d.dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<uint8_t> bytes(const char* s) {
  return {s, s + std::char_traits<char>::length(s)};
}

}  // namespace

// Until the commit the earlier file is untouched and the bytes sit in one
// temporary of our pattern beside it; after it only the target is left.
TEST(ReplaceFile, CommitPutsTheWholeFileInPlace) {
  ScratchDir d;
  d.write("R.TXT", bytes("old"));
  ReplaceFile f(d.path("R.TXT"));
  ASSERT_TRUE(f);
  ASSERT_EQ(std::fwrite("new!", 1, 4, f.get()), 4u);
  std::vector<std::string> during = names(d);
  ASSERT_EQ(during.size(), 2u);
  EXPECT_EQ(during[1].rfind("R.TXT.~zyr", 0), 0u) << during[1];
  EXPECT_EQ(during[1].size(), std::string("R.TXT.~zyr123456").size());
  EXPECT_EQ(d.read("R.TXT"), bytes("old"));

  ASSERT_TRUE(f.commit().ok());
  EXPECT_EQ(names(d), std::vector<std::string>{"R.TXT"});
  EXPECT_EQ(d.read("R.TXT"), bytes("new!"));
  // The private mode mkstemp gives is not kept: the file is made as fopen makes one.
  mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st;
  ASSERT_EQ(::stat(d.path("R.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  EXPECT_TRUE(d.writes.empty());  // the callers report their own writes
}

// Every failure leaves the earlier file as it was and no temporary, and the
// status names the target and the system's reason.
TEST(ReplaceFile, FailuresKeepTheEarlierFile) {
  ScratchDir d;
  {
    ReplaceFile f(d.path("NO_DIR/R.TXT"));
    EXPECT_FALSE(f);
    Status s = f.commit();
    EXPECT_EQ(s.error, Error::cannot_open);
    EXPECT_EQ(s.file, "R.TXT");
    EXPECT_EQ(s.reason(), "No such file or directory");
  }
  // A directory that is not empty cannot be replaced: the rename fails.
  fs::create_directories(d.path("BUSY/inner"));
  {
    ReplaceFile f(d.path("BUSY"));
    ASSERT_TRUE(f);
    std::fputs("x", f.get());
    EXPECT_EQ(f.commit().error, Error::write_failed);
    EXPECT_EQ(names(d), std::vector<std::string>{"BUSY"});
  }
  EXPECT_TRUE(fs::is_directory(d.path("BUSY/inner")));
  // Abandoned without a commit, at once or when it goes out of scope.
  d.write("R.TXT", bytes("o"));
  {
    ReplaceFile f(d.path("R.TXT"));
    std::fputs("abandoned", f.get());
    f.discard();
    EXPECT_EQ(names(d), (std::vector<std::string>{"BUSY", "R.TXT"}));
    ReplaceFile g(d.path("R.TXT"));
    std::fputs("abandoned", g.get());
  }
  EXPECT_EQ(names(d), (std::vector<std::string>{"BUSY", "R.TXT"}));
  EXPECT_EQ(d.read("R.TXT"), bytes("o"));
}

// A symlink at the target is replaced by the new file; the file it pointed
// to, outside the directory, keeps its bytes.
TEST(ReplaceFile, ReplacesASymlinkInsteadOfFollowingIt) {
  ScratchDir d;
  fs::create_directories(d.path("outside"));
  d.write("outside/VICTIM", bytes("keep me"));
  fs::create_symlink(d.path("outside/VICTIM"), d.path("R.RLD"));
  ReplaceFile f(d.path("R.RLD"));
  ASSERT_TRUE(f);
  std::fputs("new", f.get());
  ASSERT_TRUE(f.commit().ok());
  EXPECT_FALSE(fs::is_symlink(d.path("R.RLD")));
  EXPECT_EQ(d.read("R.RLD"), bytes("new"));
  EXPECT_EQ(d.read("outside/VICTIM"), bytes("keep me"));
}

// Start-up removes the temporaries a crashed run left, and only those: a
// temporary still being written (locked), one made a moment ago (its writer
// may not have locked it yet) and every other name stay.
TEST(ReplaceFile, StaleTemporariesAreRemoved) {
  ScratchDir d;
  d.write("A.BAK.~zyrAbC123", bytes("crashed"));
  fs::last_write_time(d.path("A.BAK.~zyrAbC123"),
                      fs::file_time_type::clock::now() - std::chrono::minutes(2));
  d.write("N.BAK.~zyrNew123", bytes("just made"));
  d.write("A.BAK", bytes("kept"));
  d.write("A.BAK.tmp", bytes("not ours"));
  d.write("B.~zyr12", bytes("not ours either"));
  fs::create_symlink(d.path("A.BAK"), d.path("C.RLD.~zyrxyzXYZ"));
  ReplaceFile live(d.path("L.TXT"));
  ASSERT_TRUE(live);
  const std::string live_name = fs::path(live.temp_path()).filename().string();
  // A writer stalled for minutes still holds its temporary's lock.
  fs::last_write_time(live.temp_path(), fs::file_time_type::clock::now() - std::chrono::minutes(2));

  EXPECT_EQ(remove_stale_temporaries(d.dir.string()), 1);
  EXPECT_EQ(names(d),
            (std::vector<std::string>{"A.BAK", "A.BAK.tmp", "B.~zyr12", "C.RLD.~zyrxyzXYZ",
                                      live_name, "N.BAK.~zyrNew123"}));
  std::fputs("live", live.get());
  EXPECT_TRUE(live.commit().ok());
  EXPECT_EQ(d.read("L.TXT"), bytes("live"));
}
