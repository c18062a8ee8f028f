// The team report on disk and on the printer, and the message dump of an
// alert, with a stand-in `lp` that keeps what it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>

#include "formats/field.h"
#include "formats/menu_codes.h"
#include "formats/tables.h"
#include "formats/team_database.h"
#include "tests/support/unprivileged.h"
#include "tests/teamedit/run.h"

namespace {

namespace fs = std::filesystem;
using scenario::has_line;

void SetStat(int16_t* stats, int k, int16_t v) {
  std::memcpy(stats + k, &v, sizeof v);
}

// ATL94 alone in the major database with the counts a real roster has (one,
// two and three digits, so that a column too narrow or too wide shows):
// batters 0 and 1 and pitchers 0 and 1 as the written-out lines below, the
// others ordinary too. Pitcher slot 2 is empty with named slots after it.
std::string ReportDir(const std::string& name) {
  std::string dir = te::FixtureDir(name);
  BB_TFB t = fixture::Team("ATL94", 10, 6, 0);
  for (int b = 0; b < 10; ++b)
    for (int k = 0; k < 42; ++k)
      SetStat(t.bd[b].pstat, k, static_cast<int16_t>((7 * b + 3 * k) % 150));
  for (int p = 0; p < 6; ++p)
    for (int k = 0; k < 30; ++k)
      SetStat(t.pd[p].pstat, k, static_cast<int16_t>((5 * p + 3 * k) % 120));
  struct Stat {
    int k;
    int16_t first, second;  // of player 0 and player 1
  };
  // File index: games, 2B, 3B, HR, BB, SB, CS, BAVG, LAVG, RAVG, FPCT, DL, HA,
  // RA, DA, NA, AR, SP; then games at C, 1B, 2B, 3B, SS, LF, CF, RF, DH.
  const Stat batting[] = {
      {0, 142, 9}, {14, 31, 0},     {15, 4, 1},   {16, 27, 0},    {18, 68, 2},     {20, 12, 0},
      {21, 5, 1},  {22, 1000, 287}, {23, 301, 0}, {24, 275, 333}, {27, 985, 1000}, {31, 15, 0},
      {32, 3, 10}, {33, 120, 5},    {34, 7, 0},   {35, 2, 0},     {36, 1, 0},      {37, 0, 1},
      {2, 130, 0}, {3, 0, 8},       {4, 9, 0},    {5, 1, 0},      {6, 0, 0},       {7, 0, 0},
      {8, 0, 0},   {9, 0, 0},       {10, 2, 1}};
  // W, L, SV, GP, GS, CG, GF, IP, HA, BB, BAVG, LAVG, RAVG, ERA, SO, SH, HR.
  const Stat pitching[] = {
      {0, 14, 3},     {1, 9, 5},       {2, 0, 12},   {3, 33, 58}, {4, 32, 0},     {5, 4, 0},
      {12, 0, 41},    {6, 221, 64},    {7, 198, 70}, {8, 61, 25}, {14, 241, 262}, {15, 255, 280},
      {16, 230, 250}, {11, 345, 1234}, {9, 187, 51}, {10, 2, 0},  {13, 19, 7}};
  for (const Stat& st : batting) {
    SetStat(t.bd[0].pstat, st.k, st.first);
    SetStat(t.bd[1].pstat, st.k, st.second);
  }
  for (const Stat& st : pitching) {
    SetStat(t.pd[0].pstat, st.k, st.first);
    SetStat(t.pd[1].pstat, st.k, st.second);
  }
  SetStat(t.bd[2].pstat, 27, 0);
  std::memset(t.pd[2].name, 0, sizeof t.pd[2].name);
  fixture::WriteDatabase(dir, "ZYR_94.MAP", "ZYR_94.BTR", {t});
  return dir;
}

// A report line against its columns written out: each column in turn, so a
// failure names the first one that is off.
void ExpectColumns(const std::string& line, const std::vector<std::string>& columns) {
  size_t at = 0;
  for (size_t i = 0; i < columns.size(); ++i) {
    ASSERT_EQ(line.substr(at, columns[i].size()), columns[i]) << "column " << i << " of\n" << line;
    at += columns[i].size();
  }
  EXPECT_EQ(line.size(), at) << line;
}

std::string Fmt(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  char line[512];
  int n = std::vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  return std::string(line, n);
}

int Stat(const int16_t* stats, int k) {
  int16_t v;
  std::memcpy(&v, stats + k, sizeof v);
  return v;
}

// The report as the record in the file says it must read (file order of the
// statistics), without the printer's footer.
std::string ExpectedReport(const BB_TFB& t, bool printer) {
  const std::string m = printer ? std::string(10, ' ') : "";
  auto avg = [](int v) { return formats::FormatAvg(v); };
  std::string out = "          Team File: " + formats::field_string(t.fname) + "\r\n\r\n";
  out += m +
         "Player                     TEAM B PO  GP 2B 3B HR  BB  SB CS  BAVG  LAVG  RAVG  "
         "FPCT  DL   HA   RA   DA   NA AR SP\r\n          " +
         std::string(printer ? 114 : 104, '-') + "\r\n";
  int batters = 0;
  while (batters < 24 && formats::field_string(t.bd[batters].name).size() > 2) ++batters;
  for (int b = 0; b < batters; ++b) {
    const BATTERDATA& d = t.bd[b];
    const int16_t* s = d.pstat;
    out += m + Fmt("%-28s%3s %c %2s %3d %2d %2d %2d %3d %3d %2d %s %s %s %s "
                   "%3d  %3d  %3d  %3d  %3d  %d  %d\r\n",
                   formats::field_string(d.name).c_str(), formats::teamabbr_of(d.team), d.bats,
                   formats::posname_of(d.position), Stat(s, 0), Stat(s, 14), Stat(s, 15),
                   Stat(s, 16), Stat(s, 18), Stat(s, 20), Stat(s, 21), avg(Stat(s, 22)).c_str(),
                   avg(Stat(s, 23)).c_str(), avg(Stat(s, 24)).c_str(), avg(Stat(s, 27)).c_str(),
                   Stat(s, 31), Stat(s, 32), Stat(s, 33), Stat(s, 34), Stat(s, 35), Stat(s, 36),
                   Stat(s, 37));
  }
  out += "\r\n" + m +
         "Pitcher                    TEAM T  W  L SV GP GS CG GF  IP  HA  BB  BAVG  "
         "LAVG  RAVG   ERA  SO SH HR\r\n          " +
         std::string(printer ? 100 : 90, '-') + "\r\n";
  for (int p = 0; p < 15 && t.pd[p].name[0] > 32; ++p) {
    const PITCHERDATA& d = t.pd[p];
    const int16_t* s = d.pstat;
    out +=
        m + Fmt("%-28s%3s %c %2d %2d %2d %2d %2d %2d %2d %3d %3d %3d %s %s %s %s %3d %2d %2d\r\n",
                formats::field_string(d.name).c_str(), formats::teamabbr_of(d.team), d.throws,
                Stat(s, 0), Stat(s, 1), Stat(s, 2), Stat(s, 3), Stat(s, 4), Stat(s, 5), Stat(s, 12),
                Stat(s, 6), Stat(s, 7), Stat(s, 8), avg(Stat(s, 14)).c_str(),
                avg(Stat(s, 15)).c_str(), avg(Stat(s, 16)).c_str(),
                formats::FormatEra(Stat(s, 11)).c_str(), Stat(s, 9), Stat(s, 10), Stat(s, 13));
  }
  out +=
      "\r\n" + m + "Batters By Position Played     C   1B   2B   3B   SS   LF   CF   RF   DH\r\n";
  out += m + std::string(72, '-') + "\r\n";
  for (int b = 0; b < batters; ++b) {
    const int16_t* s = t.bd[b].pstat;
    out += m + Fmt("%-28s %3d  %3d  %3d  %3d  %3d  %3d  %3d  %3d  %3d\r\n",
                   formats::field_string(t.bd[b].name).c_str(), Stat(s, 2), Stat(s, 3), Stat(s, 4),
                   Stat(s, 5), Stat(s, 6), Stat(s, 7), Stat(s, 8), Stat(s, 9), Stat(s, 10));
  }
  return out;
}

BB_TFB RecordOnDisk(const std::string& dir) {
  BB_TFB t;
  EXPECT_EQ(formats::read_team(dir + "/ZYR_94.BTR", 0, t), io::Error::none);
  return t;
}

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

// F3 on ATL94, the destination button (0 Printer, 1 Disk, 2 Cancel), then
// `after`, then Esc and "Yes".
std::vector<std::string> Report(int button, const std::vector<std::string>& after) {
  std::vector<std::string> s = te::LoadTeam(0, 0);
  s.push_back("key F3");
  for (int i = 0; i < button; ++i) s.push_back("key Tab");
  s.push_back("key Enter");
  s.insert(s.end(), after.begin(), after.end());
  s.push_back("key Esc");
  s.push_back("key Enter");
  return s;
}

// A directory holding an executable `lp` with the given shell body; the
// PATH entry that puts it first.
std::string FakeLp(const std::string& name, const std::string& body) {
  std::string bin = scenario::make_empty_dir(name);
  scenario::write_file(bin + "/lp", "#!/bin/sh\n" + body + "\n");
  fs::permissions(bin + "/lp", fs::perms::owner_all);
  return "PATH=" + bin + ":" + std::getenv("PATH");
}

scenario::Result RunWithEnv(const std::string& dir, const std::vector<std::string>& script,
                            const std::vector<std::string>& env) {
  return scenario::run(scenario::env("ZYRTE_BIN"), dir, {}, fixture::Script(script), env);
}

std::vector<std::string> DirEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name != "ZYRGM.EXE.args") names.push_back(name);  // the stand-in's record of the exit
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TeamReport, DiskFileHoldsTheReport) {
  std::string dir = ReportDir("report-disk");
  auto before = DirEntries(dir);
  auto r = te::Run(dir, Report(1, {"key Enter"}));
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_NE(te::BoxLine(r, "Printer")
                .find("lines=\"Do you want to send this report\\nto the printer or a disk file?\" "
                      "buttons=\"Printer|Disk|Cancel\""),
            std::string::npos);
  EXPECT_NE(te::BoxLine(r, "Print Status").find("lines=\"Printing Team File\""), std::string::npos);
  EXPECT_NE(te::BoxLine(r, "MESSAGE").find("lines=\"'ATL94.TXT'\\nhas been created.\""),
            std::string::npos);
  EXPECT_TRUE(has_line(r, "file-write name=\"ATL94.TXT\""));

  std::string text = scenario::read_file(dir + "/ATL94.TXT");
  EXPECT_EQ(text, ExpectedReport(RecordOnDisk(dir), false));
  auto lines = SplitCrLf(text);
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines[0], "          Team File: ATL94");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2].rfind("Player  ", 0), 0u);
  EXPECT_EQ(lines[3], std::string(10, ' ') + std::string(104, '-'));
  // Name, TEAM B PO GP 2B 3B HR BB SB CS BAVG LAVG RAVG FPCT DL HA RA DA NA AR SP.
  ExpectColumns(lines[4], {"Batter 0                    ",
                           "ATL",
                           " R",
                           "  C",
                           " 142",
                           " 31",
                           "  4",
                           " 27",
                           "  68",
                           "  12",
                           "  5",
                           " 1.000",
                           "  .301",
                           "  .275",
                           "  .985",
                           "  15",
                           "    3",
                           "  120",
                           "    7",
                           "    2",
                           "  1",
                           "  0"});
  ExpectColumns(lines[5], {"Batter 1                    ",
                           "ATL",
                           " R",
                           " 1B",
                           "   9",
                           "  0",
                           "  1",
                           "  0",
                           "   2",
                           "   0",
                           "  1",
                           "  .287",
                           "  .000",
                           "  .333",
                           " 1.000",
                           "   0",
                           "   10",
                           "    5",
                           "    0",
                           "    0",
                           "  0",
                           "  1"});
  // Two pitchers, then the empty line before the games by position.
  EXPECT_EQ(lines[4 + 10], "");
  EXPECT_EQ(lines[15].rfind("Pitcher  ", 0), 0u);
  EXPECT_EQ(lines[16], std::string(10, ' ') + std::string(90, '-'));
  // Name, TEAM T W L SV GP GS CG GF IP HA BB BAVG LAVG RAVG ERA SO SH HR.
  ExpectColumns(lines[17], {"Pitcher 0                   ",
                            "ATL",
                            " L",
                            " 14",
                            "  9",
                            "  0",
                            " 33",
                            " 32",
                            "  4",
                            "  0",
                            " 221",
                            " 198",
                            "  61",
                            "  .241",
                            "  .255",
                            "  .230",
                            "  3.45",
                            " 187",
                            "  2",
                            " 19"});
  ExpectColumns(lines[18], {"Pitcher 1                   ",
                            "ATL",
                            " L",
                            "  3",
                            "  5",
                            " 12",
                            " 58",
                            "  0",
                            "  0",
                            " 41",
                            "  64",
                            "  70",
                            "  25",
                            "  .262",
                            "  .280",
                            "  .250",
                            " 12.34",
                            "  51",
                            "  0",
                            "  7"});
  EXPECT_EQ(lines[19], "");
  EXPECT_EQ(lines[20].rfind("Batters By Position Played", 0), 0u);
  // Name, then games at C 1B 2B 3B SS LF CF RF DH.
  ExpectColumns(lines[22], {"Batter 0                    ", " 130", "    0", "    9", "    1",
                            "    0", "    0", "    0", "    0", "    2"});
  ExpectColumns(lines[23], {"Batter 1                    ", "   0", "    8", "    0", "    0",
                            "    0", "    0", "    0", "    0", "    1"});
  EXPECT_EQ(lines.size(), 22u + 10u);

  // Only the report itself is new: no temporary file is left behind.
  auto after = DirEntries(dir);
  EXPECT_EQ(after.size(), before.size() + 1);
}

// Menu 0 item 4 asks the same question.
TEST(TeamReport, FromTheFileMenu) {
  std::string dir = ReportDir("report-menu");
  std::vector<std::string> s = te::LoadTeam(0, 0);
  s.insert(s.end(), {"key A-F", "key Down", "key Down", "key Down", "key Enter", "key Tab",
                     "key Enter", "key Enter", "key Esc", "key Enter"});
  auto r = te::Run(dir, s);
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(has_line(r, "menu answer=\"" + std::to_string(te_menu::kPrintReport) + "\""));
  EXPECT_EQ(scenario::read_file(dir + "/ATL94.TXT"), ExpectedReport(RecordOnDisk(dir), false));
}

TEST(TeamReport, CancelWritesNothing) {
  std::string dir = ReportDir("report-cancel");
  auto before = DirEntries(dir);
  std::string out = dir + ".lp-out";
  auto r = RunWithEnv(dir, Report(2, {}), {FakeLp("report-cancel-bin", "cat > '" + out + "'")});
  ASSERT_EQ(r.status, 0) << r.trace;
  EXPECT_TRUE(has_line(r, "box-close answer=\"2\""));
  EXPECT_FALSE(scenario::file_exists(out));
  EXPECT_EQ(DirEntries(dir), before);
  EXPECT_FALSE(has_line(r, "printer bytes="));
  EXPECT_FALSE(has_line(r, "printer-failed"));
  EXPECT_EQ(te::BoxLine(r, "Print Status"), "");
}

// An `lp` that keeps its arguments (one a line) and its input and answers
// as CUPS's does; the PATH entry that puts it first.
std::string RecordingLp(const std::string& name, const std::string& kept) {
  return FakeLp(name, "for a in \"$@\"; do echo \"$a\"; done > '" + kept + ".args'\ncat > '" +
                          kept + "'\necho 'request id is PDF-8 (0 file(s))'");
}

// The printed page's end: two blank lines, the two-line banner, a form feed.
bool EndsWithFooter(const std::string& rest) {
  return std::regex_match(rest, std::regex("\r\n\r\n {10}[^\r\n]+\r\n {10}[^\r\n]+\r\n\f"));
}

// The report on the printer in either mode, and a printer that is missing,
// fails or is named wrongly: each says so in its box, lp's words go nowhere
// else (standard error is not a terminal here), and the program goes on.
TEST(TeamReport, Printer) {
  const std::string kSample = "\033@\017\0330";  // reset, condensed, 8 lines an inch
  const std::string kLost =
      "\\nThe team report was not printed.\\nChoose Disk, or set up a printer.";
  enum Body { kNone, kText, kRaw };
  struct Case {
    const char* name;
    std::string settings;   // zyr.ini
    std::string print_sys;  // "": none
    const char* lp;         // shell body; "" records; nullptr: no lp at all
    Body body;
    std::string args;  // lp's arguments, one a line
    std::string box;   // the box that ends it
  } cases[] = {
      {"text", "", kSample, "", kText,
       "-t\nTeam report ATL94\n-o\ndocument-format=text/plain\n-o\ncpi=17\n-o\nlpi=8\n",
       "title=\"Print Status\" lines=\"Sent to PDF (request PDF-8)\""},
      {"text-no-setup", "", "", "", kText,
       "-t\nTeam report ATL94\n-o\ndocument-format=text/plain\n-o\ncpi=10\n-o\nlpi=6\n",
       "lines=\"Sent to PDF (request PDF-8)\""},
      {"raw", "printer = raw\nprinter_queue = Epson\n",
       std::string("\x1b@\x1bM", 4) + std::string(1, '\0') + "NOT SENT", "", kRaw,
       "-d\nEpson\n-t\nTeam report ATL94\n-o\nraw\n", "lines=\"Sent to Epson (request PDF-8)\""},
      {"lp-fails", "", kSample, "cat > /dev/null; echo 'lp: No default destination.' >&2; exit 1",
       kNone, "", "lines=\"The printer failed.\\nlp: No default destination." + kLost + "\""},
      {"no-lp", "", kSample, nullptr, kNone, "",
       "lines=\"Can't start the printer.\\nThere is no lp command on the PATH." + kLost + "\""},
      {"bad-queue", "printer_queue = -oraw\n", kSample, "", kNone, "",
       "lines=\"Can't start the printer.\\nThe settings' printer_queue \\\"-oraw\\\"\\nis not a "
       "print queue name." +
           kLost + "\""},
  };
  for (const Case& c : cases) {
    const std::string dir = ReportDir(std::string("report-") + c.name);
    if (c.print_sys.empty())
      fs::remove(dir + "/PRINT.SYS");
    else
      scenario::write_file(dir + "/PRINT.SYS", c.print_sys);
    const std::string config = scenario::make_empty_dir(std::string("report-config-") + c.name);
    fs::create_directories(config + "/zyr");
    scenario::write_file(config + "/zyr/zyr.ini", c.settings);
    const std::string kept = dir + ".lp-out";
    const std::string bin = std::string("report-bin-") + c.name;
    const std::string path = !c.lp        ? "PATH=" + scenario::make_empty_dir(bin)
                             : *c.lp == 0 ? RecordingLp(bin, kept)
                                          : FakeLp(bin, c.lp);
    // The disk report first, for the text mode's lines.
    ASSERT_EQ(te::Run(dir, Report(1, {"key Enter"})).status, 0) << c.name;
    const std::string disk = scenario::read_file(dir + "/ATL94.TXT");
    fs::remove(dir + "/ATL94.TXT");

    auto r = RunWithEnv(dir,
                        Report(0, c.body == kNone ? std::vector<std::string>{"key Enter"}
                                                  : std::vector<std::string>{}),
                        {path, "XDG_CONFIG_HOME=" + config});
    ASSERT_EQ(r.status, 0) << c.name << r.trace << r.err;
    EXPECT_GE(scenario::find_line(r, c.box), 0) << c.name << r.trace;
    EXPECT_EQ(r.err.find("lp:"), std::string::npos) << c.name << r.err;
    EXPECT_EQ(r.err.find("request id"), std::string::npos) << c.name << r.err;
    EXPECT_FALSE(scenario::file_exists(dir + "/ATL94.TXT")) << c.name;
    if (c.body == kNone) {
      EXPECT_TRUE(has_line(r, "printer-failed reason=")) << c.name;
      EXPECT_FALSE(has_line(r, "printer bytes=")) << c.name;
      EXPECT_FALSE(scenario::file_exists(kept)) << c.name;
      continue;
    }
    EXPECT_EQ(scenario::read_file(kept + ".args"), c.args) << c.name;
    const std::string printed = scenario::read_file(kept);
    EXPECT_TRUE(has_line(r, "printer bytes=\"" + std::to_string(printed.size()) + "\" mode=\"" +
                                (c.body == kRaw ? "raw" : "text") + "\" request=\"PDF-8\""))
        << c.name << r.trace;
    if (c.body == kText) {
      // The disk report's lines, then the page's banner; no control codes.
      EXPECT_EQ(disk, ExpectedReport(RecordOnDisk(dir), false)) << c.name;
      ASSERT_EQ(printed.substr(0, disk.size()), disk) << c.name;
      EXPECT_TRUE(EndsWithFooter(printed.substr(disk.size()))) << c.name;
      EXPECT_EQ(printed.find_first_of(std::string("\x1b\x0f\x12", 3)), std::string::npos);
    } else {
      // Today's bytes: the set-up bytes up to the NUL, the margined page.
      const std::string body =
          std::string("\x1b@\x1bM", 4) + ExpectedReport(RecordOnDisk(dir), true);
      ASSERT_EQ(printed.substr(0, body.size()), body) << c.name;
      EXPECT_TRUE(EndsWithFooter(printed.substr(body.size()))) << c.name;
      auto lines = SplitCrLf(body);
      EXPECT_EQ(lines[3], std::string(10, ' ') + std::string(114, '-'));
    }
  }
}

// mended: a key that would leave the working directory is refused, and a
// report that cannot be completed is reported and leaves no file.
TEST(TeamReport, DiskRefusalsAndFailures) {
  for (const char* key : {"ATL/x94", "ATL..94", "ATL\t94"}) {
    std::string dir = te::FixtureDir("report-bad-key");
    // The index names the record by its own key (a record that does not
    // carry its entry's key is refused at load).
    fixture::WriteDatabase(dir, "ZYR_94.MAP", "ZYR_94.BTR", {fixture::Team(key, 3, 3, 0)}, {key});
    auto before = DirEntries(dir);
    auto r = te::Run(dir, Report(1, {"key Enter"}));
    ASSERT_EQ(r.status, 0) << key << r.trace;
    EXPECT_NE(te::BoxLine(r, "** MESSAGE **").find("Can't create report file:"), std::string::npos)
        << key << r.trace;
    EXPECT_EQ(te::BoxLine(r, "Print Status"), "") << key;
    EXPECT_EQ(DirEntries(dir), before) << key;
  }
  {
    // The name is taken by a folder: the file cannot be created, and the
    // status box never comes up.
    std::string dir = ReportDir("report-taken");
    fs::create_directory(dir + "/ATL94.TXT");
    auto before = DirEntries(dir);
    auto r = te::Run(dir, Report(1, {"key Enter"}));
    ASSERT_EQ(r.status, 0) << r.trace;
    EXPECT_NE(
        te::BoxLine(r, "** MESSAGE **").find("lines=\"Can't create report file (ATL94.TXT)\""),
        std::string::npos)
        << r.trace;
    EXPECT_EQ(te::BoxLine(r, "Print Status"), "");
    EXPECT_EQ(te::BoxLine(r, "MESSAGE"), "");
    EXPECT_FALSE(has_line(r, "file-write name=\"ATL94.TXT\""));
    EXPECT_TRUE(fs::is_directory(dir + "/ATL94.TXT"));
    EXPECT_EQ(DirEntries(dir), before);
  }
}

// A folder that takes no new file (the temporary cannot be made) and an
// earlier report that may not be written: the file cannot be created, no
// status box comes up, and nothing in the folder changes.
TEST(TeamReport, FileThatCannotBeCreated) {
  const std::string bin = scenario::env("ZYRTE_BIN");
  ZYR_REQUIRE_UNPRIVILEGED(bin);
  for (const bool folder : {true, false}) {
    const std::string name = folder ? "folder" : "file";
    std::string dir = ReportDir("report-read-only-" + name);
    scenario::write_file(dir + "/ATL94.TXT", "an earlier report\r\n");
    const auto writable = fs::perms::owner_write | fs::perms::others_write;
    fs::permissions(dir + "/ATL94.TXT", fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(dir, writable, folder ? fs::perm_options::remove : fs::perm_options::add);
    auto before = DirEntries(dir);
    auto r = unprivileged::run(bin, dir, {"NOGM"}, fixture::Script(Report(1, {"key Enter"})));
    fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_EQ(r.status, 0) << name << r.trace;
    EXPECT_NE(
        te::BoxLine(r, "** MESSAGE **").find("lines=\"Can't create report file (ATL94.TXT)\""),
        std::string::npos)
        << name << r.trace;
    EXPECT_EQ(te::BoxLine(r, "Print Status"), "") << name;
    EXPECT_EQ(DirEntries(dir), before) << name;
    EXPECT_EQ(scenario::read_file(dir + "/ATL94.TXT"), "an earlier report\r\n") << name;
  }
}

// Ctrl+Alt+F12 in the report question prints the box's texts; the box stays
// open with its focus, so Tab Tab Enter still chooses Cancel.
TEST(MessageDump, PrintsTheAlertAndKeepsItOpen) {
  std::string dir = ReportDir("dump");
  std::string out = dir + ".lp-out";
  std::vector<std::string> s = te::LoadTeam(0, 0);
  s.insert(s.end(),
           {"key F3", "key C-A-F12", "key Tab", "key Tab", "key Enter", "key Esc", "key Enter"});
  auto r = RunWithEnv(dir, s, {FakeLp("dump-bin", "cat > '" + out + "'"), "TZ=UTC"});
  ASSERT_EQ(r.status, 0) << r.trace;
  std::string dump = scenario::read_file(out);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(dump, m, std::regex("^\r\nMESSAGE DUMP  \\(([^)]*)\\)\r\n")))
      << dump;
  EXPECT_TRUE(std::regex_match(m[1].str(), std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] "
                                                      "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}")))
      << m[1];
  EXPECT_EQ(dump.substr(m[0].length()),
            "\r\nXLOC = 0\r\nYLOC = 0\r\n\r\nTITLE: \"Printer\"\r\n\r\n"
            "00: \"Do you want to send this report\"\r\n"
            "01: \"to the printer or a disk file?\"\r\n\r\n"
            "(End of 2 line message)\r\n\r\nBUTTONS: \"Printer|Disk|Cancel\"\r\n\f");
  int open = scenario::find_line(r, "title=\"Printer\"");
  int printed = scenario::find_line(r, "printer bytes=", open);
  int closed = scenario::find_line(r, "box-close", open);
  EXPECT_GT(printed, open);
  EXPECT_GT(closed, printed);
  EXPECT_NE(r.lines[closed].find("answer=\"2\""), std::string::npos);
  EXPECT_EQ(te::BoxLine(r, "Print Status"), "");
}

}  // namespace
