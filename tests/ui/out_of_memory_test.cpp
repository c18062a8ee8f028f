/*
 * Asks the host for one allocation that fits and one that cannot, and tells the two outcomes apart
 * by exit status and trace.
 */
#include "ui/out_of_memory.h"

#include "tests/support/memory_limit.h"
#include "tests/ui/toolkit_test.h"

namespace {

TEST(OutOfMemory, AnAllocationThatCannotBeMetTakesTheFatalPath) {
  if (!memory_limit::kCapped)
    GTEST_SKIP() << "the address sanitizer ends a failed allocation itself";
  const std::string dir = uitest::game_dir("out_of_memory");
  scenario::Result small = uitest::host(dir, {"allocate", "1000"}, "");
  EXPECT_EQ(small.status, 0);
  EXPECT_EQ(uitest::result(small, "allocated"), "1000");

  // 2 to the power 50 bytes, more than the capped process can obtain.
  scenario::Result huge = uitest::host(dir, {"allocate", "1125899906842624"}, "");
  EXPECT_EQ(huge.status, 2);  // the host's errorexit, not an abort
  EXPECT_TRUE(scenario::has_line(huge, "fatal text=\"Out of memory.\"")) << huge.trace;
  // The run must end before it reports a size.
  EXPECT_EQ(uitest::result(huge, "allocated"), "(none)");
}

}  // namespace
