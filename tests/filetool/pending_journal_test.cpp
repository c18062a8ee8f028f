// The commands that only read say one word on stderr when a journal is in
// the directory (its change unfinished: a record may read half changed), and
// otherwise do what they always do: the same output and the same status.
// (check reports a journal among its problems.)
#include <gtest/gtest.h>

#include "tests/filetool/tool_run.h"
#include "tests/support/scenario.h"

namespace {

TEST(PendingJournal, ReadingCommandsSayAWordOnStderr) {
  const std::string dir = scenario::make_game_dir("pending-journal");
  const std::vector<std::vector<std::string>> commands = {
      {"list"}, {"show", "ATL94"}, {"export", "ATL94"}};
  const std::string note = "zyrtool: note: ZYRSAVE.JNL holds an unfinished change";
  for (const auto& args : commands) {
    const tool::Result plain = tool::run(dir, args);
    EXPECT_EQ(plain.err.find(note), std::string::npos) << args[0];
    scenario::write_file(dir + "/ZYRSAVE.JNL", "a journal another program is writing");
    const tool::Result pending = tool::run(dir, args);
    std::remove((dir + "/ZYRSAVE.JNL").c_str());
    EXPECT_EQ(pending.status, plain.status) << args[0];
    EXPECT_EQ(pending.out, plain.out) << args[0];
    const std::size_t at = pending.err.find(note);
    EXPECT_NE(at, std::string::npos) << args[0] << pending.err;
    EXPECT_EQ(pending.err.find(note, at + 1), std::string::npos) << args[0] << " said twice";
  }
}

}  // namespace
