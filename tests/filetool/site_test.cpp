// zyrtool site against the files: the leaders of a league as computed here
// from its records, a player's seasons, a team page against the editor's own
// team report, an editor's save on the changes page, and damaged input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "codecs/library.h"
#include "filetool/game_dir.h"
#include "formats/field.h"
#include "formats/league_file.h"
#include "formats/tables.h"
#include "formats/team_database.h"
#include "tests/filetool/tool_run.h"
#include "tests/support/scenario.h"
#include "tests/teamedit/run.h"

namespace {

namespace fs = std::filesystem;

// ---- reading the pages back ----

std::string unescape(std::string s) {
  // The ampersand entity has to come last: decoded first, "&amp;lt;" would become "&lt;" and then
  // "<", although the page meant the text "&lt;".
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  // The search goes on behind the character just put in, so a decoded "&" is not joined with what
  // follows it and decoded again: "&amp;amp;" gives "&amp;".
  for (const auto& [from, to] : kEntities)
    for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += std::strlen(to))
      s.replace(at, std::strlen(from), to);
  return s;
}

std::string strip_tags(const std::string& s) {
  // Tags go first and entities are decoded after. The other way round, a name holding "&lt;b&gt;"
  // would turn into a tag and vanish from the text being compared.
  return unescape(std::regex_replace(s, std::regex("<[^>]*>"), ""));
}

// The rows of the table with this caption, each as its cells' texts.
std::vector<std::vector<std::string>> table_rows(const std::string& page,
                                                 const std::string& caption) {
  std::vector<std::vector<std::string>> rows;
  const std::size_t at = page.find("<caption>" + caption + "</caption>");
  // An absent caption gives no rows, so the callers notice it by comparing row counts. The caption
  // is matched against the raw page and must be spelled as the page escapes it.
  if (at == std::string::npos) return rows;
  const std::size_t body = page.find("<tbody>", at), end = page.find("</tbody>", at);
  const std::string tbody = page.substr(body, end - body);
  // The short matches (.*?) stop at the nearest closing tag. In this regex dialect "." does not
  // match a line break, so a row is found only when it stands on one line, and only under a plain
  // <tr>.
  static const std::regex row("<tr>(.*?)</tr>"), cell("<t[hd][^>]*>(.*?)</t[hd]>");
  for (auto r = std::sregex_iterator(tbody.begin(), tbody.end(), row); r != std::sregex_iterator();
       ++r) {
    std::vector<std::string> cells;
    // The row's text is copied into a named string because the cell iterator keeps pointing into
    // it; a temporary would be gone before the first cell is read.
    const std::string inner = (*r)[1];
    for (auto c = std::sregex_iterator(inner.begin(), inner.end(), cell);
         c != std::sregex_iterator(); ++c)
      cells.push_back(strip_tags((*c)[1]));
    rows.push_back(cells);
  }
  return rows;
}

// The page a season page of the home page links for a team key
// ("team/major-3.html").
std::string team_page(const std::string& site, const std::string& key) {
  // A link counts when its text ends in the key in brackets, as in "(ATL94)". The captured part is
  // relative to the site's root, since "../" leads out of season/. The key goes into the pattern
  // as it is, so it must hold no regex characters.
  const std::regex link("<a href=\"\\.\\./(team/[^\"]+)\">[^<]*\\(" + key + "\\)</a>");
  for (const auto& e : fs::directory_iterator(site + "/season")) {
    const std::string page = scenario::read_file(e.path().string());
    std::smatch m;
    if (std::regex_search(page, m, link)) return scenario::read_file(site + "/" + m[1].str());
  }
  // No season page links the key. Callers test for the empty string before they look into the
  // page.
  return "";
}

// Every file below dir with its bytes, by path from dir.
std::map<std::string, std::string> tree(const std::string& dir) {
  // Two of these maps compare equal only if no file was added, removed or altered, which is how
  // the tests show that a game directory was left alone. Empty folders do not appear in it.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      files[fs::relative(e.path(), dir).string()] = scenario::read_file(e.path().string());
  return files;
}

int stat16(const int16_t* stats, int k) {
  // k counts 16-bit values, not bytes. Copying the bytes out makes the read independent of how the
  // record is aligned.
  int16_t v;
  std::memcpy(&v, stats + k, sizeof v);
  return v;
}

// Runs of blanks become one space and the ends are trimmed, so "  12   3 " gives "12 3". This lets
// padded report columns be compared with table cells.
std::string words(const std::string& s) {
  std::string out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out += (out.empty() ? "" : " ") + w;
  return out;
}

// ---- the sample directory ----

struct Sample {
  // The site lies beside the game directory, not in it; otherwise the tool's own output would show
  // up as a change in the game's files.
  std::string dir, site;
  tool::Result result;
  std::map<std::string, std::string> game_before;
};

// Made once per process and shared by the tests that only read; a test that alters files makes a
// directory of its own. The tool's status is kept rather than asserted here, because ASSERT_
// macros work only in functions returning void, so each user checks result.status first.
const Sample& sample() {
  static Sample s = [] {
    Sample s;
    s.dir = scenario::make_game_dir("site-sample");
    s.game_before = tree(s.dir);
    s.site = s.dir + "-site";
    s.result = tool::run(s.dir, {"site", "-o", s.site});
    return s;
  }();
  return s;
}

TEST(Site, SampleDirectoryGivesACompleteSiteAndLeavesTheGameAlone) {
  const Sample& s = sample();
  ASSERT_EQ(s.result.status, 0) << s.result.err;
  // Compared inside EXPECT_TRUE so that a failure does not print the bytes of every file.
  EXPECT_TRUE(tree(s.dir) == s.game_before);
  const std::string home = scenario::read_file(s.site + "/index.html");
  EXPECT_NE(home.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_NE(home.find("Everything in the directory could be read."), std::string::npos);
  // Every link of every page names a file of the site.
  const auto files = tree(s.site);
  // Inline data: sources are passed over, and so is a link with a "#", because the closing quote
  // must follow directly. Everything else has to be a file of the site, so a link to an outside
  // address would fail the test.
  static const std::regex ref("(?:href|src)=\"(?!data:)([^\"#]+)\"");
  int links = 0;
  for (const auto& [path, bytes] : files) {
    if (!path.ends_with(".html")) continue;
    const fs::path base = fs::path(path).parent_path();
    for (auto m = std::sregex_iterator(bytes.begin(), bytes.end(), ref);
         m != std::sregex_iterator(); ++m) {
      // A link is resolved from the folder of its page: "../team/major-3.html" in a page under
      // season/ becomes "team/major-3.html", the form of the keys in files.
      const std::string target = (base / (*m)[1].str()).lexically_normal().string();
      ASSERT_TRUE(files.count(target)) << path << " links " << (*m)[1].str();
      ++links;
    }
  }
  // Without a lower bound the loop would also pass if the pattern matched nothing.
  EXPECT_GT(links, 1000);
}

// The leaders of league A's 1994 season, computed here from the league file.
TEST(Site, LeadersOfALeagueAreTheRecordsOwn) {
  const Sample& s = sample();
  ASSERT_EQ(s.result.status, 0) << s.result.err;
  const std::string league = s.dir + "/LEAGUE_A.BLR";
  BB_LEAGUE_HEADER header;
  BB_LEAGUE_DATA data;
  ASSERT_EQ(formats::read_league_front(league, header, data), io::Error::none);
  struct Player {
    std::string name;
    int stats[50];
  };
  std::vector<Player> batters, pitchers;
  for (int slot = 0; slot < data.teamcnt; ++slot) {
    // Characters 3 and 4 of fname are the year: "BAL94" gives "94". The league can hold teams of
    // several seasons, and the page under test covers one.
    if (std::string(data.teamdata[slot].fname).substr(3, 2) != "94") continue;
    BB_TFB t;
    ASSERT_EQ(formats::read_team(league, formats::team_block_position(header, slot), t),
              io::Error::none);
    // The roster: slots from 0 while the name has more than two characters.
    for (int i = 0; i < 24 && std::strlen(t.bd[i].name) > 2; ++i) {
      Player p{t.bd[i].name, {}};
      for (int k = 0; k < 50; ++k) p.stats[k] = stat16(t.bd[i].pstat, k);
      batters.push_back(p);
    }
    for (int i = 0; i < 15 && std::strlen(t.pd[i].name) > 2; ++i) {
      Player p{t.pd[i].name, {}};
      for (int k = 0; k < 40; ++k) p.stats[k] = stat16(t.pd[i].pstat, k);
      pitchers.push_back(p);
    }
  }
  ASSERT_GT(batters.size(), 50u);
  int games = 0;
  for (const Player& p : batters) games = std::max(games, p.stats[0]);
  // The at bats limit is rounded up: 112 games give 347.2, so 348. Taking off 1e-9 first keeps a
  // product that lands a hair above a whole number from being pushed to the next one. The
  // pitchers' limit is the number of games itself.
  const int min_ab = static_cast<int>(std::ceil(3.1 * games - 1e-9)), min_ip = games;

  const std::string page = scenario::read_file(s.site + "/leaders/A-1994.html");
  ASSERT_FALSE(page.empty());
  EXPECT_NE(page.find("qualified at " + std::to_string(min_ab) + " at bats"), std::string::npos);
  struct Case {
    const char* caption;
    bool pitcher;
    // stat and qualify are indexes into Player::stats. A qualify of -1 means the list has no
    // minimum, and then a player needs only a value above zero.
    int stat, qualify, minimum;
    bool lowest;
    char format;
  };
  const Case cases[] = {
      {"Home runs", false, 16, -1, 0, false, 'n'},
      {"Runs batted in", false, 17, -1, 0, false, 'n'},
      {"Batting average", false, 22, 11, min_ab, false, 'a'},
      {"Stolen bases", false, 20, -1, 0, false, 'n'},
      {"Wins", true, 0, -1, 0, false, 'n'},
      {"Saves", true, 2, -1, 0, false, 'n'},
      {"Strikeouts", true, 9, -1, 0, false, 'n'},
      {"Earned run average", true, 11, 6, min_ip, true, 'e'},
  };
  for (const Case& c : cases) {
    std::vector<const Player*> v;
    // Both arms are vectors of the same type, so the loop runs over the original and not a copy;
    // the pointers collected in v stay valid for that reason.
    for (const Player& p : c.pitcher ? pitchers : batters) {
      // A qualified player stays in with a value of 0, as an earned run average can be. The limit
      // is at least 1, so a season with no games does not let in players who never took part.
      if (c.qualify >= 0 ? p.stats[c.qualify] >= std::max(c.minimum, 1) : p.stats[c.stat] > 0)
        v.push_back(&p);
    }
    // Equal values are ordered by name, and equal names keep their roster order, so the expected
    // order is fixed and can be compared row by row.
    std::stable_sort(v.begin(), v.end(), [&](const Player* a, const Player* b) {
      const int x = a->stats[c.stat], y = b->stats[c.stat];
      if (x != y) return c.lowest ? x < y : x > y;
      return a->name < b->name;
    });
    // The cut falls at ten even when the eleventh player has the same value.
    if (v.size() > 10) v.resize(10);
    const auto rows = table_rows(page, c.caption);
    ASSERT_EQ(rows.size(), v.size()) << c.caption;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const int value = v[i]->stats[c.stat];
      // The page is expected to show averages as the formats functions write them; words() below
      // drops the padding they may add.
      std::string shown = c.format == 'a'   ? formats::FormatAvg(value)
                          : c.format == 'e' ? formats::FormatEra(value)
                                            : std::to_string(value);
      EXPECT_EQ(rows[i][0], v[i]->name) << c.caption << " #" << i + 1;
      EXPECT_EQ(rows[i][2], words(shown)) << c.caption << " #" << i + 1;
    }
  }
}

// A player's page lists exactly the teams whose roster holds the number.
TEST(Site, PlayerPageListsEverySeasonOfTheNumberAndNoOther) {
  const Sample& s = sample();
  ASSERT_EQ(s.result.status, 0) << s.result.err;
  const filetool::Teams teams = filetool::list_teams(s.dir);
  // A multiset, because a key can come up more than once for a number, for instance when a roster
  // has it among both batters and pitchers. The page must then list the team as often.
  std::map<int, std::multiset<std::string>> seen;
  for (const filetool::Place& p : teams.places) {
    BB_TFB t;
    ASSERT_EQ(filetool::read_place(p, t), io::Error::none);
    for (int i = 0; i < filetool::count_batters(t); ++i)
      seen[stat16(t.bd[i].pstat, 42)].insert(p.key);
    for (int i = 0; i < filetool::count_pitchers(t); ++i)
      seen[stat16(t.pd[i].pstat, 30)].insert(p.key);
  }
  // The number in the most teams (empty slots hold -1).
  seen.erase(-1);
  // On a tie the first is taken, which is the lowest number, since the map is sorted. The choice
  // is therefore the same on each run.
  auto most = std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
    return a.second.size() < b.second.size();
  });
  ASSERT_GT(most->second.size(), 2u);
  const std::string page =
      scenario::read_file(s.site + "/player/" + std::to_string(most->first) + ".html");
  std::multiset<std::string> listed;
  for (const char* table : {"Batting of ", "Pitching of "}) {
    const std::size_t at = page.find("<caption>" + std::string(table));
    if (at == std::string::npos) continue;
    // The caption goes on with text this test does not know, so it is read back from the page in
    // full; 9 is the length of "<caption>". Left escaped, it matches again in table_rows.
    const std::string caption = page.substr(at + 9, page.find("</caption>", at) - at - 9);
    for (const auto& row : table_rows(page, caption)) listed.insert(row[1]);
  }
  EXPECT_TRUE(listed == most->second);
  EXPECT_NE(page.find("<svg class=\"chart\""), std::string::npos);
}

// The team page's tables against the team report the editor writes.
TEST(Site, TeamPageCarriesTheTeamReportsValues) {
  const std::string dir = te::FixtureDir("site-report");
  std::vector<std::string> script = te::LoadTeam(0, 0);
  for (const char* k : {"key F3", "key Tab", "key Enter", "key Enter", "key Esc", "key Enter"})
    script.push_back(k);
  ASSERT_EQ(te::Run(dir, script).status, 0);
  const std::string report = scenario::read_file(dir + "/ATL94.TXT");
  ASSERT_FALSE(report.empty());
  const tool::Result r = tool::run(dir, {"site", "-o", dir + "-site"});
  // Status 1 is accepted too: the tool also gives it when the site was made but something in the
  // directory could not be shown.
  ASSERT_LE(r.status, 1) << r.err;
  const std::string page = team_page(dir + "-site", "ATL94");
  ASSERT_FALSE(page.empty());
  // Report lines: the name in 28 columns, then the columns; the page's cells
  // in the same order give the same words.
  std::vector<std::string> batter_lines, pitcher_lines;
  // Points at the list the current report line belongs to, and is null outside both tables. A
  // heading only switches it and is not stored, so a heading repeated further down does no harm.
  std::vector<std::string>* into = nullptr;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    // The carriage return has to go first, or a blank line would not count as empty and would be
    // stored as a player.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Player ", 0) == 0 && line.find(" TEAM B ") != std::string::npos)
      into = &batter_lines;
    else if (line.rfind("Pitcher ", 0) == 0 && line.find(" TEAM T ") != std::string::npos)
      into = &pitcher_lines;
    else if (line.rfind("Batters By Position", 0) == 0)
      into = nullptr;
    else if (into && !line.empty() && line.find("-----") == std::string::npos)
      into->push_back(line);
  }
  for (const auto& [caption, lines] : {std::pair{"Batters of ATL94", batter_lines},
                                       std::pair{"Pitchers of ATL94", pitcher_lines}}) {
    const auto rows = table_rows(page, caption);
    ASSERT_EQ(rows.size(), lines.size()) << caption;
    ASSERT_FALSE(rows.empty());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      std::string cells;
      // Cell 0 is the name and is compared separately with the first 28 columns.
      for (std::size_t k = 1; k < rows[i].size(); ++k) cells += rows[i][k] + " ";
      EXPECT_EQ(words(lines[i].substr(0, 28)), rows[i][0]) << caption << " row " << i;
      // Going through c_str() ends the text at the first zero byte, should the report line hold
      // one. substr(28) needs a line of at least 28 characters and throws on a shorter one.
      EXPECT_EQ(words(std::string(lines[i].substr(28).c_str())), words(cells))
          << caption << " row " << i;
    }
  }
}

// A save made in the editor, on the changes page field by field.
TEST(Site, ChangesPageShowsAnEditorsSaveFieldByField) {
  const std::string dir = te::FixtureDir("site-changes");
  std::vector<std::string> script = te::LoadTeam(0, 0);
  // Three deletions turn "Batter 0" into "ter 0", and "Abe" typed over it gives "Abe 0", the new
  // value looked for in the changes page below.
  for (const char* k : {"key Enter", "key Del", "key Del", "key Del"}) script.push_back(k);
  script.push_back("type Abe");
  for (const char* k : {"key Enter", "key Esc", "key F4", "key Esc", "key Enter"})
    script.push_back(k);
  ASSERT_EQ(te::Run(dir, script).status, 0);
  const tool::Result diff = tool::run(dir, {"diff", "@1", "ATL94"});
  ASSERT_EQ(diff.status, 1) << diff.err;  // the save changed the team, as diff(1) says
  const tool::Result r = tool::run(dir, {"site", "-o", dir + "-site"});
  ASSERT_LE(r.status, 1) << r.err;
  const std::string page = scenario::read_file(dir + "-site/changes.html");
  EXPECT_NE(page.find("<h2>Change 1</h2>"), std::string::npos) << page;
  EXPECT_NE(page.find("zyrte save, ATL94"), std::string::npos);
  // Every line of the diff as a row of field, old and new.
  std::istringstream in(diff.out);
  int fields = 0;
  for (std::string line; std::getline(in, line);) {
    // A diff line reads "field: old -> new". For "name: 'Batter 0' -> 'Abe 0'" colon is 4 and
    // arrow 16, so the old value is the 10 characters from 6 and the new one starts at 20. Lines
    // lacking either mark are headings and are skipped.
    const std::size_t colon = line.find(": "), arrow = line.find(" -> ");
    if (line.rfind("---", 0) == 0 || line.rfind("+++", 0) == 0 || colon == std::string::npos ||
        arrow == std::string::npos)
      continue;
    const std::string row = "<tr><th scope=\"row\">" + line.substr(0, colon) + "</th><td>" +
                            line.substr(colon + 2, arrow - colon - 2) + "</td><td>" +
                            line.substr(arrow + 4) + "</td></tr>";
    // The row was built from plain diff text, so the page is decoded before the search.
    EXPECT_NE(unescape(page).find(row), std::string::npos) << row;
    ++fields;
  }
  EXPECT_GE(fields, 1);
  // This one looks at the raw page, to see that the quotes were really written as entities, which
  // the decoded comparison above cannot tell.
  EXPECT_NE(page.find("<td>&#39;Batter 0&#39;</td><td>&#39;Abe 0&#39;</td>"), std::string::npos);

  // A damaged entry after it: listed, and change 1 shown without fields
  // that could no longer be told apart from its.
  scenario::write_file(dir + "/ZYRHIST/00000002.JNL", "ZYRJNL01 cut short");
  // Written over the site of the first run, so the pages read below must be the new ones.
  const tool::Result again = tool::run(dir, {"site", "-o", dir + "-site"});
  EXPECT_EQ(again.status, 1);
  const std::string home = scenario::read_file(dir + "-site/index.html");
  EXPECT_NE(home.find("ZYRHIST/00000002.JNL: damaged; change 2 is not shown"), std::string::npos)
      << home;
  const std::string changes = scenario::read_file(dir + "-site/changes.html");
  EXPECT_NE(changes.find("Its fields are not shown: change 2, made after it, is damaged."),
            std::string::npos);
}

// Damage of four kinds: the site is made, each is listed, status 1.
TEST(Site, DamagedInputIsListedAndTheRestShown) {
  const std::string dir = scenario::make_game_dir("site-damaged");
  // A league cut short: its last team block is gone.
  const std::string league = scenario::read_file(dir + "/LEAGUE_B.BLR");
  scenario::write_file(dir + "/LEAGUE_B.BLR", league.substr(0, league.size() - 4000));
  // A record the index places past the end of the data file.
  std::string map = scenario::read_file(dir + "/ZYR_94.MAP");
  // The index has 32 bytes in front and then entries of 12, with the key at the start and the
  // record's offset at byte 8. Entry 5 starts at 92 and its offset at 100.
  const std::string damaged_key = map.substr(32 + 12 * 5, 5);
  // Close to the largest 32-bit value but still positive, so it is a position beyond the file's
  // end and not a negative one.
  const int32_t far = 0x7ffff000;
  std::memcpy(map.data() + 32 + 12 * 5 + 8, &far, 4);
  scenario::write_file(dir + "/ZYR_94.MAP", map);
  // A name with markup in it: the first batter of the first major team.
  std::string btr = scenario::read_file(dir + "/ZYR_94.BTR");
  int32_t first_offset;
  std::memcpy(&first_offset, map.data() + 32 + 8, 4);
  // The array is 20 bytes and the text 16, so the rest is zeros; copying all of it also wipes what
  // was left of the old name.
  const char evil[20] = "<script>alert(1)";
  std::memcpy(btr.data() + first_offset + offsetof(BB_TFB, bd), evil, sizeof evil);
  scenario::write_file(dir + "/ZYR_94.BTR", btr);
  // A photo that cannot be decoded: one a roster uses, found only in PHOTOS.
  library::Library m04;
  ASSERT_EQ(library::open_path(dir + "/RESOURCE.M04", m04), 0);
  std::string broken;
  for (const filetool::Place& p : filetool::list_teams(dir).places) {
    BB_TFB t;
    // The damage above is already on disk, so some places cannot be read any more. They are passed
    // over here, as are all places once a photo has been chosen.
    if (!broken.empty() || filetool::read_place(p, t) != io::Error::none) continue;
    for (int i = 0; i < filetool::count_batters(t) && broken.empty(); ++i) {
      char name[32];
      // The photo's name comes from the batter's number in six digits: 1234 gives "PP001234.GIF".
      std::snprintf(name, sizeof name, "PP%06d.GIF", stat16(t.bd[i].pstat, 42));
      if (library::find(m04, name) != 0 && fs::exists(dir + "/PHOTOS/" + name)) broken = name;
    }
  }
  ASSERT_FALSE(broken.empty());
  scenario::write_file(dir + "/PHOTOS/" + broken, "GIF89a\x10\x00\x10\x00 this is not a picture");
  // Taken after all the damage was done, so that the comparison below covers only what the tool
  // itself does.
  const auto before = tree(dir);

  const tool::Result r = tool::run(dir, {"site", "-o", dir + "-site"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(tree(dir) == before);
  const std::string home = scenario::read_file(dir + "-site/index.html");
  // The messages are searched for within this list alone, so that the same words elsewhere on the
  // home page do not count.
  const std::size_t list = home.find("<ul id=\"not-shown\">");
  ASSERT_NE(list, std::string::npos) << home;
  const std::string shown = home.substr(list, home.find("</ul>", list) - list);
  EXPECT_NE(shown.find(damaged_key + " (major, ZYR_94.BTR): the record cannot be read"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("(league B slot"), std::string::npos) << shown;
  EXPECT_NE(shown.find("PHOTOS/" + broken + ": the picture cannot be decoded"), std::string::npos)
      << shown;
  // The name as text wherever it is shown, never as markup.
  int pages_with_name = 0;
  for (const auto& [path, bytes] : tree(dir + "-site")) {
    EXPECT_EQ(bytes.find("<script>alert"), std::string::npos) << path;
    // Adds one for each page that holds the escaped name, however often it appears there.
    pages_with_name += bytes.find("&lt;script&gt;alert(1)") != std::string::npos;
  }
  EXPECT_GE(pages_with_name, 2);  // the team page and the player page at least
  // The other teams are all there.
  EXPECT_FALSE(team_page(dir + "-site", "ATL94").empty());
}

// A site replaces the site before it whole; any other folder is left alone.
TEST(Site, OnlyASiteOfItsOwnIsReplaced) {
  const std::string dir = te::FixtureDir("site-replace");
  const std::string out = dir + "-site";
  ASSERT_LE(tool::run(dir, {"site", "-o", out}).status, 1);
  scenario::write_file(out + "/team/stale.html", "left from before");
  ASSERT_LE(tool::run(dir, {"site", "-o", out}).status, 1);
  EXPECT_FALSE(fs::exists(out + "/team/stale.html"));
  EXPECT_TRUE(fs::exists(out + "/index.html"));
  // The folder that holds the site must not keep a ".tmp-" entry once the replacement is done.
  for (const auto& e : fs::directory_iterator(fs::path(out).parent_path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();

  const std::string mine = scenario::make_empty_dir("site-mine");
  scenario::write_file(mine + "/notes.txt", "my own");
  const tool::Result r = tool::run(dir, {"site", "-o", mine});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("is not replaced: it is a folder this command did not write"),
            std::string::npos)
      << r.err;
  // The refusal must come before anything is written: the user's file is unchanged and no index
  // page was added beside it.
  EXPECT_EQ(scenario::read_file(mine + "/notes.txt"), "my own");
  EXPECT_FALSE(fs::exists(mine + "/index.html"));
}

}  // namespace
