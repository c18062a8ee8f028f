// zyrtool site: the pages, made from the model. Plain HTML with one style
// sheet and one small script (sorting and the search box); every text of the
// files is escaped, every link is relative, nothing is fetched from elsewhere.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "filetool/code_page.h"
#include "filetool/site.h"
#include "filetool/site_assets.h"
#include "formats/field.h"
#include "formats/tables.h"

namespace filetool::site {

namespace {

// Turns the finished model into a map from path to bytes, without touching the disk. make_pages
// calls one builder for each kind of page; a builder writes its content into a Page body, sends
// its lists through table, and has frame wrap the result in the common head and navigation. A
// player is whoever carries the same photo number, and that number joins roster entries across
// teams into one player page. Links are built from shared path helpers, or from the same pattern
// written out on the home page, so a change of a path must be made on both sides. Game texts pass
// through html once on their way into markup.
std::string trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}
std::string avg(int v) {
  return trim(formats::FormatAvg(v));
}
std::string era(int v) {
  return trim(formats::FormatEra(v));
}
std::string num(int v) {
  return std::to_string(v);
}
// A side or hand as the report prints it: the byte itself, nothing for NUL.
std::string letter(char ch) {
  // The size of 1 matters: no NUL follows the single byte, so name_of must not look further. The
  // result is escaped already.
  return ch == '\0' ? std::string() : html(name_of(&ch, 1));
}

std::string season_text(int year) {
  return year < 0 ? std::string("season unknown") : std::to_string(year);
}

std::string source_text(const Team& t) {
  switch (t.place.source) {
    case Source::major:
      return "major-league database";
    case Source::farm:
      return "farm database";
    case Source::league:
      break;
  }
  // Leagues leave the switch and get their letter here: league 1 reads League B.
  return std::string("League ") + static_cast<char>('A' + t.place.league);
}

// Returns plain text, not markup; team_link escapes it, and the search index needs it unescaped.
std::string team_label(const Team& t) {
  return t.title.empty() ? t.place.key : t.title + " (" + t.place.key + ")";
}

// ---- page frame ----

struct Page {
  // The way from the page back to the site's root. A page inside a folder such as team/ needs the
  // step up, or its links would look for their targets in that folder.
  std::string root;  // "" or "../"
  std::ostringstream body;
};

// Escapes the title itself, so callers pass plain text; klass and the body go in as they are and
// must be valid markup already.
std::string frame(const Page& p, const std::string& title, const std::string& klass = "") {
  std::string s;
  s.reserve(p.body.str().size() + 1024);
  // The empty data: icon keeps browsers from asking for a favicon file the site does not have.
  s += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
       "<link rel=\"icon\" href=\"data:,\">\n<title>";
  s += html(title);
  s += "</title>\n<link rel=\"stylesheet\" href=\"" + p.root + "site.css\">\n</head>\n<body";
  if (!klass.empty()) s += " class=\"" + klass + "\"";
  s += ">\n<header><nav aria-label=\"Site\"><a href=\"" + p.root +
       "index.html\">Home</a> <a href=\"" + p.root +
       "changes.html\">Changes</a></nav></header>\n<main>\n";
  s += p.body.str();
  // The script stands at the end of the body because it looks up its tables and the search box at
  // once, and they must be parsed by then.
  s += "</main>\n<script src=\"" + p.root + "site.js\"></script>\n</body>\n</html>\n";
  return s;
}

// ---- sortable tables ----

struct Cell {
  // Ready markup: table writes it without escaping, so text must have gone through html before it
  // gets here.
  std::string html;
  std::string value;  // the number it sorts by; "" sorts by the text
};
Cell text_cell(const std::string& h) {
  return {h, ""};
}
Cell num_cell(int v) {
  return {num(v), num(v)};
}
// Shows the formatted text but sorts by the stored whole number, so the order does not depend on
// how the text is written.
Cell avg_cell(int v) {
  return {avg(v), num(v)};
}
Cell era_cell(int v) {
  return {era(v), num(v)};
}

// numeric does two things: it right-aligns the column and sets data-type, which tells site.js to
// compare numbers instead of text.
struct Column {
  std::string head;
  bool numeric;
};

// The first cell of a row heads the row.
std::string table(const std::string& caption, const std::vector<Column>& cols,
                  const std::vector<std::vector<Cell>>& rows,
                  const std::vector<Cell>* totals = nullptr) {
  // The caption is also the name of the scrolling region, and the tabindex lets the keyboard reach
  // and scroll it. Captions and heads are plain text and are escaped here, unlike the cells.
  std::string s = "<div class=\"scroll\" role=\"region\" tabindex=\"0\" aria-label=\"" +
                  html(caption) + "\">\n<table class=\"sortable\">\n<caption>" + html(caption) +
                  "</caption>\n<thead><tr>";
  for (const Column& c : cols)
    s += std::string("<th scope=\"col\"") + (c.numeric ? " data-type=\"num\" class=\"n\"" : "") +
         "><button type=\"button\">" + html(c.head) + "</button></th>";
  s += "</tr></thead>\n<tbody>\n";
  for (const auto& row : rows) {
    s += "<tr>";
    for (std::size_t i = 0; i < row.size(); ++i) {
      const bool head = i == 0;
      s += head ? "<th scope=\"row\"" : "<td";
      // The size check lets a row be longer than the heads without reading past cols.
      if (i < cols.size() && cols[i].numeric) s += " class=\"n\"";
      // Without data-v the script falls back to the visible text of the cell.
      if (!row[i].value.empty()) s += " data-v=\"" + row[i].value + "\"";
      s += ">" + row[i].html + (head ? "</th>" : "</td>");
    }
    s += "</tr>\n";
  }
  s += "</tbody>\n";
  // Totals go into a tfoot because sorting rearranges the tbody; as an ordinary row they would
  // wander among the players.
  if (totals) {
    s += "<tfoot><tr>";
    for (std::size_t i = 0; i < totals->size(); ++i)
      s += (i == 0 ? "<th scope=\"row\">" : "<td class=\"n\">") + (*totals)[i].html +
           (i == 0 ? "</th>" : "</td>");
    s += "</tr></tfoot>\n";
  }
  s += "</table>\n</div>\n";
  return s;
}

// ---- the site's index of pages ----

struct Links {
  std::vector<std::string> leaders_of_team;  // by team index: its leaders page, or ""
};

// The page of the leaders a team counts for, or an empty string for a farm team or an unknown
// season. A team of League B from 1994 gives leaders/B-1994.html. groups files teams under this
// path, so teams with the same answer are ranked together.
std::string group_page(const Team& t) {
  if (t.year < 0 || t.place.source == Source::farm) return "";
  const std::string g = t.place.source == Source::major
                            ? std::string("major")
                            : std::string(1, static_cast<char>('A' + t.place.league));
  return "leaders/" + g + "-" + std::to_string(t.year) + ".html";
}

std::string player_page(int number) {
  return "player/" + std::to_string(number) + ".html";
}

// Takes the name as ready markup. The model has a photo entry for every roster number from 0 up,
// even where no picture was found, and make_pages makes a player page for the same numbers; the
// test therefore links exactly where a page exists.
std::string player_link(const Model& m, const std::string& root, int number,
                        const std::string& name_html) {
  if (number < 0 || !m.photos.count(number)) return name_html;
  return "<a href=\"" + root + player_page(number) + "\">" + name_html + "</a>";
}

// Unlike player_link this takes plain text and escapes it; a label that is escaped already would
// show its entities to the reader.
std::string team_link(const Team& t, const std::string& root, const std::string& label) {
  return "<a href=\"" + root + t.page + "\">" + html(label) + "</a>";
}

std::string photo_html(const Model& m, const std::string& root, int number,
                       const std::string& name) {
  auto it = m.photos.find(number);
  // The placard covers a negative number, a number the model does not know and a picture that
  // could not be made. The name comes in unescaped because it goes into attributes here.
  if (number >= 0 && it != m.photos.end() && !it->second.png.empty())
    return "<img class=\"photo\" src=\"" + root + it->second.png +
           "\" width=\"56\" height=\"62\" alt=\"Photo of " + html(name) + "\">";
  return "<div class=\"placard\" role=\"img\" aria-label=\"No photo on file for " + html(name) +
         "\"><span>No Photo</span><span>On File</span></div>";
}

// ---- team pages ----

std::string team_page(const Model& m, const Team& t) {
  Page p{"../", {}};
  const BB_TFB& r = t.tfb;
  const std::string key = formats::field_string(r.fname);
  auto& o = p.body;
  o << "<h1>" << html(t.title.empty() ? t.place.key : t.title) << "</h1>\n";
  o << "<p class=\"meta\">Team " << html(t.place.key) << ", " << html(source_text(t)) << ", "
    << html(season_text(t.year)) << ". " << t.batters << " batters, " << t.pitchers << " pitchers.";
  // A path from group_page is sure to have a page behind it, since this team itself is enough to
  // make the group.
  if (const std::string g = group_page(t); !g.empty())
    o << " <a href=\"../" << g << "\">Leaders of the season</a>.";
  o << "</p>\n";
  if (!t.cap.empty())
    o << "<p><img class=\"cap\" src=\"../" << t.cap << "\" width=\"76\" height=\"59\" alt=\"Cap of "
      << html(t.title.empty() ? t.place.key : t.title) << "\"></p>\n";

  // The team report's tables: same heads, same formats.
  std::vector<std::vector<Cell>> rows;
  // The cells must stand in the order of the heads below: 4 of text and then 18 numbers. The index
  // given to s is the place in the record, not the column, so HR, for example, is the sixth column
  // after the text ones in neither sense tied to its index 16.
  for (int i = 0; i < t.batters; ++i) {
    const BATTERDATA& b = r.bd[i];
    auto s = [&b](int k) { return stat(b, k); };
    const std::string name = name_of(b.name, sizeof b.name);
    rows.push_back({text_cell(player_link(m, "../", photo_number(b), html(name))),
                    text_cell(html(formats::teamabbr_of(b.team))),
                    text_cell(letter(b.bats)),
                    text_cell(html(formats::posname_of(b.position))),
                    num_cell(s(0)),
                    num_cell(s(14)),
                    num_cell(s(15)),
                    num_cell(s(16)),
                    num_cell(s(18)),
                    num_cell(s(20)),
                    num_cell(s(21)),
                    avg_cell(s(22)),
                    avg_cell(s(23)),
                    avg_cell(s(24)),
                    avg_cell(s(27)),
                    num_cell(s(31)),
                    num_cell(s(32)),
                    num_cell(s(33)),
                    num_cell(s(34)),
                    num_cell(s(35)),
                    num_cell(s(36)),
                    num_cell(s(37))});
  }
  std::vector<Column> cols = {{"Player", false}, {"TEAM", false}, {"B", false}, {"PO", false}};
  for (const char* h : {"GP", "2B", "3B", "HR", "BB", "SB", "CS", "BAVG", "LAVG", "RAVG", "FPCT",
                        "DL", "HA", "RA", "DA", "NA", "AR", "SP"})
    cols.push_back({h, true});
  o << "<h2>Batters</h2>\n" << table("Batters of " + t.place.key, cols, rows);

  // Again 3 text cells and 17 numbers that must match the heads below. The record's order differs
  // from the table's: GF is statistic 12 but stands between CG (5) and IP (6), and ERA is 11 but
  // follows the averages 14 to 16.
  rows.clear();
  for (int i = 0; i < t.pitchers; ++i) {
    const PITCHERDATA& d = r.pd[i];
    auto s = [&d](int k) { return stat(d, k); };
    const std::string name = name_of(d.name, sizeof d.name);
    rows.push_back({text_cell(player_link(m, "../", photo_number(d), html(name))),
                    text_cell(html(formats::teamabbr_of(d.team))),
                    text_cell(letter(d.throws)),
                    num_cell(s(0)),
                    num_cell(s(1)),
                    num_cell(s(2)),
                    num_cell(s(3)),
                    num_cell(s(4)),
                    num_cell(s(5)),
                    num_cell(s(12)),
                    num_cell(s(6)),
                    num_cell(s(7)),
                    num_cell(s(8)),
                    avg_cell(s(14)),
                    avg_cell(s(15)),
                    avg_cell(s(16)),
                    era_cell(s(11)),
                    num_cell(s(9)),
                    num_cell(s(10)),
                    num_cell(s(13))});
  }
  cols = {{"Pitcher", false}, {"TEAM", false}, {"T", false}};
  for (const char* h : {"W", "L", "SV", "GP", "GS", "CG", "GF", "IP", "HA", "BB", "BAVG", "LAVG",
                        "RAVG", "ERA", "SO", "SH", "HR"})
    cols.push_back({h, true});
  o << "<h2>Pitchers</h2>\n" << table("Pitchers of " + t.place.key, cols, rows);

  rows.clear();
  for (int i = 0; i < t.batters; ++i) {
    const BATTERDATA& b = r.bd[i];
    std::vector<Cell> row = {text_cell(html(name_of(b.name, sizeof b.name)))};
    // Statistics 2 to 10 are the games at each position, nine in a row, in the order of the nine
    // heads from C to DH.
    for (int k = 2; k <= 10; ++k) row.push_back(num_cell(stat(b, k)));
    rows.push_back(row);
  }
  cols = {{"Batter", false}};
  for (const char* h : {"C", "1B", "2B", "3B", "SS", "LF", "CF", "RF", "DH"})
    cols.push_back({h, true});
  o << "<h2>Batters by position played</h2>\n"
    << table("Games by position, " + t.place.key, cols, rows);

  // Lineups as the lineup editor keeps them.
  o << "<h2>Lineups</h2>\n<div class=\"lineups\">\n";
  for (int n = 0; n < formats::kLineups; ++n) {
    // Each entry is a pair: the batter's slot, counted from 0, and the position he plays.
    int16_t e[formats::kLineupEntries][2];
    std::memcpy(e, r.lineup[n], sizeof e);
    o << "<section><h3>Lineup " << n + 1 << "</h3>\n";
    // A first slot of -1 marks an emptied lineup. Slot 0 in both of the first two entries is what
    // a lineup of zero bytes gives; slot 0 in the first entry alone is a real lineup led by the
    // first batter.
    if (e[0][0] == -1) {
      o << "<p>(empty)</p>";
    } else if (e[0][0] == 0 && e[1][0] == 0) {
      o << "<p>(never set)</p>";
    } else {
      o << "<ol>";
      for (int k = 0; k < formats::kLineupEntries; ++k) {
        // Unused entries are left out, but the value attribute below keeps the true places: with
        // the third entry unused the list counts 1, 2, 4.
        if (e[k][0] < 0) continue;
        // The slot comes from the file, so one beyond the roster array is printed as a number
        // instead of being used as an index.
        const std::string who = e[k][0] < formats::kBatterSlots
                                    ? html(name_of(r.bd[e[k][0]].name, 20))
                                    : "? (slot " + num(e[k][0]) + ")";
        o << "<li value=\"" << k + 1 << "\">" << who << " <span class=\"pos\">"
          << html(formats::posname_of(e[k][1])) << "</span></li>";
      }
      o << "</ol>";
    }
    o << "</section>\n";
  }
  o << "</div>\n";

  // Rotation and relief as their editors list them.
  rows.clear();
  for (int i = 0; i < t.pitchers && i < formats::kRotationEntries; ++i) {
    int16_t e[3];
    std::memcpy(e, r.rot[i], sizeof e);
    // Pitchers are counted from 1 here, unlike the batters of a lineup: entry 3 means pd[2]. A 0
    // or a number above the slots is shown as it stands.
    const std::string who = e[0] >= 1 && e[0] <= formats::kPitcherSlots
                                ? html(name_of(r.pd[e[0] - 1].name, 20))
                                : "? (pitcher " + num(e[0]) + ")";
    rows.push_back({text_cell(who), num_cell(e[1]), num_cell(e[2])});
  }
  o << "<h2>Rotation</h2>\n"
    << table("Rotation of " + t.place.key, {{"Pitcher", false}, {"GS", true}, {"AG", true}}, rows);
  rows.clear();
  for (int i = 0; i < t.pitchers; ++i) {
    const PITCHERDATA& d = r.pd[i];
    // The same indexes as in the pitchers table: games 3, starts 4, games finished 12, saves 2.
    rows.push_back({text_cell(html(name_of(d.name, sizeof d.name))), num_cell(stat(d, 3)),
                    num_cell(stat(d, 4)), num_cell(stat(d, 12)), num_cell(stat(d, 2))});
  }
  o << "<h2>Relief</h2>\n"
    << table("Relief of " + t.place.key,
             {{"Pitcher", false}, {"GP", true}, {"GS", true}, {"GF", true}, {"SV", true}}, rows);

  // The injury report: players whose injury status is set.
  rows.clear();
  // Reads a 16-bit value from a list of statistics at a given offset, so that batters and
  // pitchers, which are different record types, can share it.
  auto second = [](const void* rec, std::size_t at, int k) {
    int16_t v;
    std::memcpy(&v, static_cast<const char*>(rec) + at + 2 * k, 2);
    return static_cast<int>(v);
  };
  // Tells a slot in use by the first character of its name, which must be neither NUL nor a blank.
  // The loops below walk over slots instead of the counted players and so need this test.
  auto listed = [](const char* name) {
    const auto c = static_cast<unsigned char>(name[0]);
    return c >= 33 && c <= 127;
  };
  for (int i = 0; i < 24; ++i) {
    const BATTERDATA& b = r.bd[i];
    // Three values in a row belong together: the status at k, then Out For at k + 1 and Games
    // Missed at k + 2. A status of 0 leaves the player out.
    const int k = formats::kBatterInjuryStat;
    if (!listed(b.name) || second(&b, offsetof(BATTERDATA, sstat), k) == 0) continue;
    rows.push_back({text_cell(html(name_of(b.name, sizeof b.name))),
                    text_cell(html(formats::posname_of(b.position))),
                    num_cell(second(&b, offsetof(BATTERDATA, sstat), k + 1)),
                    num_cell(second(&b, offsetof(BATTERDATA, sstat), k + 2))});
  }
  for (int i = 0; i < formats::kPitcherSlots; ++i) {
    const PITCHERDATA& d = r.pd[i];
    const int k = formats::kPitcherInjuryStat;
    if (!listed(d.name) || second(&d, offsetof(PITCHERDATA, sstat), k) == 0) continue;
    rows.push_back({text_cell(html(name_of(d.name, sizeof d.name))), text_cell("P"),
                    num_cell(second(&d, offsetof(PITCHERDATA, sstat), k + 1)),
                    num_cell(second(&d, offsetof(PITCHERDATA, sstat), k + 2))});
  }
  o << "<h2>Injury report</h2>\n";
  if (rows.empty())
    o << "<p>No player is injured.</p>\n";
  else
    o << table("Injury report of " + t.place.key,
               {{"Name", false}, {"POS", false}, {"Out For", true}, {"Games Missed", true}}, rows);

  // Photos, as the roster pages show them.
  o << "<h2>Photos</h2>\n<div class=\"photos\">\n";
  // Players without a picture get a figure too, with the placard, so the gallery follows the
  // roster one to one.
  auto figure = [&](int number, const std::string& name) {
    o << "<figure>" << photo_html(m, "../", number, name) << "<figcaption>"
      << player_link(m, "../", number, html(name)) << "</figcaption></figure>\n";
  };
  for (int i = 0; i < t.batters; ++i) figure(photo_number(r.bd[i]), name_of(r.bd[i].name, 20));
  for (int i = 0; i < t.pitchers; ++i) figure(photo_number(r.pd[i]), name_of(r.pd[i].name, 20));
  o << "</div>\n";
  (void)key;
  return frame(p, (t.title.empty() ? t.place.key : t.title) + " (" + t.place.key + ")", "team");
}

// ---- leaders ----

struct Group {
  std::string page, title;
  std::vector<int> teams;
};

std::vector<Group> groups(const Model& m) {
  // Keyed by the path of the page, which gathers the teams of one league and season. The map also
  // fixes the order of the result, so the same files give the groups in the same order.
  std::map<std::string, Group> by_page;
  for (int i = 0; i < static_cast<int>(m.teams.size()); ++i) {
    const Team& t = m.teams[i];
    const std::string page = group_page(t);
    if (page.empty()) continue;
    Group& g = by_page[page];
    g.page = page;
    // Written again for each team of the group, always with the same text, because the path
    // already fixes the source and the year.
    g.title = (t.place.source == Source::major
                   ? std::string("Major-league teams")
                   : "League " + std::string(1, static_cast<char>('A' + t.place.league))) +
              ", " + std::to_string(t.year);
    g.teams.push_back(i);
  }
  std::vector<Group> out;
  for (auto& [page, g] : by_page) out.push_back(std::move(g));
  return out;
}

// One player in one team. number is the photo number for the link, team an index into Model::teams
// and value the raw statistic that is ranked.
struct Entry {
  std::string name;
  int number;
  int team;
  int value;
};

// The first ten by value (the largest first, or the smallest where lower is
// better), ties in the order of the names, then of the teams.
std::vector<Entry> top_ten(std::vector<Entry> v, bool lowest_first) {
  // The list was passed by value, so sorting does not disturb the caller. Being stable, the sort
  // keeps the roster order of entries that agree in value, name and team.
  std::stable_sort(v.begin(), v.end(), [&](const Entry& a, const Entry& b) {
    if (a.value != b.value) return lowest_first ? a.value < b.value : a.value > b.value;
    if (a.name != b.name) return a.name < b.name;
    return a.team < b.team;
  });
  // Cut strictly at ten: when the tenth and the eleventh have the same value, the order of the
  // names has decided which of them stays.
  if (v.size() > 10) v.resize(10);
  return v;
}

std::string leaders_page(const Model& m, const Group& g) {
  Page p{"../", {}};
  auto& o = p.body;
  // A season's games: the most games any batter of the group played.
  int games = 0;
  for (int ti : g.teams) {
    const Team& t = m.teams[ti];
    for (int i = 0; i < t.batters; ++i) games = std::max(games, stat(t.tfb.bd[i], 0));
  }
  // Adding 9 before dividing by 10 rounds 3.1 at bats a game up in whole numbers: 162 games give
  // 5022 + 9 = 5031, so 503 at bats.
  const int min_ab = (31 * games + 9) / 10, min_ip = games;
  o << "<h1>Leaders: " << html(g.title) << "</h1>\n";
  o << "<p class=\"meta\">" << g.teams.size() << " teams. Batting average qualified at " << min_ab
    << " at bats or more (3.1 a game over " << games
    << " games, the most any batter played); ERA at " << min_ip
    << " innings pitched or more (one a game). Ties in name order.</p>\n";
  // Makes one list. With a qualify_index below 0 the value itself must be above 0; otherwise the
  // player qualifies by that second statistic and the value may be 0, so that an ERA of 0 can
  // lead.
  auto list = [&](const std::string& title, const char* head, bool pitcher, int index,
                  bool lowest_first, int qualify_index, int qualify_min, char format) {
    std::vector<Entry> v;
    for (int ti : g.teams) {
      const Team& t = m.teams[ti];
      const int n = pitcher ? t.pitchers : t.batters;
      for (int i = 0; i < n; ++i) {
        const int value = pitcher ? stat(t.tfb.pd[i], index) : stat(t.tfb.bd[i], index);
        if (qualify_index >= 0) {
          const int q =
              pitcher ? stat(t.tfb.pd[i], qualify_index) : stat(t.tfb.bd[i], qualify_index);
          // The second test matters when nobody in the group has played: games and both minimums
          // are then 0, and without it players with no at bats would qualify.
          if (q < qualify_min || q <= 0) continue;
        } else if (value <= 0) {
          continue;  // a counting statistic of nothing leads nothing
        }
        const std::string name =
            pitcher ? name_of(t.tfb.pd[i].name, 20) : name_of(t.tfb.bd[i].name, 20);
        const int number = pitcher ? photo_number(t.tfb.pd[i]) : photo_number(t.tfb.bd[i]);
        v.push_back({name, number, ti, value});
      }
    }
    std::vector<std::vector<Cell>> rows;
    int rank = 0;
    for (const Entry& e : top_ten(v, lowest_first)) {
      // Ranks simply count up, so players with equal values get different ranks.
      ++rank;
      const Cell value = format == 'a'   ? avg_cell(e.value)
                         : format == 'e' ? era_cell(e.value)
                                         : num_cell(e.value);
      rows.push_back({text_cell(player_link(m, "../", e.number, html(e.name))),
                      text_cell(team_link(m.teams[e.team], "../", m.teams[e.team].place.key)),
                      value, num_cell(rank)});
    }
    o << "<section class=\"leaders\"><h2>" << html(title) << "</h2>\n";
    if (rows.empty())
      o << "<p>Nobody qualifies.</p>\n";
    else
      o << table(title, {{"Player", false}, {"Team", false}, {head, true}, {"Rank", true}}, rows);
    o << "</section>\n";
  };
  o << "<div class=\"board\">\n";
  list("Home runs", "HR", false, 16, false, -1, 0, 'n');
  list("Runs batted in", "RBI", false, 17, false, -1, 0, 'n');
  // Qualified by statistic 11, the at bats. Batters and pitchers number their statistics
  // separately: in the ERA list below 11 is the ERA itself, and its innings are statistic 6.
  list("Batting average", "BAVG", false, 22, false, 11, min_ab, 'a');
  list("Stolen bases", "SB", false, 20, false, -1, 0, 'n');
  list("Wins", "W", true, 0, false, -1, 0, 'n');
  list("Saves", "SV", true, 2, false, -1, 0, 'n');
  list("Strikeouts", "SO", true, 9, false, -1, 0, 'n');
  list("Earned run average", "ERA", true, 11, true, 6, min_ip, 'e');
  o << "</div>\n";
  return frame(p, "Leaders: " + g.title);
}

// ---- player pages ----

struct Appearance {
  // Points at one roster entry: team is an index into Model::teams, and slot an index into bd or
  // pd, as pitcher tells.
  int team;
  int slot;
  bool pitcher;
};

std::string chart(const std::vector<std::pair<int, std::pair<int, int>>>& seasons) {
  // seasons: year -> (HR, BAVG in thousandths)
  if (seasons.empty()) return "";
  const int w = 320, h = 160, left = 36, right = 40, top = 16, bottom = 28;
  // Both start at 1 because the heights are divided by them; a player without a home run or a hit
  // would otherwise divide by 0.
  int max_hr = 1, max_avg = 1;
  for (const auto& [y, v] : seasons)
    max_hr = std::max(max_hr, v.first), max_avg = std::max(max_avg, v.second);
  // Shares the 320 - 36 - 40 = 244 units between the margins equally: two seasons get 122 each.
  const double step = double(w - left - right) / seasons.size();
  std::ostringstream s;
  s << "<svg class=\"chart\" viewBox=\"0 0 " << w << " " << h << "\" width=\"" << w
    << "\" height=\"" << h
    << "\" role=\"img\" aria-labelledby=\"chart-title\"><title id=\"chart-title\">Home runs (bars) "
       "and "
       "batting average (line) by season</title>\n";
  s << "<line x1=\"" << left << "\" y1=\"" << h - bottom << "\" x2=\"" << w - right << "\" y2=\""
    << h - bottom << "\" class=\"axis\"/>\n";
  s << "<text x=\"2\" y=\"12\" class=\"hr\">HR " << max_hr << "</text><text x=\"" << w - 2
    << "\" y=\"12\" text-anchor=\"end\" class=\"avg\">BAVG " << avg(max_avg) << "</text>\n";
  std::string line;
  for (std::size_t i = 0; i < seasons.size(); ++i) {
    const auto& [year, v] = seasons[i];
    // A bar takes 60 percent of its share but at most 40 units, and is centred in it. With two
    // seasons 73.2 is cut to 40, and the bars start at 36 + 41 = 77 and 199.
    const double bw = std::min(step * 0.6, 40.0), x = left + step * i + (step - bw) / 2;
    // The highest season fills the 160 - 16 - 28 = 116 units of height; half as many home runs
    // give 58. SVG counts y downwards, so the bar's top is the base line less this height.
    const double bh = double(h - top - bottom) * v.first / max_hr;
    char buf[256];
    std::snprintf(
        buf, sizeof buf,
        "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" class=\"bar\"><title>%d: %d "
        "HR</title></rect>\n",
        x, h - bottom - bh, bw, bh, year, v.first);
    s << buf;
    // The average has a scale of its own, with the player's best season at the top, so bars and
    // line cannot be compared by height.
    const double cx = x + bw / 2, cy = h - bottom - double(h - top - bottom) * v.second / max_avg;
    std::snprintf(buf, sizeof buf, "%s%.1f,%.1f", line.empty() ? "" : " ", cx, cy);
    line += buf;
    std::snprintf(buf, sizeof buf,
                  "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" class=\"dot\"><title>%d: BAVG "
                  "%s</title></circle>\n"
                  "<text x=\"%.1f\" y=\"%d\" text-anchor=\"middle\">%d</text>\n",
                  cx, cy, year, avg(v.second).c_str(), cx, h - 10, year);
    s << buf;
  }
  // Drawn after the bars, because SVG paints in document order and the line has to lie over them.
  s << "<polyline points=\"" << line << "\" class=\"line\"/>\n</svg>\n";
  return s.str();
}

std::string player_page_html(const Model& m, int number, const std::vector<Appearance>& apps) {
  Page p{"../", {}};
  auto& o = p.body;
  std::string name;
  for (const Appearance& a : apps) {
    const Team& t = m.teams[a.team];
    // The last appearance wins. make_pages sorts them by year with unknown seasons first, so a
    // player whose name changed is headed by the one from his latest known season.
    name = a.pitcher ? name_of(t.tfb.pd[a.slot].name, 20) : name_of(t.tfb.bd[a.slot].name, 20);
  }
  o << "<h1>" << html(name) << "</h1>\n<p class=\"meta\">Player number " << number << ", in "
    << apps.size() << (apps.size() == 1 ? " team" : " teams") << ".</p>\n";
  o << photo_html(m, "../", number, name) << "\n";

  // The first four cells, Season, Team, Where and Name, which the batting and pitching tables have
  // in common.
  auto team_cells = [&](const Appearance& a, const std::string& nm) {
    const Team& t = m.teams[a.team];
    return std::vector<Cell>{text_cell(t.year < 0 ? "?" : num(t.year)),
                             text_cell(team_link(t, "../", t.place.key)),
                             text_cell(html(source_text(t))), text_cell(html(nm))};
  };
  // Batting: counting statistics totalled, averages per row only.
  std::vector<std::vector<Cell>> rows;
  // The order matches the heads from GP to CS below; the averages follow separately because they
  // cannot be added up.
  const int bat_counts[] = {0, 11, 14, 15, 16, 17, 18, 20, 21};
  long bat_total[9] = {};
  // The chart's season: from one file only, the first of the major-league
  // database, the leagues A to D and the farm database that holds the
  // season, since the leagues carry copies of the same season's teams.
  auto rank = [](const Place& p) {
    // A lower number is preferred: the major database 0, leagues A to D 1 to 4, the farm database
    // 5.
    return p.source == Source::major ? 0 : p.source == Source::league ? 1 + p.league : 5;
  };
  struct Season {
    // Higher than any rank above, so the first appearance of a season always replaces it.
    int rank = 99;
    long hr = 0, weighted = 0, ab = 0;
  };
  std::map<int, Season> by_year;
  for (const Appearance& a : apps) {
    if (a.pitcher) continue;
    const BATTERDATA& b = m.teams[a.team].tfb.bd[a.slot];
    std::vector<Cell> row = team_cells(a, name_of(b.name, 20));
    // An unknown season gets no sort value, so the script reads the question mark, finds no number
    // and puts the row below every real season.
    row[0].value = row[0].html == "?" ? "" : row[0].html;
    for (int k = 0; k < 9; ++k) {
      row.push_back(num_cell(stat(b, bat_counts[k])));
      bat_total[k] += stat(b, bat_counts[k]);
    }
    row.push_back(avg_cell(stat(b, 22)));
    row.push_back(avg_cell(stat(b, 25)));
    row.push_back(avg_cell(stat(b, 27)));
    rows.push_back(row);
    Season& season = by_year[m.teams[a.team].year];
    const int r = rank(m.teams[a.team].place);
    // A better file drops what was summed from a worse one; a worse file met later matches neither
    // test and adds nothing to the chart. The table above still lists and totals every row.
    if (r < season.rank) season = Season{r};
    if (r == season.rank) {
      season.hr += stat(b, 16);
      // Two teams in the same file are added together, weighted by at bats: 300 at 250 and 100 at
      // 310 give 106000 over 400, so 265. The simple mean would say 280.
      season.weighted += long{stat(b, 22)} * stat(b, 11);
      season.ab += stat(b, 11);
    }
  }
  if (!rows.empty()) {
    std::vector<Column> cols = {
        {"Season", true}, {"Team", false}, {"Where", false}, {"Name", false}};
    for (const char* h :
         {"GP", "AB", "2B", "3B", "HR", "RBI", "BB", "SB", "CS", "BAVG", "SAVG", "FPCT"})
      cols.push_back({h, true});
    // Four leading cells, nine sums and three blanks make the 16 cells that the columns need.
    std::vector<Cell> totals = {text_cell("Total"), text_cell(""), text_cell(""), text_cell("")};
    for (long v : bat_total) totals.push_back(text_cell(std::to_string(v)));
    for (int k = 0; k < 3; ++k) totals.push_back(text_cell(""));
    o << "<h2>Batting</h2>\n" << table("Batting of " + name, cols, rows, &totals);
    std::vector<std::pair<int, std::pair<int, int>>> seasons;
    for (const auto& [year, sn] : by_year) {
      // Appearances without a season were gathered under -1 and have no place on the chart's axis,
      // though they stay in the table.
      if (year < 0) continue;
      seasons.push_back(
          {year, {static_cast<int>(sn.hr), sn.ab > 0 ? static_cast<int>(sn.weighted / sn.ab) : 0}});
    }
    if (!seasons.empty())
      o << "<h2>Home runs and batting average by season</h2>\n<p class=\"meta\">Each season from "
           "one file: the major-league database, else the first league, else the farm database; "
           "the average weighted by at bats.</p>\n"
        << chart(seasons);
  }
  rows.clear();
  // The order matches the heads from W to HR below, with GF (12) between CG (5) and IP (6). ERA
  // and BAVG follow outside the sums.
  const int pit_counts[] = {0, 1, 2, 3, 4, 5, 12, 6, 7, 8, 9, 10, 13};
  long pit_total[13] = {};
  for (const Appearance& a : apps) {
    if (!a.pitcher) continue;
    const PITCHERDATA& d = m.teams[a.team].tfb.pd[a.slot];
    std::vector<Cell> row = team_cells(a, name_of(d.name, 20));
    row[0].value = row[0].html == "?" ? "" : row[0].html;
    for (int k = 0; k < 13; ++k) {
      row.push_back(num_cell(stat(d, pit_counts[k])));
      pit_total[k] += stat(d, pit_counts[k]);
    }
    row.push_back(era_cell(stat(d, 11)));
    row.push_back(avg_cell(stat(d, 14)));
    rows.push_back(row);
  }
  if (!rows.empty()) {
    std::vector<Column> cols = {
        {"Season", true}, {"Team", false}, {"Where", false}, {"Name", false}};
    for (const char* h : {"W", "L", "SV", "GP", "GS", "CG", "GF", "IP", "HA", "BB", "SO", "SH",
                          "HR", "ERA", "BAVG"})
      cols.push_back({h, true});
    std::vector<Cell> totals = {text_cell("Total"), text_cell(""), text_cell(""), text_cell("")};
    for (long v : pit_total) totals.push_back(text_cell(std::to_string(v)));
    totals.push_back(text_cell(""));
    totals.push_back(text_cell(""));
    o << "<h2>Pitching</h2>\n" << table("Pitching of " + name, cols, rows, &totals);
  }
  return frame(p, name + " (player " + std::to_string(number) + ")", "player");
}

// ---- home and changes ----

std::string home_page(const Model& m, const std::vector<Group>& gs,
                      std::map<std::string, std::string>& out) {
  // Besides returning the home page this adds the season pages to out, because the same walk over
  // the teams yields both the links and the lists behind them.
  Page p{"", {}};
  auto& o = p.body;
  o << "<h1>League files</h1>\n";
  o << "<form class=\"search\" role=\"search\" onsubmit=\"return false\"><label for=\"q\">Find a "
       "team "
       "or a player</label> <input id=\"q\" type=\"search\" autocomplete=\"off\" "
       "placeholder=\"Name\">"
       "<ul id=\"hits\" aria-live=\"polite\"></ul></form>\n";
  // The databases by season, each season a page of its own, so the home
  // page stays small however many teams the databases hold.
  auto seasons = [&](Source source, const char* name, const char* title) {
    // Ordered by year, and unknown seasons are kept under -1, so they come first in the list.
    std::map<int, std::vector<int>> by_year;
    for (int i = 0; i < static_cast<int>(m.teams.size()); ++i)
      if (m.teams[i].place.source == source) by_year[m.teams[i].year].push_back(i);
    o << "<section><h2>" << title << "</h2>\n";
    if (by_year.empty())
      o << "<p>None.</p>\n";
    else
      o << "<ul class=\"seasons\">\n";
    for (const auto& [year, list] : by_year) {
      const std::string id = year < 0 ? std::string("unknown") : std::to_string(year);
      const std::string page = "season/" + std::string(name) + "-" + id + ".html";
      o << "<li><a href=\"" << page << "\">" << html(season_text(year)) << "</a> (" << list.size()
        << (list.size() == 1 ? " team" : " teams") << ")";
      // Must give the same path as group_page, under the same conditions: farm teams and unknown
      // seasons have no leaders page, so no link is written for them.
      const std::string leaders =
          source == Source::major && year >= 0 ? "leaders/major-" + id + ".html" : std::string();
      if (!leaders.empty()) o << " <a href=\"" << leaders << "\">leaders</a>";
      o << "</li>\n";
      Page sp{"../", {}};
      sp.body << "<h1>" << title << ", " << html(season_text(year)) << "</h1>\n";
      if (!leaders.empty())
        sp.body << "<p><a href=\"../" << leaders << "\">Leaders of the season</a></p>\n";
      sp.body << "<ul class=\"teams\">\n";
      for (int i : list)
        sp.body << "<li>" << team_link(m.teams[i], "../", team_label(m.teams[i])) << "</li>\n";
      sp.body << "</ul>\n";
      out[page] = frame(sp, std::string(title) + ", " + season_text(year));
    }
    if (!by_year.empty()) o << "</ul>\n";
    o << "</section>\n";
  };
  seasons(Source::major, "major", "Major-league teams");
  seasons(Source::farm, "farm", "Farm teams");
  o << "<section><h2>Leagues</h2>\n";
  if (m.leagues.empty()) o << "<p>None.</p>\n";
  for (const League& l : m.leagues) {
    const char letter_ = static_cast<char>('A' + l.number);
    o << "<h3>League " << letter_ << " <span class=\"meta\">(" << html(l.file) << ")</span></h3>\n";
    // The counts come from the file; clamping them, here to 2 and below to 3, keeps the loops
    // within bounds whatever it says.
    const int conferences = std::clamp<int>(l.data.conferences, 0, 2);
    if (conferences > 0) {
      o << "<p class=\"meta\">";
      for (int c = 0; c < conferences; ++c) {
        const BB_CONFERENCE_DATA& cd = l.data.condata[c];
        o << (c ? "; " : "") << html(name_of(cd.name, sizeof cd.name));
        const int divisions = std::clamp<int>(cd.divisions, 0, 3);
        for (int d = 0; d < divisions; ++d)
          o << (d ? ", " : ": ") << html(name_of(cd.dname[d], sizeof cd.dname[d]));
      }
      o << "</p>\n";
    }
    std::set<int> years;
    o << "<ul class=\"teams\">\n";
    for (int i : l.teams) {
      const Team& t = m.teams[i];
      // The team's slot in the league is also its index into teamdata, which holds the league's
      // own name for it; that name follows the link when it is not empty.
      const BB_TEAM_DATA& td = l.data.teamdata[t.place.slot];
      const std::string name = name_of(td.tname, sizeof td.tname);
      o << "<li>" << team_link(t, "", team_label(t)) << (name.empty() ? "" : " " + html(name))
        << "</li>\n";
      // Collects each season once, so a league with teams of 1993 and 1994 gets two links. Unknown
      // years are left out because group_page gives them no page.
      if (t.year >= 0) years.insert(t.year);
    }
    o << "</ul>\n";
    if (l.teams.empty()) o << "<p>No team can be shown.</p>\n";
    for (int y : years)
      o << "<p><a href=\"leaders/" << letter_ << "-" << y << ".html\">Leaders of League " << letter_
        << ", " << y << "</a></p>\n";
  }
  o << "</section>\n";
  (void)gs;
  o << "<section><h2>Not shown</h2>\n";
  if (m.not_shown.empty()) {
    o << "<p>Everything in the directory could be read.</p>\n";
  } else {
    o << "<ul id=\"not-shown\">\n";
    for (const std::string& s : m.not_shown) o << "<li>" << html(to_utf8(s)) << "</li>\n";
    o << "</ul>\n";
  }
  o << "</section>\n<p><a href=\"changes.html\">Changes</a></p>\n";
  return frame(p, "League files", "home");
}

std::string utc(int64_t t) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  // Works in UTC, so the site comes out the same whatever time zone the machine is set to.
  gmtime_r(&tt, &tm);
  char s[40];
  std::strftime(s, sizeof s, "%Y-%m-%d %H:%M UTC", &tm);
  return s;
}

std::string changes_page(const Model& m) {
  Page p{"", {}};
  auto& o = p.body;
  o << "<h1>Changes</h1>\n<p class=\"meta\">The kept changes, newest first, each field with its "
       "old "
       "and new value.</p>\n";
  if (m.changes.empty()) o << "<p>No changes kept.</p>\n";
  for (const ChangeView& c : m.changes) {
    o << "<article class=\"change\"><h2>Change " << c.number << "</h2>\n<p class=\"meta\"><time>"
      << utc(c.time) << "</time>, " << html(to_utf8(c.program)) << " " << html(to_utf8(c.command))
      << ", " << html(to_utf8(c.key)) << "</p>\n";
    // Must be asked before the test for no teams: behind a damaged change the list is empty as
    // well, and the page would wrongly say that no team record changed.
    if (c.after_damaged)
      o << "<p>Its fields are not shown: change " << c.after_damaged
        << ", made after it, is damaged.</p>\n";
    else if (c.teams.empty())
      o << "<p>No team record of the directory changed.</p>\n";
    for (const ChangeView::TeamChange& tc : c.teams) {
      const Team& t = m.teams[tc.team];
      o << "<h3>" << team_link(t, "", team_label(t)) << "</h3>\n";
      // The record's bytes differ, but compare found no field to tell of; saying so avoids an
      // empty table.
      if (tc.fields.empty()) {
        o << "<p>Only bytes no field holds changed.</p>\n";
        continue;
      }
      o << "<table class=\"fields\"><thead><tr><th scope=\"col\">Field</th><th "
           "scope=\"col\">Old</th>"
           "<th scope=\"col\">New</th></tr></thead><tbody>\n";
      for (const auto& f : tc.fields)
        o << "<tr><th scope=\"row\">" << html(f[0]) << "</th><td>" << html(f[1]) << "</td><td>"
          << html(f[2]) << "</td></tr>\n";
      o << "</tbody></table>\n";
    }
    o << "</article>\n";
  }
  return frame(p, "Changes");
}

std::string search_index(const Model& m) {
  // Each entry is a list of three texts that site.js reads by position: the words searched and
  // shown, the page, and the note in brackets. The paths have no step up, because the search box
  // is on the home page at the root.
  nlohmann::json idx = nlohmann::json::array();
  for (const Team& t : m.teams)
    idx.push_back({team_label(t), t.page, "team, " + source_text(t) + ", " + season_text(t.year)});
  // A set for each number, so a player found in many teams under one name is listed once, while a
  // different spelling gets its own entry to the same page.
  std::map<int, std::set<std::string>> names;
  for (const Team& t : m.teams) {
    for (int i = 0; i < t.batters; ++i)
      if (photo_number(t.tfb.bd[i]) >= 0)
        names[photo_number(t.tfb.bd[i])].insert(name_of(t.tfb.bd[i].name, 20));
    for (int i = 0; i < t.pitchers; ++i)
      if (photo_number(t.tfb.pd[i]) >= 0)
        names[photo_number(t.tfb.pd[i])].insert(name_of(t.tfb.pd[i].name, 20));
  }
  for (const auto& [number, set] : names)
    for (const std::string& n : set)
      idx.push_back({n, player_page(number), "player " + std::to_string(number)});
  // No '<' in the script, so no name can close a script element even inlined.
  std::string text = idx.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  for (std::size_t at = 0; (at = text.find('<', at)) != std::string::npos;)
    text.replace(at, 1, "\\u003c");
  return "window.SITE_INDEX = " + text + ";\n";
}

}  // namespace

// Escapes both kinds of quotes, so the result also fits inside an attribute. It works byte by
// byte, which is sound for UTF-8 because the bytes of longer characters are never equal to these
// five. Applying it twice would turn &lt; into &amp;lt;.
std::string html(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::map<std::string, std::string> make_pages(const Model& m) {
  std::map<std::string, std::string> out;
  const std::vector<Group> gs = groups(m);
  // home_page inserts season pages into the same map while it runs; std::map keeps references to
  // its elements valid during insertions.
  out["index.html"] = home_page(m, gs, out);
  out["changes.html"] = changes_page(m);
  out["site.css"] = kSiteCss;
  out["site.js"] = kSiteJs;
  out["search-index.js"] = search_index(m);
  for (const Team& t : m.teams) out[t.page] = team_page(m, t);
  for (const Group& g : gs) out[g.page] = leaders_page(m, g);
  // Gathers the roster entries by photo number. Batters and pitchers share the map, so someone
  // listed as both gets one page with two tables. Negative numbers are left out, as they are in
  // the model's photos.
  std::map<int, std::vector<Appearance>> apps;
  for (int ti = 0; ti < static_cast<int>(m.teams.size()); ++ti) {
    const Team& t = m.teams[ti];
    for (int i = 0; i < t.batters; ++i)
      if (photo_number(t.tfb.bd[i]) >= 0) apps[photo_number(t.tfb.bd[i])].push_back({ti, i, false});
    for (int i = 0; i < t.pitchers; ++i)
      if (photo_number(t.tfb.pd[i]) >= 0) apps[photo_number(t.tfb.pd[i])].push_back({ti, i, true});
  }
  for (auto& [number, list] : apps) {
    // Oldest season first, with unknown ones at -1 before them. The stable sort keeps the order of
    // the model within a year, so the databases come before the leagues. player_page_html depends
    // on this order for the name in its heading.
    std::stable_sort(list.begin(), list.end(), [&](const Appearance& a, const Appearance& b) {
      return m.teams[a.team].year < m.teams[b.team].year;
    });
    out[player_page(number)] = player_page_html(m, number, list);
  }
  // The pictures join the pages under the paths that the img elements already name.
  for (const auto& [path, bytes] : m.files) out[path] = bytes;
  return out;
}

}  // namespace filetool::site
