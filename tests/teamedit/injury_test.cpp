// The injury report of a league team, from menu 1 item 6.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "formats/league_file.h"
#include "formats/menu_codes.h"
#include "tests/teamedit/run.h"

namespace {

using scenario::has_line;

// ATL94 of league A (season button 3), changed by `edit` in the file.
std::string LeagueDir(const std::string& name, const std::function<void(BB_TFB&)>& edit) {
  std::string dir = te::FixtureDir(name);
  std::string path = dir + "/LEAGUE_A.BLR";
  BB_LEAGUE_HEADER h;
  BB_LEAGUE_DATA d;
  // The checks here are EXPECT because gtest's ASSERT macros need a function returning void; after
  // a failed read the later steps still run.
  EXPECT_EQ(formats::read_league_front(path, h, d), io::Error::none);
  int slot = formats::find_slot_prefix5(d, "ATL94");
  BB_TFB t;
  EXPECT_EQ(formats::read_team_block(path, h, slot, t), io::Error::none);
  edit(t);
  EXPECT_EQ(formats::write_team_block(path, h, slot, t), io::Error::none);
  return dir;
}

// The three values lie next to each other, status first. The callers pass sstat + 27 for a batter
// and sstat + 33 for a pitcher.
void Injure(int16_t* sstat, int status, int out_for, int missed) {
  const int16_t v[3] = {static_cast<int16_t>(status), static_cast<int16_t>(out_for),
                        static_cast<int16_t>(missed)};
  std::memcpy(sstat, v, sizeof v);
}

// The report opened `times` times, each closed with OK.
scenario::Result RunReport(const std::string& dir, int times) {
  std::vector<std::string> s = te::LoadTeam(0, 3);
  for (int i = 0; i < times; ++i) {
    s.push_back("key A-E");
    // The menu opens on item 0, so six Downs reach item 6. The first Enter picks it and the second
    // closes the box.
    for (int k = 0; k < 6; ++k) s.push_back("key Down");
    s.push_back("key Enter");
    s.push_back("key Enter");
  }
  s.push_back("key Esc");
  s.push_back("key Enter");
  return te::Run(dir, s);
}

const char kHeading[] = "Name               POS   Out For   Games Missed";

TEST(InjuryReport, HeadingAloneWhenNobodyIsInjured) {
  std::string dir = LeagueDir("injury-none", [](BB_TFB& t) {
    Injure(t.pd[0].sstat + 33, 0, 7, 9);  // out for and missed count only with a status
  });
  auto r = RunReport(dir, 1);
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(has_line(r, "menu answer=\"" + std::to_string(te_menu::kInjuryReport) + "\""))
      << r.trace;
  // The closing quote directly after the heading makes this fail if even one player row is listed.
  EXPECT_NE(te::BoxLine(r, "Injury Report")
                .find(std::string("lines=\"") + kHeading + "\" buttons=\"OK\""),
            std::string::npos)
      << r.trace;
}

TEST(InjuryReport, ListsInjuredBattersThenPitchers) {
  std::string dir = LeagueDir("injury-list", [](BB_TFB& t) {
    t.bd[4].position = 5;  // SS
    Injure(t.bd[4].sstat + 27, 1, 5, 2);
    std::strcpy(t.bd[6].name, "Abcdefghij Klmnopqr");  // 19 characters
    t.bd[6].position = 7;                              // CF
    // Status 3 is listed just as status 1 is, and the number itself does not appear in the row.
    Injure(t.bd[6].sstat + 27, 3, 12, 40);
    Injure(t.pd[0].sstat + 33, 0, 7, 9);  // not injured
    Injure(t.pd[2].sstat + 33, 1, 3, 4);
  });
  // Read after the edit but before the run, so the comparison at the end sees only what the editor
  // did.
  std::string league = scenario::read_file(dir + "/LEAGUE_A.BLR");
  auto r = RunReport(dir, 2);
  ASSERT_EQ(r.status, 0) << r.trace;
  // The trace shows a line break as a backslash and an n, hence the doubled backslashes. The
  // 19-character name is expected uncut, which pushes the rest of its row one column to the right.
  std::string lines = std::string(kHeading) +
                      "\\nBatter 4           SS       5            2"
                      "\\nAbcdefghij Klmnopqr CF      12           40"
                      "\\nPitcher 2           P       3            4";
  int first = scenario::find_line(r, "title=\"Injury Report\"");
  ASSERT_GE(first, 0) << r.trace;
  EXPECT_NE(r.lines[first].find("lines=\"" + lines + "\" buttons=\"OK\""), std::string::npos)
      << r.lines[first];
  // Opened again it shows the same, and nothing was changed or written.
  int second = scenario::find_line(r, "title=\"Injury Report\"", first + 1);
  // Also stops the test when there is no second box, before the result is used as an index.
  ASSERT_GT(second, first);
  EXPECT_EQ(r.lines[second], r.lines[first]);
  EXPECT_FALSE(has_line(r, "file-write"));
  // No such box means that leaving did not ask about unsaved changes, so viewing the report did
  // not count as an edit.
  EXPECT_EQ(te::BoxLine(r, "Leaving ..."), "");
  EXPECT_EQ(scenario::read_file(dir + "/LEAGUE_A.BLR"), league);
}

}  // namespace
