// Imports as a user makes them: a spreadsheet's edit comes back at the right
// statistics, and every bad import is refused with its place, changing nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "formats/field.h"
#include "formats/league_file.h"
#include "formats/team_database.h"
#include "tests/filetool/tool_run.h"
#include "tests/support/scenario.h"

namespace {

// The lines of a CSV export, and back as a spreadsheet would save them.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // A line counts once its newline is found, so text after the last newline is dropped: "a\nb"
  // gives just "a". An empty line is kept as an empty string, and a carriage return would stay on
  // its line.
  for (std::size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(text.substr(at, nl - at));
  return lines;
}
std::string spreadsheet(const std::vector<std::string>& lines) {
  // A UTF-8 byte order mark in front and CRLF line ends: the import has to skip the first, or the
  // first column's name would not match, and must not take the carriage return into the last cell.
  std::string text = "\xEF\xBB\xBF";
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// The cells of a line of the sample (whose texts hold no commas).
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t at = 0;
  for (std::size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1)
    cells.push_back(line.substr(at, comma - at));
  // The text after the last comma is a cell too, even when empty, so n commas give n + 1 cells and
  // "a,," gives three. Quotes mean nothing here: a quoted comma would be split as well.
  cells.push_back(line.substr(at));
  return cells;
}
std::string join(const std::vector<std::string>& cells) {
  std::string s;
  // The reverse of split. No quoting is added, so a value with a comma or a quote must come
  // already quoted.
  for (std::size_t i = 0; i < cells.size(); ++i) s += (i ? "," : "") + cells[i];
  return s;
}
int column(const std::string& header, const std::string& name) {
  const std::vector<std::string> h = split(header);
  for (std::size_t i = 0; i < h.size(); ++i)
    if (h[i] == name) return static_cast<int>(i);
  // A function that returns a value cannot use ASSERT, so the failure is recorded and the caller
  // goes on with column 0, an index that is valid in any line.
  ADD_FAILURE() << "no column " << name;
  return 0;
}

TEST(Import, ASpreadsheetsEditComesBackAtTheRightStatistics) {
  const std::string dir = scenario::make_game_dir("spreadsheet");
  const std::string out = scenario::make_empty_dir("spreadsheet-exports");
  ASSERT_EQ(tool::run(dir, {"export", "BAL94_A", "--format", "csv", "-o", out}).status, 0);

  std::vector<std::string> bat = lines_of(scenario::read_file(out + "/BAL94_A-batters.csv"));
  std::vector<std::string> row = split(bat[3]);  // slot 2
  // The cell as CSV writes it: quoted because of its comma, with the inner quotes doubled. Once it
  // is joined in, this line can no longer go through split, so the other edits are made on the
  // same cells.
  row[column(bat[0], "NAME")] = "\"Quill, Amos \"\"Red\"\"\"";
  row[column(bat[0], "HR")] = "41";
  bat[3] = join(row);
  scenario::write_file(out + "/BAL94_A-batters.csv", spreadsheet(bat));
  std::vector<std::string> pit = lines_of(scenario::read_file(out + "/BAL94_A-pitchers.csv"));
  row = split(pit[2]);  // slot 1
  row[column(pit[0], "NAME")] = "Ramón Öster";
  // The ERA travels as a whole number of hundredths: 345 is stored as it stands, and show prints
  // it as 3.45.
  row[column(pit[0], "ERA")] = "345";
  pit[2] = join(row);
  scenario::write_file(out + "/BAL94_A-pitchers.csv", spreadsheet(pit));

  // Just the batters' file is named, yet the pitchers' edits must come in too: the import takes
  // the other table of the pair from beside it. Two names, one HR and one ERA make the 4 changes.
  const tool::Result r = tool::run(dir, {"import", out + "/BAL94_A-batters.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("BAL94_A batters[2].stats.home_runs: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("-> 'Quill, Amos \"Red\"'"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("BAL94_A pitchers[1].stats.earned_run_average: "), std::string::npos);
  EXPECT_NE(r.out.find("4 changes written to LEAGUE_A.BLR (league A slot 1)"), std::string::npos)
      << r.out;

  // Read back as the programs read it: the league's front, then slot 1.
  const std::string league = dir + "/LEAGUE_A.BLR";
  BB_LEAGUE_HEADER header;
  BB_LEAGUE_DATA data;
  // The front comes first because read_team_block needs the header to read a slot.
  ASSERT_EQ(formats::read_league_front(league, header, data), io::Error::none);
  BB_TFB tfb;
  ASSERT_EQ(formats::read_team_block(league, header, 1, tfb), io::Error::none);
  EXPECT_EQ(formats::field_string(tfb.bd[2].name), "Quill, Amos \"Red\"");
  // Read by index, past the tool's own names for the statistics: home runs are number 16 of a
  // batter and the ERA is number 11 of a pitcher. A table of columns shifted by one would show
  // here, even if export and import agreed with each other.
  EXPECT_EQ(int{tfb.bd[2].pstat[16]}, 41);
  // The file's UTF-8 letters are stored as single bytes of the game's code page: ó becomes A2 and
  // Ö becomes 99. The string is split before "ster" so that the hex escape ends where it should if
  // letters follow.
  EXPECT_EQ(formats::field_string(tfb.pd[1].name), "Ram\xA2n \x99ster");
  EXPECT_EQ(int{tfb.pd[1].pstat[11]}, 345);

  // And by show: the value ends where its caption ends, in the player's row.
  const tool::Result shown = tool::run(dir, {"show", "BAL94_A"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  const std::vector<std::string> lines = lines_of(shown.out);
  // Finds a value by its place on the page. It goes to the table's title, then down to a heading
  // line, one that starts with " #", that has the caption, then through the rows under it up to a
  // blank line. A heading without the caption is passed over, so a table may be printed in several
  // blocks.
  auto cell = [&](const std::string& table, const std::string& caption, const std::string& row) {
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != table) ++i;
    for (; i < lines.size(); ++i) {
      // The spaces on both sides keep a caption from matching inside a longer one, such as R in
      // HR; the one added to the line lets the last caption match too.
      const std::size_t at = (lines[i] + " ").find(" " + caption + " ");
      if (lines[i].rfind(" #", 0) != 0 || at == std::string::npos) continue;
      // One past the caption's last character, as at is the space before it: with at = 20, HR
      // fills 21 and 22 and end is 23.
      const std::size_t end = at + 1 + caption.size();
      for (std::size_t r = i + 1; r < lines.size() && !lines[r].empty(); ++r)
        if (lines[r].find(row) != std::string::npos) {
          // Columns count characters: a name's UTF-8 letters take more bytes.
          std::size_t extra = 0;
          // UTF-8 continuation bytes have the form 10xxxxxx. "Ramón Öster" has two, so its value
          // ends two bytes further on than the caption does. The count covers the whole line,
          // which is right while such letters stand left of the value.
          for (unsigned char ch : lines[r]) extra += (ch & 0xC0) == 0x80;
          const std::string head = lines[r].substr(0, end + extra);
          // The text now ends with the value, which begins after the last space.
          return head.substr(head.find_last_of(' ') + 1);
        }
    }
    // A plain value instead of a failure here, so the comparison below fails and prints the whole
    // page. It is spelled as std::string because the lambda's returns must have one type.
    return std::string("(not found)");
  };
  EXPECT_EQ(cell("Batters", "HR", "Quill, Amos \"Red\""), "41") << shown.out;
  EXPECT_EQ(cell("Pitchers", "ERA", "Ramón Öster"), "3.45") << shown.out;
}

// The last column of each table travels too: the injury's games missed of a
// batter and the last uninterpreted statistic of a pitcher, each edited in
// the export, are written, and diff sees both against the history.
TEST(Import, TheLastColumnOfEachTableIsImportedAndCompared) {
  const std::string dir = scenario::make_game_dir("last-columns");
  const std::string out = scenario::make_empty_dir("last-columns-exports");
  ASSERT_EQ(tool::run(dir, {"export", "ATL94", "--format", "csv", "-o", out}).status, 0);
  for (const auto& [table, name] :
       {std::pair<std::string, std::string>{"batters", "GAMES_MISSED"}, {"pitchers", "STAT_39"}}) {
    const std::string file = out + "/ATL94-" + table + ".csv";
    std::vector<std::string> lines = lines_of(scenario::read_file(file));
    // Both tables end in GAMES_MISSED. For the pitchers the edited STAT_39 is the last statistic
    // but not the last column, so it is looked up by name.
    ASSERT_EQ(split(lines[0]).back(), table == "batters" ? name : "GAMES_MISSED");
    std::vector<std::string> row = split(lines[1]);
    row[column(lines[0], name)] = "9";
    lines[1] = join(row);
    scenario::write_file(file, spreadsheet(lines));
  }
  const tool::Result r = tool::run(dir, {"import", out + "/ATL94-batters.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("batters[0].second.injury_games_missed: 0 -> 9"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("pitchers[0].stats.stat_39: "), std::string::npos) << r.out;
  // @1 is the team as it was before change 1, here the import just made. As the second side it
  // turns the direction round: 0 -> 9 when imported, 9 -> 0 now.
  const tool::Result d = tool::run(dir, {"diff", "ATL94", "@1"});
  EXPECT_NE(d.out.find("batters[0].second.injury_games_missed: 9 -> 0"), std::string::npos)
      << d.out;
  EXPECT_NE(d.out.find("pitchers[0].stats.stat_39: 9 -> "), std::string::npos) << d.out;

  // The record's last field, the team's last pitching statistic, in JSON.
  const std::string json = out + "/ATL94.json";
  ASSERT_EQ(tool::run(dir, {"export", "ATL94", "-o", json}).status, 0);
  std::string text = scenario::read_file(json);
  // If "pitstat" is missing, the inner find gives npos, and a search from npos finds nothing
  // either, so the one check below covers both.
  const std::size_t close = text.find(']', text.find("\"pitstat\": ["));
  ASSERT_NE(close, std::string::npos);
  // The array's last number is found from its right end: end is one past the last digit before the
  // bracket, and begin is one past the nearest character to the left that is no digit. In "8, 305
  // ]" that selects 305.
  const std::size_t end = text.find_last_of("0123456789", close) + 1;
  const std::size_t begin = text.find_last_not_of("0123456789", end - 1) + 1;
  text.replace(begin, end - begin, "77");
  scenario::write_file(json, text);
  const tool::Result j = tool::run(dir, {"import", json});
  ASSERT_EQ(j.status, 0) << j.err;
  EXPECT_NE(j.out.find("pitstat[39]: "), std::string::npos) << j.out;
  // The JSON import was the second change in this directory, so @2 is the team with the CSV edits
  // but without this one.
  const tool::Result d2 = tool::run(dir, {"diff", "ATL94", "@2"});
  EXPECT_NE(d2.out.find("pitstat[39]: 77 -> "), std::string::npos) << d2.out;
}

// A row of the table test below. edit works on fresh copies of good exports, each of the messages
// must be found in the error output, and args are added after the file's path.
struct BadImport {
  const char* name;
  bool csv;
  std::function<void(std::string& batters, std::string& pitchers)> edit;  // JSON: in batters
  std::vector<std::string> messages;
  std::vector<std::string> args = {};
};

// A text that is not found fails the test, so a row cannot go on unnoticed with an edit that did
// nothing.
void replace(std::string& s, const std::string& from, const std::string& to) {
  const std::size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  s.replace(at, from.size(), to);
}

// Row r (spreadsheet numbering, header 1) and column name of a CSV text set to value.
void set_cell(std::string& text, int r, const std::string& name, const std::string& value) {
  std::vector<std::string> lines = lines_of(text);
  // Row r is line r - 1, and with the header as row 1 it holds slot r - 2 in an untouched export:
  // row 7 is slot 5. at throws on a row that is not there instead of reading past the end.
  std::vector<std::string> cells = split(lines.at(r - 1));
  cells.at(column(lines[0], name)) = value;
  lines[r - 1] = join(cells);
  text.clear();
  for (const std::string& l : lines) text += l + "\n";
}

TEST(Import, EveryBadImportIsRefusedWithItsPlaceAndChangesNothing) {
  const std::string dir = scenario::make_game_dir("bad-imports");
  const std::string out = scenario::make_empty_dir("bad-imports-exports");
  ASSERT_EQ(tool::run(dir, {"export", "ATL94", "-o", out + "/ATL94.json"}).status, 0);
  ASSERT_EQ(tool::run(dir, {"export", "ATL94", "--format", "csv", "-o", out}).status, 0);
  const std::string json = scenario::read_file(out + "/ATL94.json");
  const std::string bat = scenario::read_file(out + "/ATL94-batters.csv");
  const std::string pit = scenario::read_file(out + "/ATL94-pitchers.csv");
  const auto before = tool::files_of(dir);

  // The file names, rows and columns in the messages are part of what is tested: CSV places are
  // given as a spreadsheet numbers them, JSON places as a path into the document.
  const std::vector<BadImport> rows = {
      {"csv-several-problems-at-once",
       true,
       [](std::string& b, std::string& p) {
         // Seven faults in seven different rows of the two tables. They must be reported together,
         // so the import has to go on after the first and count across both files.
         set_cell(p, 7, "ERA", "abc");
         set_cell(p, 3, "NAME", "\"Zoë €uro\"");
         set_cell(b, 2, "HR", "40000");
         set_cell(b, 4, "TEAM", "77");
         set_cell(b, 5, "B", "\"l\"");
         // 22 characters, three more than the 19 a name can have.
         set_cell(b, 6, "NAME", "\"A name of twenty chars\"");
         set_cell(b, 7, "POS", "13");
       },
       {"ATL94-pitchers.csv row 7, column ERA: 'abc' is not a number",
        "ATL94-pitchers.csv row 3, column NAME: 'Zoë €uro' holds '€', which the game's code page "
        "cannot hold",
        "ATL94-batters.csv row 2, column HR: '40000' is out of range (-32768 to 32767)",
        "ATL94-batters.csv row 4, column TEAM: '77' is out of range (0 to 38)",
        "ATL94-batters.csv row 5, column B: 'l' is not a letter the editor accepts",
        "ATL94-batters.csv row 6, column NAME: 'A name of twenty chars' is longer than 19 "
        "characters",
        "ATL94-batters.csv row 7, column POS: '13' is out of range (0 to 12)",
        "zyrtool: 7 problems; nothing was written"}},
      {"csv-missing-and-unknown-column",
       true,
       [](std::string&, std::string& p) { replace(p, ",ERA,", ",XERA,"); },
       {"ATL94-pitchers.csv row 1: unknown column 'XERA'"}},
      {"csv-row-cut-short-and-slot-missing",
       true,
       [](std::string& b, std::string&) {
         std::vector<std::string> lines = lines_of(b);
         std::vector<std::string> cells = split(lines[3]);
         // Row 4 keeps its first 10 cells. The next step blanks row 5, so its slot is missing from
         // the table as well.
         cells.resize(10);
         lines[3] = join(cells);
         lines[4].clear();
         b.clear();
         for (const std::string& l : lines) b += l + "\n";
       },
       {"ATL94-batters.csv row 4: has "}},
      {"csv-slot-twice",
       true,
       [](std::string& b, std::string&) { set_cell(b, 3, "SLOT", "0"); },
       {"ATL94-batters.csv row 3, column SLOT: slot 0 appears twice"}},
      {"csv-quote-not-closed",
       true,
       [](std::string& b, std::string&) { b += "\"open"; },
       {"ATL94-batters.csv: is not a CSV table"}},
      {"json-cut-short",
       false,
       [](std::string& j, std::string&) { j.resize(j.size() / 2); },
       {"ATL94.json: is not JSON, or is cut short"}},
      {"json-not-an-export",
       false,
       [](std::string& j, std::string&) { j = "{\"teams\": []}"; },
       {"ATL94.json: is not a team export"}},
      {"json-not-text-at-all",
       false,
       [](std::string& j, std::string&) { j = "\x01\x02PK"; },
       {"ATL94.json: is not text (binary)"}},
      {"json-values",
       false,
       [](std::string& j, std::string&) {
         // The old number moves to a new key, "home_runs": "many", "x": 14, which keeps the JSON
         // valid and gives two problems from one edit: a value of the wrong kind and an unknown
         // key.
         replace(j, "\"home_runs\": ", "\"home_runs\": \"many\", \"x\": ");
         replace(j, "\"earned_run_average\": ", "\"earned_run_average\": 3.5, \"y\": ");
         replace(j, "\"bats\": \"R\"", "\"bats\": \"RL\"");
       },
       {"ATL94.json batters[0].stats.home_runs: 'many' is not a number",
        "ATL94.json /batters/0/stats/x: unknown key",
        "ATL94.json pitchers[0].stats.earned_run_average: 3.5 is not a whole number",
        "ATL94.json batters[0].bats: 'RL' is more than one character"}},
      {"json-key-missing",
       false,
       [](std::string& j, std::string&) { replace(j, "\"misc\"", "\"misc_\""); },
       {"ATL94.json /misc_: unknown key"}},
      {"json-team-not-there",
       false,
       [](std::string& j, std::string&) { replace(j, "\"key\": \"ATL94\"", "\"key\": \"XYZ99\""); },
       {"zyrtool: no team 'XYZ99'"}},
      {"as-a-team-not-there",
       false,
       [](std::string&, std::string&) {},
       {"zyrtool: no team 'QQQ11'"},
       {"--as", "QQQ11"}},
  };
  for (const BadImport& row : rows) {
    SCOPED_TRACE(row.name);
    // Copies, so no row sees another's edit. For a JSON row b holds the document and p is not
    // used.
    std::string b = row.csv ? bat : json, p = pit;
    row.edit(b, p);
    std::string path = out + "/ATL94.json";
    if (row.csv) {
      scenario::write_file(out + "/ATL94-batters.csv", b);
      scenario::write_file(out + "/ATL94-pitchers.csv", p);
      // The pitchers' file is named this time, and faults in the batters' file must still be
      // found: either table brings in the other.
      path = out + "/ATL94-pitchers.csv";
    } else {
      scenario::write_file(path, b);
    }
    std::vector<std::string> args = {"import", path};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const tool::Result r = tool::run(dir, args);
    EXPECT_EQ(r.status, 1);
    for (const std::string& m : row.messages)
      EXPECT_NE(r.err.find(m), std::string::npos) << "missing: " << m << "\n" << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(tool::files_of(dir) == before);
  }
}

TEST(Import, APlayerIsNamedOnlyWhereTheEditorListsHim) {
  // ATL91 holds 18 batters and 10 pitchers: the editor lists each up to the
  // first empty slot, and never the last batter slot.
  const std::string dir = scenario::make_game_dir("roster-end");
  const std::string out = scenario::make_empty_dir("roster-end-inputs");
  // The slot numbers below rest on these counts: 18 batters fill slots 0 to 17, so 18 is the next
  // free one, and for 10 pitchers it is 10.
  ASSERT_NE(tool::run(dir, {"list"})
                .out.find("ATL91    major            ZYR_94.BTR           0  "
                          "18 B 10 P"),
            std::string::npos);
  const auto before = tool::files_of(dir);
  // Builds the members of a JSON object keyed by slot, so that a document can name a few slots and
  // leave out the rest: {17, ""} becomes "17": {"name": ""}. Names go in unescaped.
  auto named = [](const std::vector<std::pair<int, std::string>>& slots) {
    std::string j;
    for (const auto& [slot, name] : slots)
      j += std::string(j.empty() ? "" : ", ") + "\"" + std::to_string(slot) + "\": {\"name\": \"" +
           name + "\"}";
    return j;
  };
  struct Case {
    const char* name;
    const char* file;  // written into a folder of its own
    std::string text;
    std::string said;  // on stderr when refused, else on stdout (--dry-run)
    bool refused;
  };
  // The roster is judged as it would be after the whole import. Emptying 17 therefore makes 18 a
  // gap, and pitcher 11 may come before pitcher 10 in the table. The row that fills 18 to 24
  // leaves no gap, so its one fault is slot 24.
  const std::vector<Case> cases = {
      {"json-batter-after-a-gap", "ATL91.json",
       "{\"key\": \"ATL91\", \"batters\": {" + named({{20, "Sam Newcome"}}) + "}}",
       "ATL91.json batters[20].name: 'Sam Newcome' is past the end of the roster: the editor "
       "counts batters only up to the first empty slot, batters[18], so this player would not "
       "be listed",
       true},
      {"csv-batter-after-a-gap", "ATL91-batters.csv", "SLOT,NAME\n20,Sam Newcome\n",
       "ATL91-batters.csv row 2, column NAME: 'Sam Newcome' is past the end of the roster", true},
      {"json-pitcher-after-a-gap", "ATL91.json",
       "{\"key\": \"ATL91\", \"pitchers\": {" + named({{12, "Pat Farout"}}) + "}}",
       "ATL91.json pitchers[12].name: 'Pat Farout' is past the end of the roster", true},
      {"csv-pitcher-after-a-gap", "ATL91-pitchers.csv", "SLOT,NAME,KEY\n12,Pat Farout,ATL91\n",
       "ATL91-pitchers.csv row 2, column NAME: 'Pat Farout' is past the end of the roster: the "
       "editor counts pitchers only up to the first empty slot, pitchers[10]",
       true},
      {"json-the-gap-left-by-emptying-the-last", "ATL91.json",
       "{\"key\": \"ATL91\", \"batters\": {" + named({{17, ""}, {18, "Sam Newcome"}}) + "}}",
       "ATL91.json batters[18].name: 'Sam Newcome' is past the end of the roster: the editor "
       "counts batters only up to the first empty slot, batters[17]",
       true},
      {"json-the-last-batter-slot", "ATL91.json",
       "{\"key\": \"ATL91\", \"batters\": {" +
           named({{18, "Bat Eighteen"},
                  {19, "Bat Nineteen"},
                  {20, "Bat Twenty"},
                  {21, "Bat Twentyone"},
                  {22, "Bat Twentytwo"},
                  {23, "Bat Twentythree"},
                  {24, "Bat Twentyfour"}}) +
           "}}",
       "ATL91.json batters[24].name: 'Bat Twentyfour' is in the last batter slot, which the "
       "editor never lists and clears as it loads the team (at most 24 batters)",
       true},
      {"json-the-next-free-slot", "ATL91.json",
       "{\"key\": \"ATL91\", \"batters\": {" + named({{18, "Sam Newcome"}}) + "}}",
       "ATL91 batters[18].name: '' -> 'Sam Newcome'\n", false},
      {"csv-a-gap-filled-in-the-same-table", "ATL91-pitchers.csv",
       "KEY,SLOT,NAME\nATL91,11,Pat Farout\nATL91,10,Joe Nextup\n",
       "ATL91 pitchers[10].name: '' -> 'Joe Nextup'\nATL91 pitchers[11].name: '' -> 'Pat Farout'\n",
       false},
      {"json-a-slot-inside-the-roster", "ATL91.json",
       "{\"key\": \"ATL91\", \"batters\": {" + named({{5, "Sam Newcome"}}) + "}}",
       "ATL91 batters[5].name: 'Halan Caldoner' -> 'Sam Newcome'\n", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, so a pitchers' table of one case is not paired with a batters' table
    // of another.
    const std::string path =
        scenario::make_empty_dir("roster-end-" + std::to_string(++n)) + "/" + c.file;
    scenario::write_file(path, c.text);
    // A dry run, so each case starts from the same 18 batters and 10 pitchers.
    const tool::Result r = tool::run(dir, {"import", path, "--dry-run"});
    EXPECT_EQ(r.status, c.refused ? 1 : 0) << r.err;
    const std::string& said = c.refused ? r.err : r.out;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    if (c.refused) {
      EXPECT_EQ(r.out, "");
    }
  }
  EXPECT_TRUE(tool::files_of(dir) == before);
  // Refused when written, too; the next free slot is written and counted.
  const std::string gap = out + "/ATL91-batters.csv", next = out + "/next.json";
  // Slot 19 with 18 still empty: the smallest gap. There is no KEY column, so the team comes from
  // the file's name.
  scenario::write_file(gap, "SLOT,NAME\n19,Sam Newcome\n");
  EXPECT_EQ(tool::run(dir, {"import", gap}).status, 1);
  EXPECT_TRUE(tool::files_of(dir) == before);
  scenario::write_file(next,
                       "{\"key\": \"ATL91\", \"batters\": {" + named({{18, "Sam Newcome"}}) + "}}");
  ASSERT_EQ(tool::run(dir, {"import", next}).status, 0);
  // 18 batters and the new one in slot 18 make 19; the pitchers stay at 10.
  EXPECT_NE(tool::run(dir, {"list"}).out.find("19 B 10 P  Atlanta '91"), std::string::npos);
}

TEST(Import, ADirectoryThatIsNotAGameDirectoryIsSaidSo) {
  const std::string dir = scenario::make_empty_dir("not-a-game");
  // The named file does not exist either, but the directory is what must be complained of.
  const tool::Result r = tool::run(dir, {"import", dir + "/ATL94.json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("is not a game directory"), std::string::npos) << r.err;
}

TEST(Usage, UsageErrorsAreStatusTwoAndHelpShowsTheWorkedExample) {
  const std::string dir = scenario::make_empty_dir("usage");
  // The directory is empty, yet the status is 2 and not the 1 of the test above: a wrong command
  // line is found before the directory matters.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"show"}, {"bogus"}, {"export", "ATL94", "--format", "xml"}, {"undo", "0"}})
    EXPECT_EQ(tool::run(dir, args).status, 2) << (args.empty() ? "" : args[0]);
  const tool::Result help = tool::run(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* step : {"export ATL94 --format csv", "import ATL94-batters.csv", "undo"})
    EXPECT_NE(help.out.find(step), std::string::npos) << help.out;
  EXPECT_EQ(tool::run(dir, {"import", "--help"}).status, 0);
  // ZYR_VERSION is joined to the texts around it by the compiler, so it has to be a string
  // literal.
  EXPECT_EQ(tool::run(dir, {"--version"}).out, "zyrtool " ZYR_VERSION "\n");
}

}  // namespace
