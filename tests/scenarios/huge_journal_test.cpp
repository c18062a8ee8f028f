// A journal far bigger than memory at start-up (a 3 GB sparse ZYRSAVE.JNL,
// under a 2 GB address-space limit): both programs end by themselves with a
// message, never in an abort, and no data file changes.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/scenarios/inject.h"
#include "tests/support/memory_limit.h"
#include "tests/support/scenario.h"

namespace {

namespace fs = std::filesystem;

TEST(HugeJournal, NeverEndsInAnAbort) {
  if (!memory_limit::kCapped)
    GTEST_SKIP() << "the address sanitizer ends a failed allocation itself";
  for (const char* bin : {"ZYRTE_BIN", "ZYRSK_BIN"}) {
    const std::string dir = scenario::make_game_dir(std::string("huge-journal-") + bin);
    const wf::Snapshot before = wf::snapshot(dir);
    scenario::write_file(dir + "/ZYRSAVE.JNL", "");
    fs::resize_file(dir + "/ZYRSAVE.JNL", 3ULL << 30);
    const int status = memory_limit::run_capped(2000000ULL << 10, [&] {
      const scenario::Result r = scenario::run(scenario::env(bin), dir, {}, "");
      // A fatal error (status 1) must say why; 3 is a program that went on
      // to wait for the user, past the end of the empty script.
      const bool ok = (r.status == 1 && scenario::has_line(r, "fatal text=\"Out of memory.\"")) ||
                      r.status == 3;
      if (!ok) std::fprintf(stderr, "status %d\n%s%s", r.status, r.trace.c_str(), r.err.c_str());
      return ok ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << bin;
    fs::remove(dir + "/ZYRSAVE.JNL");
    EXPECT_EQ(wf::changed(before, wf::snapshot(dir)), std::vector<std::string>{}) << bin;
  }
}

}  // namespace
