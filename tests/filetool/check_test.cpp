// check: each damage named by a line that says what it is (and, as JSON, by
// a stable code with its file and team), the history's damaged entries
// named while the sound ones stay usable, and a journal left behind told as
// the next program will treat it.
#include "filetool/check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "io/journal.h"
#include "tests/filetool/tool_run.h"
#include "tests/support/scenario.h"

namespace {

namespace fs = std::filesystem;

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

void patch(const std::string& path, std::size_t at, const std::string& bytes) {
  std::string b = scenario::read_file(path);
  b.replace(at, bytes.size(), bytes);
  scenario::write_file(path, b);
}

struct Case {
  const char* name;
  std::function<void(const std::string&)> damage;
  const char* line;  // a line of the text form
  const char* code;  // the JSON problem's code
  const char* key;   // its team ("" when none)
  const char* field;
};

TEST(CheckCommand, EachDamageIsNamedWithItsCodeFileAndTeam) {
  const std::vector<Case> cases = {
      // The first index entry given the second's key.
      {"duplicate-index-key",
       [](const std::string& d) {
         patch(d + "/ZYR_94.MAP", 32, scenario::read_file(d + "/ZYR_94.MAP").substr(44, 8));
       },
       ": the key is also at 0", "key-duplicate", "", ""},
      // The first index entry pointing at the second entry's record.
      {"entry-at-another-record",
       [](const std::string& d) {
         patch(d + "/ZYR_94.MAP", 40, scenario::read_file(d + "/ZYR_94.MAP").substr(52, 4));
       },
       "carries the key", "record-key-mismatch", "", "fname"},
      {"league-cut", [](const std::string& d) { fs::resize_file(d + "/LEAGUE_A.BLR", 40000); },
       "LEAGUE_A.BLR: shorter than its header says", "league-short", "", ""},
      {"garbage-journal",
       [](const std::string& d) { scenario::write_file(d + "/ZYRSAVE.JNL", "not a journal"); },
       "ZYRSAVE.JNL: a journal cut before it was whole (no data byte was written from it); the "
       "next program removes it",
       "journal-cut", "", ""},
      {"batter-code",
       [](const std::string& d) {
         patch(d + "/ZYR_94.BTR",
               3 * sizeof(BB_TFB) + offsetof(BB_TFB, bd) + sizeof(BATTERDATA) +
                   offsetof(BATTERDATA, position),
               "\x63");
       },
       "ATL94 (major) batters[1].position: 99 is outside", "code-out-of-range", "ATL94",
       "batters[1].position"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = scenario::make_game_dir(std::string("check-") + c.name);
    c.damage(dir);
    const tool::Result r = tool::run(dir, {"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.out, c.line)) << r.out;
    const auto j = nlohmann::json::parse(tool::run(dir, {"check", "--json"}).out);
    EXPECT_EQ(j["sound"], false);
    bool found = false;
    for (const auto& p : j["problems"])
      if (p["code"] == c.code) {
        found = true;
        EXPECT_TRUE(
            has(p["file"].get<std::string>() + ": " + p["problem"].get<std::string>(), c.line))
            << p.dump();
        if (*c.key) {
          EXPECT_EQ(p.value("key", ""), c.key) << p.dump();
        }
        if (*c.field) {
          EXPECT_EQ(p.value("field", ""), c.field) << p.dump();
        }
      }
    EXPECT_TRUE(found) << j.dump(1);
  }
}

// The garbage journal goes as check said: the next change removes it and
// sets nothing aside.
TEST(CheckCommand, AGarbageJournalIsRemovedAsCheckSays) {
  const std::string dir = scenario::make_game_dir("check-garbage-journal");
  scenario::write_file(dir + "/ZYRSAVE.JNL", "not a journal");
  const std::string json = dir + "-ATL94.json";
  ASSERT_EQ(tool::run(dir, {"export", "ATL94", "-o", json}).status, 0);
  std::string text = scenario::read_file(json);
  const std::size_t at = text.find("\"home_runs\": ") + 13;
  scenario::write_file(json, text.replace(at, text.find(',', at) - at, "44"));
  const tool::Result r = tool::run(dir, {"import", json});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(r.out, " -> 44")) << r.out;
  EXPECT_FALSE(scenario::file_exists(dir + "/ZYRSAVE.JNL"));
  for (const auto& e : fs::directory_iterator(dir + "/ZYRHIST"))
    EXPECT_FALSE(has(e.path().filename().string(), "ASIDE")) << e.path();
}

// One flipped byte in a history entry: check names it, history lists the
// sound ones around it and names it, undo takes the newest sound one.
TEST(CheckCommand, ADamagedHistoryEntryIsNamedAndTheSoundOnesStay) {
  const std::string dir = scenario::make_game_dir("check-history");
  const std::string json = dir + "-ATL94.json";
  ASSERT_EQ(tool::run(dir, {"export", "ATL94", "-o", json}).status, 0);
  std::string text = scenario::read_file(json);
  for (const char* hr : {"31", "32", "33"}) {
    const std::size_t at = text.find("\"home_runs\": ") + 13;
    text.replace(at, text.find(',', at) - at, hr);
    scenario::write_file(json, text);
    ASSERT_EQ(tool::run(dir, {"import", json}).status, 0);
  }
  const std::string entry = dir + "/ZYRHIST/00000002.JNL";
  std::string b = scenario::read_file(entry);
  b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x20);
  scenario::write_file(entry, b);

  const tool::Result checked = tool::run(dir, {"check"});
  EXPECT_EQ(checked.status, 1);
  EXPECT_TRUE(has(checked.out, "ZYRHIST/00000002.JNL: change 2 of the history is damaged"))
      << checked.out;
  const tool::Result listed = tool::run(dir, {"history"});
  EXPECT_EQ(listed.status, 1);
  EXPECT_TRUE(has(listed.out, "    1  ") && has(listed.out, "    3  ")) << listed.out;
  EXPECT_FALSE(has(listed.out, "    2  ")) << listed.out;
  EXPECT_TRUE(has(listed.err, "change 2 cannot be read")) << listed.err;
  const tool::Result undone = tool::run(dir, {"undo"});
  EXPECT_EQ(undone.status, 0) << undone.err;
  EXPECT_TRUE(has(undone.out, "batters[0].stats.home_runs: 33 -> 32")) << undone.out;
}

// A font's words agree with themselves, and the programs' decoder decides.
TEST(CheckFonts, TheDecoderDecidesAndTheWordsAgree) {
  const std::string glyph =
      "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 4 2 0 0\nBITMAP\nF0\n90\nENDCHAR\n";
  const std::string head =
      "STARTFONT 2.1\nFONT f\nSIZE 8 75 75\nFONTBOUNDINGBOX 4 2 0 0\nCHARS 1\n";
  auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  EXPECT_EQ(filetool::font_problem(bytes(head + glyph + "ENDFONT\n")), "");
  std::string no_bitmap = glyph;
  no_bitmap.replace(no_bitmap.find("BITMAP\n"), 7, "");
  const std::string said = filetool::font_problem(bytes(head + no_bitmap + "ENDFONT\n"));
  EXPECT_TRUE(has(said, "the programs cannot load this font")) << said;
  EXPECT_FALSE(has(said, "promises 1 characters and holds 1")) << said;
  std::string smudged = glyph;
  smudged.replace(smudged.find("F0"), 2, "\xff\xff");
  EXPECT_NE(filetool::font_problem(bytes(head + smudged + "ENDFONT\n")), "");
}

}  // namespace
