// Imports go into the history; undo writes the old bytes back and is itself
// undoable; a data file another program holds is waited for, then refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "formats/team_record.h"
#include "io/journal.h"
#include "io/lock.h"
#include "tests/filetool/tool_run.h"
#include "tests/support/scenario.h"

namespace {

// An export of key with one statistic changed: home_runs of batter 0.
std::string edited_export(const std::string& dir, const std::string& key, const std::string& hr) {
  const std::string path = dir + "-" + key + ".json";
  EXPECT_EQ(tool::run(dir, {"export", key, "-o", path}).status, 0);
  std::string json = scenario::read_file(path);
  const std::size_t at = json.find("\"home_runs\": ") + 13;
  json.replace(at, json.find(',', at) - at, hr);
  scenario::write_file(path, json);
  return path;
}

TEST(Undo, ImportUndoAndTheUndosUndo) {
  const std::string dir = scenario::make_game_dir("history");
  const auto original = tool::files_of(dir);
  const tool::Result imported = tool::run(dir, {"import", edited_export(dir, "ATL94", "77")});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("change 1 of the history"), std::string::npos) << imported.out;
  const auto after_import = tool::files_of(dir);

  const tool::Result listed = tool::run(dir, {"history", "ATL94"});
  EXPECT_NE(listed.out.find("zyrtool  import "), std::string::npos) << listed.out;
  EXPECT_EQ(tool::run(dir, {"history", "BAL94"}).out, "no changes kept for BAL94\n");

  const tool::Result diff = tool::run(dir, {"diff", "@1", "ATL94"});
  EXPECT_NE(diff.out.find("--- ATL94 before change 1\n"), std::string::npos) << diff.out;
  EXPECT_NE(diff.out.find("batters[0].stats.home_runs: "), std::string::npos);
  EXPECT_NE(diff.out.find(" -> 77\n1 field differs\n"), std::string::npos) << diff.out;

  const tool::Result undone = tool::run(dir, {"undo"});
  ASSERT_EQ(undone.status, 0) << undone.err;
  EXPECT_NE(undone.out.find("ATL94 batters[0].stats.home_runs: 77 -> "), std::string::npos)
      << undone.out;
  EXPECT_TRUE(tool::files_of(dir) == original);

  ASSERT_EQ(tool::run(dir, {"undo", "2"}).status, 0);  // the undo, undone
  EXPECT_TRUE(tool::files_of(dir) == after_import);
  EXPECT_EQ(tool::run(dir, {"undo", "9"}).status, 1);
}

// An import of key with one field of batter 0 set (a JSON value).
tool::Result import_batter0(const std::string& dir, const std::string& key,
                            const std::string& field, const nlohmann::json& value) {
  const std::string path = dir + "-" + key + ".json";
  EXPECT_EQ(tool::run(dir, {"export", key, "-o", path}).status, 0);
  nlohmann::json doc = nlohmann::json::parse(scenario::read_file(path));
  doc["batters"][0][nlohmann::json::json_pointer(field)] = value;
  scenario::write_file(path, doc.dump(2));
  return tool::run(dir, {"import", path});
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Three changes to one team, the first and the third to the same field: the
// first cannot be undone alone without losing the third, unless forced; a
// dry run writes nothing; undo, undo, undo walks back to the start.
TEST(Undo, OnlyWhatTheChangeChangedAndNeverOverALaterChange) {
  const std::string dir = scenario::make_game_dir("safe-undo");
  const auto start = tool::files_of(dir);
  ASSERT_EQ(import_batter0(dir, "ATL94", "/stats/home_runs", 40).status, 0);  // change 1
  ASSERT_EQ(import_batter0(dir, "ATL94", "/name", "Bo Jaxon").status, 0);     // change 2
  ASSERT_EQ(import_batter0(dir, "ATL94", "/stats/home_runs", 50).status, 0);  // change 3
  const auto after3 = tool::files_of(dir);

  for (const bool dry : {false, true}) {
    std::vector<std::string> args{"undo", "1"};
    if (dry) args.push_back("--dry-run");
    const tool::Result refused = tool::run(dir, args);
    const std::string said = refused.out + refused.err;
    EXPECT_EQ(refused.status, 1) << said;
    EXPECT_TRUE(has(said,
                    "ATL94 batters[0].stats.home_runs: changed by change 3 (zyrtool "
                    "import "))
        << said;
    EXPECT_FALSE(has(said, "batters[0].name")) << said;
    EXPECT_TRUE(has(said, "--force")) << said;
    EXPECT_TRUE(tool::files_of(dir) == after3);
  }

  // A dry run of what can be undone lists it and writes nothing.
  const tool::Result dry = tool::run(dir, {"undo", "2", "--dry-run"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_TRUE(has(dry.out, "ATL94 batters[0].name: 'Bo Jaxon' -> ")) << dry.out;
  EXPECT_TRUE(has(dry.out, "nothing written (--dry-run)")) << dry.out;
  EXPECT_FALSE(has(dry.out, "home_runs")) << dry.out;
  EXPECT_TRUE(tool::files_of(dir) == after3);

  // Forced, change 1's old value goes back over change 3's, and the name stays.
  const tool::Result forced = tool::run(dir, {"undo", "1", "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_TRUE(has(forced.out, "ATL94 batters[0].stats.home_runs: 50 -> 14\n")) << forced.out;
  EXPECT_FALSE(has(forced.out, "batters[0].name")) << forced.out;
  EXPECT_TRUE(has(forced.out, "the undo is change 4")) << forced.out;
  EXPECT_EQ(tool::run(dir, {"undo", "4"}).status, 0);  // change 5: the forced undo taken back
  EXPECT_TRUE(tool::files_of(dir) == after3);
  const tool::Result listed = tool::run(dir, {"history"});
  EXPECT_TRUE(has(listed.out, "zyrtool  undo of change 1  ATL94  (undone by change 5)"))
      << listed.out;
  EXPECT_TRUE(has(listed.out, "zyrtool  undo of change 4  ATL94\n")) << listed.out;

  // undo, undo, undo: changes 3, 2 and 1, back to the start byte for byte.
  for (const char* n : {"3", "2", "1"}) {
    const tool::Result r = tool::run(dir, {"undo"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, std::string("change ") + n + " (zyrtool import ")) << r.out;
    EXPECT_TRUE(has(r.out, "ATL94) undone; the undo is change ")) << r.out;
  }
  EXPECT_TRUE(tool::files_of(dir) == start);
  const tool::Result none = tool::run(dir, {"undo"});
  EXPECT_EQ(none.status, 1);
  EXPECT_TRUE(has(none.err, "nothing to undo")) << none.err;
  const tool::Result again = tool::run(dir, {"undo", "1"});
  EXPECT_EQ(again.status, 1);
  EXPECT_TRUE(has(again.err, "ATL94) was already undone by change 8; nothing written"))
      << again.err;
  EXPECT_TRUE(tool::files_of(dir) == start);
}

TEST(Undo, ADataFileHeldByAnotherProgramIsWaitedForThenRefused) {
  const std::string dir = scenario::make_game_dir("locked");
  const std::string json = edited_export(dir, "ATL94", "12");
  const auto before = tool::files_of(dir);
  io::Lock held;
  ASSERT_TRUE(io::Lock::take(dir + "/ZYR_94.BTR", io::Lock::Kind::exclusive, held).ok());
  const tool::Result r = tool::run(dir, {"import", json});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ZYR_94.BTR is in use by another program (waited two seconds)"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(tool::files_of(dir) == before);
}

TEST(Undo, AJournalLeftByACrashIsReportedThenRolledBackByTheNextImport) {
  const std::string dir = scenario::make_game_dir("crashed");
  const std::string json = edited_export(dir, "ATL94", "55");
  // A save of ATL94 cut off after its journal: the old bytes are the record's own.
  const std::string data = scenario::read_file(dir + "/ZYR_94.BTR");
  const std::size_t offset = 3 * sizeof(BB_TFB);  // ATL94, the fourth record
  io::JournalRecord crash;
  crash.version = 1;  // as an earlier release wrote it
  crash.change = {"zyrte", "save", "ATL94"};
  crash.files.push_back({.name = "ZYR_94.BTR",
                         .old_length = static_cast<int64_t>(data.size()),
                         .new_length = -1,
                         .ranges = {}});
  crash.files[0].ranges.push_back(
      {.offset = static_cast<int64_t>(offset), .old_bytes = {}, .new_size = -1, .new_digests = {}});
  crash.files[0].ranges[0].old_bytes.assign(data.begin() + offset,
                                            data.begin() + offset + sizeof(BB_TFB));
  const std::vector<uint8_t> bytes = io::encode_journal(crash);
  scenario::write_bytes(dir + "/" + io::kJournalName, bytes);

  const tool::Result checked = tool::run(dir, {"check"});
  EXPECT_EQ(checked.status, 1);
  EXPECT_NE(checked.out.find("ZYRSAVE.JNL: a journal left by a change that did not finish"),
            std::string::npos)
      << checked.out;
  const tool::Result imported = tool::run(dir, {"import", json});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.err.find("undone"), std::string::npos) << imported.err;
  EXPECT_FALSE(scenario::file_exists(dir + "/" + io::kJournalName));
  EXPECT_EQ(tool::run(dir, {"check"}).status, 0);
}

TEST(CheckCommand, AFreshGameDirectoryIsSound) {
  const std::string dir = scenario::make_game_dir("check-fresh");
  const tool::Result r = tool::run(dir, {"check"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("sound: 118 teams, no problems\n"), std::string::npos) << r.out;

  // The JSON forms parse, and say the same.
  const auto check = nlohmann::json::parse(tool::run(dir, {"check", "--json"}).out);
  EXPECT_EQ(check["sound"], true);
  EXPECT_EQ(check["teams"], 118);
  EXPECT_TRUE(check["problems"].empty());
  const auto list = nlohmann::json::parse(tool::run(dir, {"list", "--json"}).out);
  ASSERT_EQ(list.size(), 118u);
  EXPECT_EQ(list[3]["key"], "ATL94");
  EXPECT_EQ(list[3]["offset"], 3 * 9263);
}

}  // namespace

// With ZYRHIST a plain file no entry can be kept: the import is written and
// says that it cannot be undone, never "change 0".
TEST(Undo, NoChangeIsNamedWhenNoEntryWasKept) {
  const std::string dir = scenario::make_game_dir("no-history-kept");
  const std::string json = edited_export(dir, "ATL94", "55");
  scenario::write_file(dir + "/ZYRHIST", "a plain file");
  const tool::Result r = tool::run(dir, {"import", json});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("no history entry could be kept, so it cannot be undone"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("change 0"), std::string::npos) << r.out;
}
