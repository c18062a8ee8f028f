// export --all: every team in one JSON document; its import is one change of
// every team it changes, all or nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/filetool/tool_run.h"
#include "tests/support/scenario.h"

namespace {

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A team changed through its own export: batter 0's home runs set.
void change_team(const std::string& dir, const std::string& key, int hr) {
  const std::string path = dir + "-" + key + ".json";
  ASSERT_EQ(tool::run(dir, {"export", key, "-o", path}).status, 0);
  nlohmann::json doc = nlohmann::json::parse(scenario::read_file(path));
  doc["batters"][0]["stats"]["home_runs"] = hr;
  scenario::write_file(path, doc.dump(2));
  ASSERT_EQ(tool::run(dir, {"import", path}).status, 0);
}

TEST(ExportAll, ItsImportPutsBackEveryTeamByteForByteAsOneChange) {
  const std::string dir = scenario::make_game_dir("export-all");
  const std::string all = dir + "-all.json";
  const auto start = tool::files_of(dir);
  const tool::Result exported = tool::run(dir, {"export", "--all", "-o", all});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, "wrote 118 teams to " + all + "\n");
  const auto doc = nlohmann::json::parse(scenario::read_file(all));
  EXPECT_EQ(doc["format"], "zyrtool directory 1");
  ASSERT_EQ(doc["teams"].size(), 118u);
  EXPECT_EQ(doc["teams"][3]["key"], "ATL94");
  EXPECT_EQ(tool::run(dir, {"export", "--all"}).out, scenario::read_file(all));

  // Unchanged, it changes nothing.
  const tool::Result same = tool::run(dir, {"import", all});
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, "no changes (118 teams read)\n");

  // Teams of three files changed since: the import puts every byte back in
  // one change, and one undo takes that back.
  change_team(dir, "ATL94", 61);    // the major database
  change_team(dir, "ATL94_F", 62);  // the farm database
  change_team(dir, "ATL94_A", 63);  // league A
  const auto changed = tool::files_of(dir);
  const tool::Result back = tool::run(dir, {"import", all});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_TRUE(has(back.out, "ATL94_F batters[0].stats.home_runs: 62 -> ")) << back.out;
  EXPECT_TRUE(has(back.out, "3 changes to 3 teams written as one change, change 4 of the history"))
      << back.out;
  EXPECT_TRUE(tool::files_of(dir) == start);
  ASSERT_EQ(tool::run(dir, {"undo"}).status, 0);
  EXPECT_TRUE(tool::files_of(dir) == changed);
}

TEST(ExportAll, OneBadTeamAndNothingIsWritten) {
  const std::string dir = scenario::make_game_dir("export-all-bad");
  const std::string all = dir + "-all.json";
  ASSERT_EQ(tool::run(dir, {"export", "--all", "-o", all}).status, 0);
  nlohmann::json doc = nlohmann::json::parse(scenario::read_file(all));
  doc["teams"][0]["batters"][0]["stats"]["home_runs"] = 5;
  doc["teams"][117]["batters"][0]["position"] = 99;
  doc["teams"][5]["key"] = "XYZ99";
  scenario::write_file(all, doc.dump(2));
  const auto before = tool::files_of(dir);
  const tool::Result r = tool::run(dir, {"import", all});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.err, "teams[117]")) << r.err;
  EXPECT_TRUE(has(r.err, "teams[5]: no team 'XYZ99' in the directory")) << r.err;
  EXPECT_TRUE(has(r.err, "; nothing was written")) << r.err;
  EXPECT_TRUE(tool::files_of(dir) == before);
  EXPECT_EQ(tool::run(dir, {"history"}).out, "no changes kept\n");

  EXPECT_EQ(tool::run(dir, {"export", "ATL94", "--all"}).status, 2);
  EXPECT_EQ(tool::run(dir, {"export", "--all", "--format", "csv"}).status, 2);
  EXPECT_EQ(tool::run(dir, {"export"}).status, 2);
}

}  // namespace
