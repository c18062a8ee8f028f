// Start-up, the league choice and every fatal path of the stats keeper.
#include <gtest/gtest.h>

#include <functional>

#include "tests/statskeep/league_bytes.h"
#include "tests/statskeep/run.h"
#include "tests/support/unprivileged.h"

using scenario::find_line;
using scenario::has_line;

namespace {

const char* kLeagueBox =
    "box-open kind=\"alert\" title=\"League Selection\" lines=\"Choose a league file.\" "
    "buttons=\"League A|League B|League C|League D|Cancel\"";

TEST(StatsKeeperStartup, AsksForALeagueLoadsItAndHandsOverOnQuit) {
  std::string dir = sk::game_dir("start");
  auto r = sk::run(dir, std::string(sk::kPickB) + sk::kQuit);
  EXPECT_EQ(r.status, 0);
  int ask = find_line(r, kLeagueBox);
  int wait = find_line(r,
                       "box-open kind=\"message\" title=\"** Please Wait **\" "
                       "lines=\"Loading League_B.BLR\" buttons=\"\"");
  int quit = find_line(r, "title=\"Exit Program\"");
  EXPECT_GE(ask, 0);
  EXPECT_GT(wait, ask);
  EXPECT_GT(quit, wait);
  EXPECT_TRUE(has_line(r, "exec program=\"ZYRGM.EXE\" args=\"RELOAD\""));
  EXPECT_EQ(sk::gm_args(dir), "RELOAD\n");
  EXPECT_FALSE(has_line(r, "fatal"));
}

TEST(StatsKeeperStartup, EveryGameFileReadOnlyStartsAndLoadsTheLeague) {
  const std::string bin = scenario::env("ZYRSK_BIN");
  ZYR_REQUIRE_UNPRIVILEGED(bin);
  std::string dir = scenario::make_game_dir("read-only");
  unprivileged::make_files_read_only(dir);
  const std::string league = scenario::read_file(dir + "/LEAGUE_A.BLR");
  auto r = unprivileged::run(bin, dir, {"nogm"}, std::string(sk::kPickA) + sk::kQuit);
  EXPECT_EQ(r.status, 0) << r.trace;
  EXPECT_FALSE(has_line(r, "fatal")) << r.trace;
  EXPECT_GT(find_line(r, "title=\"Exit Program\""), find_line(r, "lines=\"Loading League_A.BLR\""));
  EXPECT_EQ(scenario::read_file(dir + "/LEAGUE_A.BLR"), league);
}

TEST(StatsKeeperStartup, AManagerThatCannotBeStartedIsReportedAndTheProgramEnds) {
  std::string dir = scenario::make_game_dir("no-manager");  // no ZYRGM.EXE here
  auto r = sk::run(dir, std::string(sk::kPickA) + sk::kQuit + "shot box.png\nkey Enter\n");
  EXPECT_EQ(r.status, 1) << r.trace;
  EXPECT_EQ(r.err, "zyrsk: cannot start the General Manager " + dir +
                       "/ZYRGM.EXE: No such file or directory\n"
                       "zyrsk: put the game's ZYRGM.EXE (or a script that starts the game) "
                       "there, name a command with 'handover = COMMAND' in the settings, or "
                       "start with nogm (or 'handover = none') to just exit\n");
  int failed = find_line(r, "exec-failed program=\"ZYRGM.EXE\"");
  EXPECT_GE(failed, 0) << r.trace;
  EXPECT_GT(find_line(r,
                      "box-open kind=\"dialog\" title=\"** MESSAGE **\" "
                      "lines=\"Can't execute 'ZYRGM.EXE'\""),
            failed);
  // The box stands on a cleared screen: nothing of the menu bar, the
  // background or the exit question above or below it.
  auto shot = scenario::load_png(dir + "/box.png");
  int lit = 0;
  for (int y : {0, 20, 60, 260, 330, 400, 479})
    for (int x = 0; x < 640; ++x) lit += shot.at(x, y) != 0;
  EXPECT_EQ(lit, 0);
}

// A "HATS.PCX" whose palette cannot be read: a message on the start-up
// palette (not on the black one the screen is built under), then the program
// goes on.
TEST(StatsKeeperStartup, AnUnreadablePaletteIsReportedAndTheProgramGoesOn) {
  std::string dir = sk::game_dir("no-palette");
  std::vector<uint8_t> lib = scenario::read_bytes(dir + "/RESOURCE.M01");
  const std::string name = "HATS.PCX";
  size_t at = 0;
  while (at + 1024 <= lib.size() && std::string(reinterpret_cast<char*>(&lib[at])) != name)
    at += 512;
  ASSERT_LT(at + 1024, lib.size());
  lib[at + 512] = 0;  // no PCX signature: the entry is there but not a picture
  scenario::write_bytes(dir + "/RESOURCE.M01", lib);
  const std::string shot = dir + "/box.png";

  auto r = sk::run(dir, "shot " + shot + "\nkey Enter\n" + sk::kPickA + sk::kQuit);
  EXPECT_EQ(r.status, 0) << r.trace;
  int box = find_line(r,
                      "box-open kind=\"dialog\" title=\"** MESSAGE **\" "
                      "lines=\"Can't retrieve palette.(HATS.PCX)\" buttons=\"OK\"");
  EXPECT_GE(box, 0) << r.trace;
  EXPECT_GT(find_line(r, kLeagueBox), box);
  EXPECT_FALSE(has_line(r, "fatal"));
  scenario::Png png = scenario::load_png(shot);
  size_t lit = 0;
  for (uint8_t v : png.rgb) lit += v != 0;
  EXPECT_GT(lit, png.rgb.size() / 10);
}

struct FatalCase {
  const char* name;
  std::function<void(const std::string& dir)> prepare;
  std::string script;
  const char* text;
};

// Shown by GoogleTest in place of the row's bytes.
void PrintTo(const FatalCase& c, std::ostream* os) {
  *os << c.name;
}

void spoil_title(const std::string& dir) {
  sk::LeagueBytes l = sk::read_league(dir + "/LEAGUE_A.BLR");
  l.bytes[0] = 'q';  // only the letter case differs
  sk::write_league(dir + "/LEAGUE_A.BLR", l);
}

void spoil_eof(const std::string& dir) {
  sk::LeagueBytes l = sk::read_league(dir + "/LEAGUE_A.BLR");
  l.bytes[29] = 0x1B;
  sk::write_league(dir + "/LEAGUE_A.BLR", l);
}

void nothing(const std::string&) {}

class StatsKeeperFatal : public testing::TestWithParam<FatalCase> {};

// Every fatal path: the text traced, then the FATAL ERROR box, then the
// hand-over with RELOAD (and none with "nogm").
TEST_P(StatsKeeperFatal, EndsThroughTheFatalBoxAndStartsTheManager) {
  const FatalCase& c = GetParam();
  for (bool nogm : {false, true}) {
    std::string dir = sk::game_dir(std::string("fatal-") + c.name + (nogm ? "-nogm" : ""));
    c.prepare(dir);
    std::vector<std::string> args;
    if (nogm) args = {"NoGM"};  // any letter case
    auto r = sk::run(dir, c.script + "key Enter\n", args);
    // the stand-in manager ends with 0; without it a fatal error ends with 1
    EXPECT_EQ(r.status, nogm ? 1 : 0) << c.name;
    EXPECT_NE(r.err.find(std::string("zyrsk: fatal: ") + c.text + "\n"), std::string::npos)
        << c.name << ": " << r.err;
    int fatal = find_line(r, std::string("fatal text=\"") + c.text + "\"");
    int box = find_line(r, std::string("box-open kind=\"alert\" title=\"FATAL ERROR\" lines=\"") +
                               c.text + "\" buttons=\"General Manager\"");
    ASSERT_GE(fatal, 0) << c.name << "\n" << r.trace;
    EXPECT_GT(box, fatal) << c.name;
    if (nogm) {
      EXPECT_FALSE(has_line(r, "exec ")) << c.name;
      EXPECT_EQ(sk::gm_args(dir), "") << c.name;
    } else {
      EXPECT_GT(find_line(r, "exec program=\"ZYRGM.EXE\" args=\"RELOAD\""), box) << c.name;
      EXPECT_EQ(sk::gm_args(dir), "RELOAD\n") << c.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StatsKeeperFatal,
    testing::Values(
        FatalCase{"cancel", nothing, sk::kCancelLeague, "No League Specified!"},
        FatalCase{"missing", nothing, sk::kPickC, "There is no 'LEAGUE_C.BLR'"},
        FatalCase{"title-case", spoil_title, sk::kPickA,
                  "Invalid league resource file (LEAGUE_A.BLR)"},
        FatalCase{"eof-byte", spoil_eof, sk::kPickA, "Invalid league resource file (LEAGUE_A.BLR)"},
        // The league command of the menu, while league A is loaded.
        FatalCase{"menu-missing", nothing, std::string(sk::kPickA) + sk::kLeagueAgain + sk::kPickC,
                  "There is no 'LEAGUE_C.BLR'"},
        FatalCase{"menu-cancel", nothing,
                  std::string(sk::kPickA) + sk::kLeagueAgain + sk::kCancelLeague,
                  "No League Specified!"}),
    [](const testing::TestParamInfo<FatalCase>& i) {
      std::string n = i.param.name;
      for (char& ch : n)
        if (ch == '-') ch = '_';
      return n;
    });

}  // namespace
