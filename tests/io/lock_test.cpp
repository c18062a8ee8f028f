#include "io/lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/scratch_dir.h"

using namespace io;
using Kind = Lock::Kind;

// Readers share; a writer excludes everyone and is excluded by anyone, and
// the one refused learns which file after the wait. Two handles of one
// process conflict as two programs would.
TEST(Lock, SharedAndExclusive) {
  ScratchDir d;
  d.write("LEAGUE_A.BLR", {1, 2, 3});
  const std::string path = d.path("LEAGUE_A.BLR");
  struct Row {
    Kind held, wanted;
    bool granted;
  };
  for (Row r :
       {Row{Kind::shared, Kind::shared, true}, Row{Kind::shared, Kind::exclusive, false},
        Row{Kind::exclusive, Kind::shared, false}, Row{Kind::exclusive, Kind::exclusive, false}}) {
    Lock first, second;
    ASSERT_TRUE(Lock::take(path, r.held, first).ok());
    Status s = Lock::take(path, r.wanted, second, 50);
    EXPECT_EQ(s.ok(), r.granted);
    EXPECT_EQ(second.held(), r.granted);
    if (!r.granted) {
      EXPECT_EQ(s.error, Error::locked);
      EXPECT_EQ(s.file, "LEAGUE_A.BLR");
    }
    first.release();
    if (!r.granted) {
      EXPECT_TRUE(Lock::take(path, r.wanted, second, 50).ok());
    }
  }
  Lock missing;
  Status s = Lock::take(d.path("NONE.BLR"), Kind::shared, missing);
  EXPECT_EQ(s.error, Error::cannot_open);
  EXPECT_EQ(s.reason(), "No such file or directory");
}

// A FIFO in a data file's place is refused at once, never waited on for a
// writer; a folder (the directory lock) is locked as before.
TEST(Lock, AFifoIsRefusedAtOnceAndAFolderIsLocked) {
  ScratchDir d;
  ASSERT_EQ(::mkfifo(d.path("ZYR_94.BTR").c_str(), 0600), 0);
  Lock fifo;
  Status s = Lock::take(d.path("ZYR_94.BTR"), Kind::shared, fifo);
  EXPECT_EQ(s.error, Error::not_regular);
  EXPECT_EQ(s.file, "ZYR_94.BTR");
  EXPECT_FALSE(fifo.held());
  Lock folder;
  EXPECT_TRUE(Lock::take(d.dir.string(), Kind::exclusive, folder).ok());
}
