#include "formats/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "tests/formats/scratch_dir.h"

using namespace formats;
using Temp = ReplaceFile::Temp;
using Step = ReplaceFile::Step;

namespace {

// The names in the scratch directory, sorted.
std::vector<std::string> names(const ScratchDir& d) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(d.dir))
    out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// Until the commit the earlier file is untouched and the bytes sit in one
// temporary beside it; after it only the target is left, with the new bytes.
TEST(ReplaceFile, CommitPutsTheWholeFileInPlace) {
  for (Temp temp : {Temp::fixed, Temp::unique}) {
    ScratchDir d;
    d.write("R.TXT", {'o', 'l', 'd'});
    ReplaceFile f(d.path("R.TXT"), temp);
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fwrite("new!", 1, 4, f.get()), 4u);
    std::vector<std::string> during = names(d);
    ASSERT_EQ(during.size(), 2u);
    if (temp == Temp::fixed)
      EXPECT_EQ(during[1], "R.TXT.tmp");
    else
      EXPECT_EQ(during[1].size(), std::string("R.TXT.123456").size());
    EXPECT_EQ(d.read("R.TXT"), (std::vector<uint8_t>{'o', 'l', 'd'}));

    ASSERT_EQ(f.commit(), Error::none);
    EXPECT_EQ(f.failed_step(), Step::none);
    EXPECT_EQ(names(d), std::vector<std::string>{"R.TXT"});
    EXPECT_EQ(d.read("R.TXT"), (std::vector<uint8_t>{'n', 'e', 'w', '!'}));
    // The private mode mkstemp gives is not kept: the file is made as fopen makes one.
    mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st;
    ASSERT_EQ(::stat(d.path("R.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    EXPECT_TRUE(d.writes.empty());  // the callers report their own writes
  }
}

// Every failure leaves the earlier file as it was and no temporary, and says
// which step failed.
TEST(ReplaceFile, FailuresKeepTheEarlierFile) {
  for (Temp temp : {Temp::fixed, Temp::unique}) {
    ScratchDir d;
    {
      ReplaceFile f(d.path("NO_DIR/R.TXT"), temp);
      EXPECT_FALSE(f);
      EXPECT_EQ(f.failed_step(), Step::open);
      EXPECT_EQ(f.commit(), Error::cannot_open);
    }
    // A directory that is not empty cannot be replaced: the rename fails.
    std::filesystem::create_directories(d.path("BUSY/inner"));
    {
      ReplaceFile f(d.path("BUSY"), temp);
      ASSERT_TRUE(f);
      std::fputs("x", f.get());
      EXPECT_EQ(f.commit(), Error::write_failed);
      EXPECT_EQ(f.failed_step(), Step::rename);
      EXPECT_EQ(names(d), std::vector<std::string>{"BUSY"});
    }
    EXPECT_TRUE(std::filesystem::is_directory(d.path("BUSY/inner")));
    // Abandoned without a commit, at once or when it goes out of scope.
    d.write("R.TXT", {'o'});
    {
      ReplaceFile f(d.path("R.TXT"), temp);
      std::fputs("abandoned", f.get());
      f.discard();
      EXPECT_EQ(names(d), (std::vector<std::string>{"BUSY", "R.TXT"}));
      ReplaceFile g(d.path("R.TXT"), temp);
      std::fputs("abandoned", g.get());
    }
    EXPECT_EQ(names(d), (std::vector<std::string>{"BUSY", "R.TXT"}));
    EXPECT_EQ(d.read("R.TXT"), std::vector<uint8_t>{'o'});
  }
}
