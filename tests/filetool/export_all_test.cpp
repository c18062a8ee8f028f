// export --all and --league: every team (of the directory or of a league) in
// one JSON document or one CSV file a table; its import is one change of
// every team it changes, all or nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "formats/team_record.h"
#include "io/journal.h"
#include "tests/filetool/tool_run.h"
#include "tests/support/scenario.h"

namespace {

namespace fs = std::filesystem;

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

// The cells of a CSV line, quotes taken off ("" inside a quoted cell is ").
std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (quoted && ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      cells.back() += '"';
      ++i;
    } else if (ch == '"') {
      quoted = !quoted;
    } else if (ch == ',' && !quoted) {
      cells.emplace_back();
    } else {
      cells.back() += ch;
    }
  }
  return cells;
}

// Sets the cell of column in the row of key and slot of a CSV table's text.
void set_cell(std::string& text, const std::string& key, int slot, const std::string& column,
              const std::string& value) {
  std::istringstream in(text);
  std::string line, out;
  std::getline(in, line);
  const std::vector<std::string> header = cells_of(line);
  out = line + "\n";
  const auto at = std::find(header.begin(), header.end(), column) - header.begin();
  ASSERT_LT(static_cast<std::size_t>(at), header.size()) << column;
  bool found = false;
  while (std::getline(in, line)) {
    std::vector<std::string> cells = cells_of(line);
    if (cells[0] == key && cells[1] == std::to_string(slot)) {
      cells[at] = value;
      found = true;
      line.clear();
      for (std::size_t k = 0; k < cells.size(); ++k) {
        std::string cell = "\"";
        for (char ch : cells[k]) cell += ch == '"' ? "\"\"" : std::string(1, ch);
        line += (k ? "," : "") + cell + "\"";
      }
    }
    out += line + "\n";
  }
  ASSERT_TRUE(found) << key << " slot " << slot;
  text = out;
}

// A team changed through its own JSON export: one field at a JSON pointer.
void change_field(const std::string& dir, const std::string& key, const std::string& pointer,
                  const nlohmann::json& value) {
  const std::string path = dir + "-" + key + ".json";
  ASSERT_EQ(tool::run(dir, {"export", key, "-o", path}).status, 0);
  nlohmann::json doc = nlohmann::json::parse(scenario::read_file(path));
  doc[nlohmann::json::json_pointer(pointer)] = value;
  scenario::write_file(path, doc.dump(2));
  ASSERT_EQ(tool::run(dir, {"import", path}).status, 0);
}

TEST(ExportAll, TheCsvTablesOfEveryTeamComeBackAsOneChange) {
  const std::string dir = scenario::make_game_dir("export-all-csv");
  const std::string out = scenario::make_empty_dir("export-all-csv-out");
  const tool::Result exported = tool::run(dir, {"export", "--all", "--format", "csv", "-o", out});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out,
            "wrote 118 teams to " + out + "/all-batters.csv and " + out + "/all-pitchers.csv\n");
  const std::string batters_file = out + "/all-batters.csv",
                    pitchers_file = out + "/all-pitchers.csv";
  std::string batters = scenario::read_file(batters_file),
              pitchers = scenario::read_file(pitchers_file);
  // Each table is the one-team tables' rows one after the other, under one header.
  const std::string atl =
      tool::run(dir, {"export", "ATL94", "--format", "csv", "--table", "batters", "-o", "-"}).out;
  EXPECT_TRUE(has(batters, atl.substr(atl.find('\n') + 1))) << "ATL94's rows";
  EXPECT_EQ(batters.rfind(atl.substr(0, atl.find('\n') + 1), 0), 0u) << "the header";
  EXPECT_EQ(std::count(batters.begin(), batters.end(), '\n'), 1 + 118 * 25);
  EXPECT_EQ(std::count(pitchers.begin(), pitchers.end(), '\n'), 1 + 118 * 15);
  const tool::Result same = tool::run(dir, {"import", batters_file});
  EXPECT_EQ(same.out, "no changes (118 teams read)\n") << same.err;

  // Cells of three teams of three files changed; the pair is found from
  // either file; one change writes them.
  set_cell(batters, "ATL94", 0, "HR", "61");
  set_cell(pitchers, "ATL94_F", 2, "NAME", "Al \"Lefty\" Ray, Jr");
  set_cell(batters, "BAL94_A", 4, "POS", "2B");
  scenario::write_file(batters_file, batters);
  scenario::write_file(pitchers_file, pitchers);
  const tool::Result back = tool::run(dir, {"import", pitchers_file});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_TRUE(has(back.out, "ATL94 batters[0].stats.home_runs: ")) << back.out;
  EXPECT_TRUE(has(back.out, "3 changes to 3 teams written as one change, change 1 of the history"))
      << back.out;
  EXPECT_EQ(tool::run(dir, {"history"}).out.find("\n2 "), std::string::npos);

  // The same three changes made team by team give the same bytes.
  const std::string expected = scenario::make_game_dir("export-all-csv-expected");
  change_field(expected, "ATL94", "/batters/0/stats/home_runs", 61);
  change_field(expected, "ATL94_F", "/pitchers/2/name", "Al \"Lefty\" Ray, Jr");
  change_field(expected, "BAL94_A", "/batters/4/position", "2B");
  EXPECT_TRUE(tool::files_of(dir) == tool::files_of(expected));

  // A bad cell and an unknown team are named with their rows; nothing is written.
  const auto now = tool::files_of(dir);
  set_cell(batters, "ATL94_A", 1, "HR", "many");
  set_cell(pitchers, "BAL94", 0, "KEY", "XYZ99");
  set_cell(batters, "BAL94", 1, "NAME", "");  // the roster would end at slot 0
  scenario::write_file(batters_file, batters);
  scenario::write_file(pitchers_file, pitchers);
  const tool::Result bad = tool::run(dir, {"import", batters_file});
  EXPECT_EQ(bad.status, 1);
  EXPECT_TRUE(has(bad.err, ", column HR: 'many' is not a number")) << bad.err;
  EXPECT_TRUE(has(bad.err, ", column KEY: no team 'XYZ99' in the directory")) << bad.err;
  EXPECT_TRUE(has(bad.err, "all-batters.csv row 153, column NAME: '' empties a slot")) << bad.err;
  EXPECT_TRUE(has(bad.err, "3 problems; nothing was written")) << bad.err;
  EXPECT_TRUE(tool::files_of(dir) == now);
  EXPECT_EQ(tool::run(dir, {"import", batters_file, "--as", "ATL94"}).status, 1);
}

TEST(ExportAll, ALeagueIsExportedAloneAndComesBackFromStandardInput) {
  const std::string dir = scenario::make_game_dir("export-league");
  const tool::Result r = tool::run(dir, {"export", "--league", "a"});
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["format"], "zyrtool directory 1");
  EXPECT_EQ(doc["league"], "A");
  ASSERT_EQ(doc["teams"].size(), 28u);
  for (const auto& t : doc["teams"]) EXPECT_TRUE(t["key"].get<std::string>().ends_with("_A"));
  EXPECT_EQ(tool::run(dir, {"export", "--all", "--league", "LEAGUE_A.BLR"}).out, r.out);

  const tool::Result csv = tool::run(
      dir, {"export", "--league", "B", "--format", "csv", "--table", "pitchers", "-o", "-"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::istringstream lines(csv.out);
  std::string line;
  std::getline(lines, line);
  int rows = 0;
  while (std::getline(lines, line)) rows += cells_of(line)[0].ends_with("_B") ? 1 : 1000;
  EXPECT_EQ(rows, 8 * 15);

  // Back through a pipe: the content, not a name, says it is many teams.
  const auto before = tool::files_of(dir);
  doc["teams"][5]["batters"][0]["stats"]["home_runs"] = 70;
  const std::string changed = dir + "-league.json";
  scenario::write_file(changed, doc.dump());
  const tool::Result in = tool::run(dir, {"import", "-"}, "", changed);
  EXPECT_EQ(in.status, 0) << in.err;
  EXPECT_TRUE(has(in.out, "1 change to 1 team written as one change, change 1")) << in.out;
  ASSERT_EQ(tool::run(dir, {"undo"}).status, 0);
  EXPECT_TRUE(tool::files_of(dir) == before);

  // A team of another league in a league's document is refused.
  doc["teams"][6] = nlohmann::json::parse(tool::run(dir, {"export", "ATL94"}).out);
  scenario::write_file(changed, doc.dump());
  const tool::Result other = tool::run(dir, {"import", "-"}, "", changed);
  EXPECT_EQ(other.status, 1);
  EXPECT_TRUE(has(other.err, "standard input teams[6]: ATL94 is not a team of league A"))
      << other.err;

  const tool::Result none = tool::run(dir, {"export", "--league", "E"});
  EXPECT_EQ(none.status, 2);
  EXPECT_TRUE(has(none.err, "'E' is not a league (A to D")) << none.err;
  const tool::Result missing = tool::run(dir, {"export", "--league", "D"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(has(missing.err, "there is no league D")) << missing.err;
}

// -o takes its path as the shell's > does, for the JSON document and for a
// CSV table (PATH-batters.csv) alike.
TEST(ExportAll, ItsOutputPathIsTakenAsTheShellsRedirectionTakesIt) {
  const std::string dir = scenario::make_game_dir("export-all-paths");
  const std::string out = scenario::make_empty_dir("export-all-paths-out");
  struct Form {
    std::vector<std::string> args;
    std::string suffix;  // what the export adds to the -o path
  };
  const std::vector<Form> forms = {
      {{"export", "--all"}, ""},
      {{"export", "--league", "A", "--format", "csv", "--table", "batters"}, "-batters.csv"}};
  int n = 0;
  for (const Form& form : forms) {
    SCOPED_TRACE(form.args[1]);
    std::vector<std::string> args = form.args;
    args.push_back("-o");
    std::vector<std::string> to_stdout = args;
    to_stdout.push_back("-");
    const std::string bytes = tool::run(dir, to_stdout).out;
    ASSERT_FALSE(bytes.empty());
    const auto run_to = [&](const std::string& path) {
      std::vector<std::string> a = args;
      a.push_back(path);
      return tool::run(dir, a);
    };
    const std::string base = out + "/f" + std::to_string(n++);

    // A symlink is followed.
    scenario::write_file(base + "-target", "old");
    fs::create_symlink(fs::path(base + "-target").filename(), base + "-link" + form.suffix);
    EXPECT_EQ(run_to(base + "-link").status, 0);
    EXPECT_TRUE(fs::is_symlink(base + "-link" + form.suffix));
    EXPECT_EQ(scenario::read_file(base + "-target"), bytes);

    // A FIFO is written as a stream.
    const std::string fifo = base + "-pipe";
    ASSERT_EQ(::mkfifo((fifo + form.suffix).c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] { got = scenario::read_file(fifo + form.suffix); });
    const tool::Result piped = run_to(fifo);
    reader.join();
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(got, bytes);
    EXPECT_TRUE(fs::is_fifo(fifo + form.suffix));

    // A full device (here through a link) is status 1 with the reason.
    fs::create_symlink("/dev/full", base + "-full" + form.suffix);
    const tool::Result full = run_to(base + "-full");
    EXPECT_EQ(full.status, 1);
    EXPECT_TRUE(
        has(full.err, "cannot write " + base + "-full" + form.suffix + ": No space left on device"))
        << full.err;
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }
  const tool::Result full = tool::run(dir, {"export", "--all", "-o", "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_TRUE(has(full.err, "zyrtool: cannot write /dev/full: No space left on device"))
      << full.err;
  EXPECT_EQ(tool::run(dir, {"export", "--all", "--format", "csv", "-o", "-"}).status, 2);
}

// A save cut off after it wrote part of ATL94 (batter 1's home runs): the
// import of the directory rolls it back first, reads its tables over the
// teams again and writes only its own change.
TEST(ExportAll, ASaveAnotherProgramLeftHalfDoneIsRolledBackFirst) {
  const std::string dir = scenario::make_game_dir("export-all-torn");
  const std::string out = scenario::make_empty_dir("export-all-torn-out");
  ASSERT_EQ(tool::run(dir, {"export", "--all", "--format", "csv", "-o", out}).status, 0);
  std::string batters = scenario::read_file(out + "/all-batters.csv");
  set_cell(batters, "ATL94", 0, "HR", "44");
  scenario::write_file(out + "/all-batters.csv", batters);

  tool::leave_torn_save(dir);

  const tool::Result r = tool::run(dir, {"import", out + "/all-batters.csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(r.err, "was undone")) << r.err;
  EXPECT_TRUE(has(r.out, "ATL94 batters[0].stats.home_runs: ") &&
              has(r.out, "1 change to 1 team written as one change"))
      << r.out;
  EXPECT_FALSE(has(r.out, "batters[1]")) << r.out;
}

TEST(ExportAll, OneBadTeamAndNothingIsWritten) {
  const std::string dir = scenario::make_game_dir("export-all-bad");
  const std::string all = dir + "-all.json";
  ASSERT_EQ(tool::run(dir, {"export", "--all", "-o", all}).status, 0);
  nlohmann::json doc = nlohmann::json::parse(scenario::read_file(all));
  doc["teams"][0]["batters"][0]["stats"]["home_runs"] = 5;
  doc["teams"][117]["batters"][0]["position"] = 99;
  doc["teams"][5]["key"] = "XYZ99";
  doc["teams"][2]["fname"] = "ZZZ94";  // the editor would no longer find the team
  scenario::write_file(all, doc.dump(2));
  const auto before = tool::files_of(dir);
  const tool::Result r = tool::run(dir, {"import", all});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.err, "teams[117]")) << r.err;
  EXPECT_TRUE(has(r.err, "teams[5]: no team 'XYZ99' in the directory")) << r.err;
  EXPECT_TRUE(has(r.err, "teams[2] fname: 'ZZZ94' is not the key of")) << r.err;
  EXPECT_TRUE(has(r.err, "; nothing was written")) << r.err;
  EXPECT_TRUE(tool::files_of(dir) == before);
  EXPECT_EQ(tool::run(dir, {"history"}).out, "no changes kept\n");

  // A syntax error far into the document (the text is read in pieces) is
  // placed by its line and column.
  std::string text = scenario::read_file(all);
  std::size_t at = 0;
  for (int line = 1; line < 5000; ++line) at = text.find('\n', at) + 1;
  const std::size_t colon = text.find(':', at);
  text[colon] = '=';
  scenario::write_file(all, text);
  const tool::Result syntax = tool::run(dir, {"import", "-"}, "", all);
  EXPECT_EQ(syntax.status, 1);
  EXPECT_TRUE(has(syntax.err, "standard input: is not JSON (line 5000, column " +
                                  std::to_string(colon - at + 1) + ": "))
      << syntax.err;

  EXPECT_EQ(tool::run(dir, {"export", "ATL94", "--all"}).status, 2);
  EXPECT_EQ(tool::run(dir, {"export"}).status, 2);
}

}  // namespace
