// Choosing and loading a team: the franchise list, the season question and
// what each source gives.
#include <gtest/gtest.h>

#include <cstring>

#include "formats/menu_codes.h"
#include "tests/teamedit/run.h"

namespace {

using scenario::has_line;

constexpr int kAtlanta = 0, kBostonN = 3, kCalifornia = 5, kChicagoA = 6;

TEST(Select, SeasonsFromAllSourcesThenThePage) {
  std::string dir = te::FixtureDir("select-all");
  auto script = te::LoadTeam(kAtlanta, 3);  // ATL94_A
  script.insert(script.end(), {"key F12", "key Enter", "key Esc", "key Enter"});
  auto r = te::Run(dir, script);
  EXPECT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(has_line(r,
                       "box-open kind=\"alert\" title=\"Team Data\" lines=\"Do you want to load an "
                       "existing\\nteam file or create a new one?\" buttons=\"Load|New\""));
  EXPECT_TRUE(has_line(r, "listbox title=\"Select A Team\" items=\"38\" answer=\"0\""));
  // One entry per league holding the club (league A's first ATL team only).
  EXPECT_TRUE(has_line(r,
                       "title=\"Year Selection\" lines=\"Select a team year.\" "
                       "buttons=\"ATL94|ATL95|ATL94_FARM|ATL94_A|ATL97_C|Cancel\""));
  EXPECT_TRUE(has_line(r, "lines=\"Loading team file ...\\n(LEAGUE_A.BLR)\""));
  // League A's ATL94 has 9 batters and 7 pitchers; 25 and 15 rows.
  EXPECT_TRUE(has_line(r,
                       "title=\"Internal Scope (main)\" lines=\"totalpitchers=15  "
                       "actualpitchers=7\\ntotalbatters=25  actualbatters=9\\n"));
  EXPECT_TRUE(has_line(r, "exec program=\"ZYRGM.EXE\" args=\"RELOAD\""));
  EXPECT_EQ(scenario::read_file(dir + "/ZYRGM.EXE.args"), "RELOAD\n");
  EXPECT_FALSE(has_line(r, "file-write"));
}

TEST(Select, FarmOnlySeasonsAndTheFarmRefusal) {
  std::string dir = te::FixtureDir("select-farm");
  auto script = te::LoadTeam(kChicagoA, 0);
  script.insert(script.end(), {"key F12", "key Enter", "key A-E", "key Down", "key Down",
                               "key Enter", "key Enter", "key Esc", "key Enter"});
  auto r = te::Run(dir, script, {"nogm"});
  EXPECT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(has_line(r, "buttons=\"CHA93_FARM|Cancel\""));
  EXPECT_TRUE(has_line(r, "(ZYR_94FS.BTR)"));
  EXPECT_TRUE(has_line(r, "actualpitchers=4\\ntotalbatters=25  actualbatters=5"));
  int rotation =
      scenario::find_line(r, "menu answer=\"" + std::to_string(te_menu::kRotation) + "\"");
  ASSERT_GE(rotation, 0) << r.trace;
  EXPECT_GE(scenario::find_line(r, "lines=\"Not available for farm teams.\"", rotation), 0);
  EXPECT_FALSE(has_line(r, "exec program"));
}

TEST(Select, AtMostTwentyThreeSeasons) {
  std::string dir = te::FixtureDir("select-23");
  auto script = te::LoadTeam(kCalifornia, 22);  // the 23rd: CAL82
  script.insert(script.end(), {"key F12", "key Enter", "key Esc", "key Enter"});
  auto r = te::Run(dir, script);
  std::string buttons;
  for (int y = 60; y < 83; ++y) buttons += "CAL" + std::to_string(y) + "|";
  EXPECT_TRUE(has_line(r, "buttons=\"" + buttons + "Cancel\"")) << r.trace;
  EXPECT_TRUE(has_line(r, "actualbatters=3"));
}

TEST(Select, NoYearsGoesBackToTheListAndCancelRestarts) {
  std::string dir = te::FixtureDir("select-none");
  auto r = te::Run(dir, {"key Enter", "key Down", "key Down", "key Down", "key Enter", "key Enter",
                         "key Esc", "key Enter", "close", "key Enter"});
  EXPECT_EQ(r.status, 0) << r.trace;
  int none = scenario::find_line(r, "lines=\"No years for that team.\"");
  ASSERT_GE(none, 0) << r.trace;  // even though league B holds BON90
  int again = scenario::find_line(r, "listbox title=\"Select A Team\"", none);
  int fatal = scenario::find_line(r, "fatal text=\"No team loaded.\"", again);
  ASSERT_GE(fatal, 0);
  EXPECT_GE(scenario::find_line(r,
                                "title=\"FATAL ERROR\" lines=\"No team loaded.\" "
                                "buttons=\"General Manager\"",
                                fatal),
            0);
  // The editor itself starts again (not a ZYRTE.EXE of the game directory),
  // at its first question; the close button and Yes end it, with the
  // hand-over.
  const int restart = scenario::find_line(r, "exec program=\"ZYRTE.EXE\"", fatal);
  ASSERT_GE(restart, 0) << r.trace;
  EXPECT_GE(scenario::find_line(r, "title=\"Team Data\"", restart), 0) << r.trace;
  EXPECT_FALSE(scenario::file_exists(dir + "/ZYRTE.EXE.args"));
  EXPECT_TRUE(scenario::file_exists(dir + "/ZYRGM.EXE.args"));
}

// Cancel at the first team choice: "No team loaded.", then the editor
// starts again with its first question, in the same directory and with the
// same words (nogm: no hand-over at the end), and goes on from there.
TEST(Select, CancelAtTheFirstChoiceStartsTheEditorAgain) {
  std::string dir = te::FixtureDir("select-cancel-restart");
  auto r = te::Run(dir,
                   {"key Enter", "key Esc", "key Enter",  // Load, Cancel, General Manager
                    "key Enter", "key Enter", "key Enter", "key Esc", "key Enter"},
                   {"nogm"});
  EXPECT_EQ(r.status, 0) << r.err << r.trace;
  const std::string first = "box-open kind=\"alert\" title=\"Team Data\"";
  const int once = scenario::find_line(r, first);
  const int fatal = scenario::find_line(r, "fatal text=\"No team loaded.\"", once);
  const int restart = scenario::find_line(r, "exec program=\"ZYRTE.EXE\" args=\"\"", fatal);
  const int again = scenario::find_line(r, first, restart);
  ASSERT_GE(once, 0) << r.trace;
  ASSERT_GE(fatal, 0) << r.trace;
  ASSERT_GE(restart, 0) << r.trace;
  ASSERT_GE(again, 0) << r.trace;
  EXPECT_GE(
      scenario::find_line(r, "listbox title=\"Select A Team\" items=\"38\" answer=\"0\"", again), 0)
      << r.trace;
  EXPECT_FALSE(has_line(r, "exec-failed")) << r.trace;
  EXPECT_FALSE(scenario::file_exists(dir + "/ZYRTE.EXE.args"));
  EXPECT_FALSE(scenario::file_exists(dir + "/ZYRGM.EXE.args"));
}

// A plain key other than Enter and Esc leaves the list box's highlight where
// it was: Down three times and the key choose row 3, Boston (N), whose
// seasons are none; then Atlanta from the list again.
TEST(Select, PlainKeysInTheFranchiseListAreIgnored) {
  std::string dir = te::FixtureDir("select-plain-keys");
  for (const char* key : {"x", "Q", "7", "0", "Space", ",", "-", "/", "Tab", "Bksp"}) {
    SCOPED_TRACE(key);
    auto r = te::Run(dir,
                     {"key Enter", "key Down", "key Down", "key Down", std::string("key ") + key,
                      "key Enter", "key Enter", "key Enter", "key Enter", "key Esc", "key Enter"},
                     {"nogm"});
    EXPECT_EQ(r.status, 0) << r.trace;
    EXPECT_TRUE(has_line(r, "listbox title=\"Select A Team\" items=\"38\" answer=\"" +
                                std::to_string(kBostonN) + "\""))
        << r.trace;
    EXPECT_TRUE(has_line(r, "lines=\"No years for that team.\""));
    EXPECT_TRUE(has_line(r, "title=\"Exit Program\""));
  }
}

// What a window shows while the franchise list takes its keys: one frame a
// key, each with its highlight, never a frame between a key's two bytes
// without one. The waits leave the frame rate free when each key comes, so
// that any frame drawn on the way is presented.
TEST(Select, TheListBoxPresentsOneFrameAKeyEachWithItsHighlight) {
  std::string dir = te::FixtureDir("select-frames");
  const std::vector<std::string> script = {"key Enter", "wait 100", "wait 100", "key Down",
                                           "wait 100",  "wait 100", "key Down", "wait 100",
                                           "wait 100",  "key Up",   "wait 100", "key Esc"};
  auto r = scenario::run(scenario::env("ZYRTE_BIN"), dir, {"nogm"}, fixture::Script(script),
                         {"ZYR_TRACE_FRAMES=1"});
  std::vector<std::string> frames;
  bool open = false;
  for (const std::string& line : r.lines) {
    if (line.rfind("box-close", 0) == 0) open = true;  // the Load/New question answered
    if (line.rfind("listbox ", 0) == 0) break;
    if (open && line.rfind("present ", 0) == 0) frames.push_back(line.substr(line.find("digest=")));
  }
  ASSERT_EQ(frames.size(), 4u) << r.trace;  // the list, then Down, Down, Up
  EXPECT_NE(frames[1], frames[0]);
  EXPECT_NE(frames[2], frames[1]);
  EXPECT_EQ(frames[3], frames[1]) << "Up shows the frame the first Down showed";
}

TEST(Select, CancelInTheSeasonQuestionKeepsTheTeam) {
  std::string dir = te::FixtureDir("select-keep");
  auto script = te::LoadTeam(kAtlanta, 1);  // ATL95: 12 batters
  script.push_back("key F5");
  script.push_back("key Enter");
  for (int i = 0; i < 5; ++i) script.push_back("key Tab");  // "Cancel"
  script.insert(script.end(), {"key Enter", "key F12", "key Enter", "key Esc", "key Enter"});
  auto r = te::Run(dir, script);
  EXPECT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(has_line(r, "actualbatters=12"));
  EXPECT_FALSE(has_line(r, "fatal"));
}

// Loading tidies the record: the roster ends at the first name of two
// characters or fewer, the rows after it (and row 24) are blank but for the
// team byte and photo -1, and every player gets batter 0's team byte. A save
// right after the load writes the tidied record.
TEST(Select, LoadingTidiesTheRecord) {
  std::string dir = te::FixtureDir("select-tidy");
  BB_TFB t = fixture::Team("ATL94", 8, 4, 0);
  t.bd[0].team = 5;
  std::strcpy(t.bd[3].name, "AB");
  std::strcpy(t.bd[24].name, "Extra Man");
  fixture::WriteDatabase(dir, "ZYR_94.MAP", "ZYR_94.BTR", {t});
  auto script = te::LoadTeam(kAtlanta, 0);
  script.insert(script.end(), {"key F12", "key Enter", "key F4", "key Esc", "key Enter"});
  auto r = te::Run(dir, script);
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(has_line(r, "actualpitchers=4\\ntotalbatters=25  actualbatters=3")) << r.trace;
  EXPECT_EQ(te::BoxLine(r, "Leaving ..."), "") << "the tidying is no change";
  auto bytes = scenario::read_bytes(dir + "/ZYR_94.BTR");
  ASSERT_EQ(bytes.size(), sizeof(BB_TFB));
  BB_TFB saved;
  std::memcpy(&saved, bytes.data(), sizeof saved);
  for (int b = 0; b < 25; ++b) EXPECT_EQ(saved.bd[b].team, 5) << "batter " << b;
  for (int p = 0; p < 15; ++p) EXPECT_EQ(saved.pd[p].team, 5) << "pitcher " << p;
  EXPECT_EQ(std::memcmp(saved.bd[2].name, "Batter 2", 9), 0);
  for (int b = 3; b < 25; ++b) {
    BATTERDATA blank{};
    blank.team = 5;
    const int16_t none = -1;
    std::memcpy(reinterpret_cast<char*>(&blank) + offsetof(BATTERDATA, pstat) + 2 * 42, &none, 2);
    EXPECT_EQ(std::memcmp(&saved.bd[b], &blank, sizeof blank), 0) << "batter " << b;
  }
}

}  // namespace
