// Unsaved edits outlive an end signal (a closed terminal, a kill): the
// editor keeps them in a file of the history folder, writes no data file,
// and the next start offers them back once; "Yes" brings the team back with
// the edits unsaved, "No" leaves the file for later.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/teamedit/bytes.h"
#include "tests/teamedit/run.h"

namespace {

using scenario::has_line;
namespace fs = std::filesystem;

const char* const kDataFiles[] = {"ZYR_94.BTR",   "ZYR_94.MAP",   "ZYR_94FS.BTR", "ZYR_94FS.MAP",
                                  "LEAGUE_A.BLR", "LEAGUE_B.BLR", "LEAGUE_C.BLR", "LEAGUE_D.BLR"};

std::vector<std::string> DataFiles(const std::string& dir) {
  std::vector<std::string> bytes;
  for (const char* f : kDataFiles) bytes.push_back(scenario::read_file(dir + "/" + f));
  return bytes;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ATL94 loaded and its batter 0 renamed ("Zed" over "Batter 0"), then the
// signal, at the editor's next wait.
std::string EditThenSignal(const std::string& name, const std::string& signal) {
  const std::string dir = te::FixtureDir(name);
  const std::vector<std::string> before = DataFiles(dir);
  const scenario::Result r =
      te::Run(dir, Concat(te::LoadTeam(0, 0),
                          {"key Enter", "type Zed", "key Enter", "key Esc", "signal " + signal}));
  EXPECT_TRUE(has_line(r, "signal name=\"SIG" + signal + "\"")) << r.trace;
  EXPECT_TRUE(has_line(r, "unsaved-kept key=\"ATL94\" name=\"ZYRHIST/ATL94.UNS\"")) << r.trace;
  EXPECT_NE(r.err.find("the unsaved changes to ATL94 were kept in ZYRHIST/ATL94.UNS"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(has_line(r, "file-write")) << r.trace;
  EXPECT_TRUE(DataFiles(dir) == before) << "a data file changed";
  EXPECT_TRUE(fs::is_regular_file(dir + "/ZYRHIST/ATL94.UNS"));
  return dir;
}

const std::string kQuestion =
    "title=\"Unsaved Changes\" lines=\"Unsaved changes to ATL94 from 03 Apr 12:00\\nwere "
    "kept.\\nLoad them?\" buttons=\"Yes|No\"";

TEST(KeptEdits, AfterAnEndSignalTheNextStartOffersThemBack) {
  for (const char* signal : {"HUP", "TERM"}) {
    SCOPED_TRACE(signal);
    const std::string dir = EditThenSignal(std::string("kept-") + signal, signal);
    // "Yes"; then leaving asks about the unsaved changes: "Save".
    const scenario::Result r =
        te::Run(dir, {"key Enter", "key Esc", "key Enter", "key Enter"}, {}, {"TZ=UTC"});
    const int asked = scenario::find_line(r, kQuestion);
    ASSERT_GE(asked, 0) << r.trace;
    EXPECT_EQ(scenario::find_line(r, "title=\"Unsaved Changes\"", asked + 1), -1) << "asked twice";
    EXPECT_EQ(scenario::find_line(r, "title=\"Team Data\""), -1) << "the first question";
    EXPECT_GE(scenario::find_line(r, "title=\"Leaving ...\"", asked), 0) << r.trace;
    EXPECT_EQ(r.status, 0) << r.trace;
    const bytes::Bytes saved = scenario::read_bytes(dir + "/ZYR_94.BTR");
    EXPECT_EQ(bytes::Text(saved, bytes::Batter(0, 0), 20), "Zedter 0");
    EXPECT_FALSE(fs::exists(dir + "/ZYRHIST/ATL94.UNS"));
  }
}

TEST(KeptEdits, DeclinedTheyStayForLater) {
  const std::string dir = EditThenSignal("kept-declined", "TERM");
  const std::vector<std::string> before = DataFiles(dir);
  // "No": the first question follows.
  const scenario::Result r = te::Run(dir, {"key Tab", "key Enter"}, {}, {"TZ=UTC"});
  const int asked = scenario::find_line(r, kQuestion);
  ASSERT_GE(asked, 0) << r.trace;
  EXPECT_GE(scenario::find_line(r, "title=\"Team Data\"", asked), 0) << r.trace;
  EXPECT_TRUE(fs::is_regular_file(dir + "/ZYRHIST/ATL94.UNS"));
  EXPECT_TRUE(DataFiles(dir) == before) << "a data file changed";
}

// A new team not yet saved comes back as a new team: its first save
// appends it.
TEST(KeptEdits, ANewTeamComesBackNew) {
  const std::string dir = te::FixtureDir("kept-new");
  const std::size_t major = scenario::read_file(dir + "/ZYR_94.BTR").size();
  // "New", Atlanta, season 07; a name for batter 0; the signal.
  const scenario::Result first =
      te::Run(dir, {"key Tab", "key Enter", "key Enter", "type 7", "key Enter", "key Enter",
                    "type Zed", "key Enter", "key Esc", "signal TERM"});
  EXPECT_TRUE(has_line(first, "unsaved-kept key=\"ATL07\" name=\"ZYRHIST/ATL07.UNS\""))
      << first.trace;
  EXPECT_EQ(scenario::read_file(dir + "/ZYR_94.BTR").size(), major);
  // "Yes", save, leave.
  const scenario::Result r = te::Run(dir, {"key Enter", "key F4", "key Esc", "key Enter"});
  EXPECT_TRUE(has_line(r, "lines=\"Unsaved changes to ATL07 from ")) << r.trace;
  EXPECT_TRUE(has_line(r, "file-write name=\"ZYR_94.MAP\"")) << r.trace;
  const bytes::Bytes data = scenario::read_bytes(dir + "/ZYR_94.BTR");
  ASSERT_EQ(data.size(), major + 9263);
  EXPECT_EQ(bytes::Text(data, major + 32, 8), "ATL07");
  EXPECT_EQ(bytes::Text(data, bytes::Batter(major, 0), 20), "Zed");
  EXPECT_FALSE(fs::exists(dir + "/ZYRHIST/ATL07.UNS"));
}

}  // namespace
