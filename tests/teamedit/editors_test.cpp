// The rotation (F7), relief (F8) and games-by-position (F9) editors, told
// apart by what their boxes show and by what a save writes.
#include <gtest/gtest.h>

#include "formats/menu_codes.h"
#include "tests/teamedit/editor_fixture.h"
#include "tests/teamedit/run.h"

namespace {

using edfix::Click;
using edfix::Concat;
using scenario::has_line;

struct Editor {
  const char* key;
  int box_x, bar_x, top;  // the box's left edge, the bar's, row 0's bar top
  int rows;               // rows of the table (a click gives at most rows - 1)
  int listed;             // listed players of the test team
  int cap_y;              // a click at this y gives the last row
  int band_y;             // a pixel row of the instruction band
  int down_from_last;     // the row after Down in edit mode on the last listed row
};

// The rotation and relief editors step on into the unlisted rows (their
// fields cover all 15 entries); the games editor wraps to the first batter.
const Editor kRotation{"F7", 160, 170, 121, 15, 11, 335, 360, 11};
const Editor kRelief{"F8", 141, 151, 121, 15, 11, 340, 370, 11};
const Editor kGames{"F9", 66, 76, 61, 24, 20, 400, 440, 0};

BB_TFB TeamFor(const Editor& e) {
  BB_TFB t = edfix::Team(e.rows == 24 ? e.listed : 10, 11);
  for (int i = 0; i < 15; ++i) {
    t.rot[i][0] = static_cast<int16_t>(i + 1);
    t.rot[i][2] = 2;
  }
  return t;
}

std::vector<int> Rows(const std::string& dir, const std::string& shot, const Editor& e) {
  return edfix::HighlightedRows(scenario::load_png(dir + "/" + shot), e.box_x, e.bar_x, e.top,
                                e.rows);
}

// Home, Up, Down, End wrap over the listed rows; a click highlights its row
// (never past the last row of the table) and nothing else; Enter opens edit
// mode; Up from the first row and Down from the last listed row in edit
// mode leave a highlighted row inside the table; Esc restores the page.
// Fields left with Enter unchanged mark nothing: the exit asks no question.
TEST(ListEditors, HighlightMovesAndWraps) {
  for (const Editor& e : {kRotation, kRelief, kGames}) {
    SCOPED_TRACE(e.key);
    std::string dir = edfix::Dir(std::string("nav-") + e.key, TeamFor(e));
    const int mid = e.top + 14 * 3 + 7;
    auto script =
        edfix::Open({"shot page.png", std::string("key ") + e.key, "shot open.png", "key End",
                     "shot end.png", "key Down", "shot down.png", "key Up", "shot up.png",
                     "key Down", "key Down", "shot one.png", "key Home", "shot home.png"});
    script = Concat(script, Click(e.bar_x + 40, mid));
    script.push_back("shot click.png");
    script = Concat(script, Click(e.bar_x + 40, e.cap_y));
    script.push_back("shot cap.png");
    script = Concat(script, Click(e.bar_x, mid));
    script = Concat(script, {"shot outside.png", "key Home", "key Enter", "shot edit.png",
                             "key Esc", "shot back.png", "key Enter", "key Up", "shot editup.png",
                             "key End", "key Enter", "key Down", "shot editdown.png", "key Enter",
                             "key Enter", "key Enter", "key Esc", "key Esc", "shot closed.png"});
    auto r = te::Run(dir, Concat(script, edfix::Quit()));
    ASSERT_EQ(r.status, 0) << r.trace;
    const int last = e.listed - 1;
    EXPECT_EQ(Rows(dir, "open.png", e), std::vector<int>{0});
    EXPECT_EQ(Rows(dir, "end.png", e), std::vector<int>{last});
    EXPECT_EQ(Rows(dir, "down.png", e), std::vector<int>{0});
    EXPECT_EQ(Rows(dir, "up.png", e), std::vector<int>{last});
    EXPECT_EQ(Rows(dir, "one.png", e), std::vector<int>{1});
    EXPECT_EQ(Rows(dir, "home.png", e), std::vector<int>{0});
    EXPECT_EQ(Rows(dir, "click.png", e), std::vector<int>{3});
    EXPECT_EQ(Rows(dir, "cap.png", e), std::vector<int>{e.rows - 1});
    EXPECT_EQ(Rows(dir, "outside.png", e), std::vector<int>{e.rows - 1});
    EXPECT_EQ(Rows(dir, "back.png", e), std::vector<int>{0});
    EXPECT_EQ(Rows(dir, "editup.png", e), std::vector<int>{last});
    EXPECT_EQ(Rows(dir, "editdown.png", e), std::vector<int>{e.down_from_last});

    auto open = scenario::load_png(dir + "/open.png"), edit = scenario::load_png(dir + "/edit.png");
    auto back = scenario::load_png(dir + "/back.png");
    const int band[] = {e.box_x + 10, e.band_y, 630 - e.box_x, e.band_y + 10};
    EXPECT_FALSE(edfix::SameArea(open, edit, band[0], band[1], band[2], band[3]));
    EXPECT_TRUE(edfix::SameArea(open, back, band[0], band[1], band[2], band[3]));
    EXPECT_TRUE(edfix::SameArea(scenario::load_png(dir + "/page.png"),
                                scenario::load_png(dir + "/closed.png"), 0, 0, 639, 479));
    EXPECT_FALSE(has_line(r, "title=\"Leaving ...\""));
  }
}

// What a run typed is saved where the file keeps it, marks the team
// changed, and shows in the reopened box exactly as in a run of a team
// that holds those values on disk.
struct Typed {
  const char* name;
  Editor editor;
  std::vector<std::string> typing;  // after the editor's key, ending outside the editor
  void (*stored)(BB_TFB&);          // the same values put into the record
};

void RotationValues(BB_TFB& t) {
  t.rot[0][1] = 7;
  t.rot[0][2] = 12;
}
void ReliefValues(BB_TFB& t) {
  t.pd[0].pstat[3] = 9;   // GP
  t.pd[0].pstat[2] = 12;  // SV
}
void GamesValues(BB_TFB& t) {
  t.bd[0].pstat[6] = 145;
}  // SS

// End, edit mode, nine Enters from C to DH of the last listed batter (and
// on to C of the first), four more to SS.
std::vector<std::string> GamesTyping() {
  std::vector<std::string> s = {"key End", "key Enter"};
  for (int i = 0; i < 13; ++i) s.push_back("key Enter");
  return Concat(s, {"type 145", "key Enter", "key Esc", "key Esc"});
}

const Typed kTyped[] = {
    // Row 14 is past the list; Enter steps GS, AG of entry 15 and on to
    // the GS of entry 1. "07" is 7; the letter is refused, so "1" lands
    // over the blank of " 2".
    {"rotation", kRotation,
     Concat(Click(300, 335), {"key Enter", "key Enter", "key Enter", "type 07", "key Enter",
                              "type x1", "key Enter", "key Esc", "key Esc"}),
     RotationValues},
    // From SV of slot 15 Enter goes to GP of slot 1.
    {"relief", kRelief,
     Concat(Click(300, 340),
            {"key Enter", "key Enter", "key Enter", "key Enter", "key Enter", "type 09",
             "key Enter", "key Enter", "key Enter", "type 12", "key Enter", "key Esc", "key Esc"}),
     ReliefValues},
    // From DH of the last listed batter Enter goes to C of the first.
    {"games", kGames, GamesTyping(), GamesValues},
};

TEST(ListEditors, TypedValuesAreSavedWhereTheFileKeepsThem) {
  for (const Typed& c : kTyped) {
    SCOPED_TRACE(c.name);
    const Editor& e = c.editor;
    BB_TFB team = TeamFor(e);
    BB_TFB expected = team;
    c.stored(expected);
    const std::string key = std::string("key ") + e.key;
    const std::vector<std::string> show = {key, "shot box.png", "key Esc"};

    std::string typed_dir = edfix::Dir(std::string("typed-") + c.name, team);
    auto typed = te::Run(typed_dir, Concat(edfix::Open(Concat({key}, c.typing)),
                                           Concat(show, edfix::SaveAndQuit())));
    ASSERT_EQ(typed.status, 0) << typed.trace;
    EXPECT_TRUE(has_line(typed, "title=\"Leaving ...\""));
    BB_TFB saved = edfix::SavedTeam(typed_dir);
    EXPECT_EQ(int{saved.rot[0][1]}, int{expected.rot[0][1]});
    EXPECT_EQ(int{saved.rot[0][2]}, int{expected.rot[0][2]});
    EXPECT_EQ(int{saved.rot[1][1]}, 0);
    EXPECT_EQ(int{saved.pd[0].pstat[3]}, int{expected.pd[0].pstat[3]});
    EXPECT_EQ(int{saved.pd[0].pstat[2]}, int{expected.pd[0].pstat[2]});
    EXPECT_EQ(int{saved.bd[0].pstat[6]}, int{expected.bd[0].pstat[6]});
    EXPECT_EQ(int{saved.bd[0].pstat[5]}, 0);

    std::string disk_dir = edfix::Dir(std::string("disk-") + c.name, expected);
    auto disk = te::Run(disk_dir, Concat(edfix::Open(show), edfix::Quit()));
    ASSERT_EQ(disk.status, 0) << disk.trace;
    EXPECT_TRUE(edfix::SameArea(scenario::load_png(typed_dir + "/box.png"),
                                scenario::load_png(disk_dir + "/box.png"), 0, 0, 639, 479));
  }
}

// A rotation entry naming pitcher 0 or 99 shows no name; the function keys
// open the editors for a farm team while menu 1 refuses them.
TEST(ListEditors, BadPitcherNumbersAndFarmTeams) {
  BB_TFB team = edfix::Team(10, 3);
  team.rot[0][0] = 2;
  team.rot[1][0] = 99;
  team.rot[2][0] = 0;
  std::string bad_dir = edfix::Dir("rot-bad", team);
  auto bad =
      te::Run(bad_dir, Concat(edfix::Open({"key F7", "shot rot.png", "key Esc"}), edfix::Quit()));
  ASSERT_EQ(bad.status, 0) << bad.trace;
  auto shot = scenario::load_png(bad_dir + "/rot.png");
  const uint32_t red = shot.at(165, 140);
  EXPECT_GT(edfix::PixelsOtherThan(shot, red, 200, 122, 359, 135), 0);  // "Pitcher 1"
  EXPECT_EQ(edfix::PixelsOtherThan(shot, red, 200, 136, 359, 163), 0);  // no names
  EXPECT_GT(edfix::PixelsOtherThan(shot, red, 360, 136, 420, 163), 0);  // the numbers

  std::string dir = te::FixtureDir("farm-editors");
  auto script = Concat(te::LoadTeam(0, 2), {"key F8", "shot relief.png", "key Esc"});
  script = Concat(script, edfix::EditMenu(3));
  auto r = te::Run(dir, Concat(script, Concat({"key Enter"}, edfix::Quit())));
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_EQ(Rows(dir, "relief.png", kRelief), std::vector<int>{0});
  int menu = scenario::find_line(r, "menu answer=\"" + std::to_string(te_menu::kRelief) + "\"");
  ASSERT_GE(menu, 0) << r.trace;
  EXPECT_GE(scenario::find_line(r, "lines=\"Not available for farm teams.\"", menu), 0);
}

}  // namespace
