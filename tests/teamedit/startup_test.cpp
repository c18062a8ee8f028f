// Start-up: every missing or damaged data file ends in the fatal box with
// its own text, and the program still hands over with exit status 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "formats/field.h"
#include "platform/library.h"
#include "tests/support/unprivileged.h"
#include "tests/teamedit/run.h"

namespace {

namespace fs = std::filesystem;

// Rewrites an image library without one entry.
void DropEntry(const std::string& dir, const std::string& lib, const std::string& entry) {
  std::string path = dir + "/" + lib;
  std::vector<uint8_t> data = scenario::read_bytes(path);
  std::vector<library::Entry> entries;
  // A failed ASSERT leaves only this helper; the test that called it goes on, though the failure
  // is recorded.
  ASSERT_EQ(library::parse(data.data(), data.size(), entries), 0);
  std::vector<library::NewEntry> kept;
  for (const auto& e : entries) {
    if (formats::equal_nocase(e.name, entry)) continue;
    // Each kept entry gets its own copy of the bytes from offset to offset + size, so the library
    // can be written back to the same path from memory.
    kept.push_back(
        {e.name, std::vector<uint8_t>(data.begin() + e.offset, data.begin() + e.offset + e.size)});
  }
  ASSERT_EQ(library::write(path, kept), 0);
}

// The file's text with line `n` (0-based) replaced, or cut after it.
void EditLines(const std::string& path, const std::function<void(std::vector<std::string>&)>& f) {
  std::string text = scenario::read_file(path), line;
  std::vector<std::string> lines;
  for (char c : text) {
    line += c;
    // The line end stays in the line, so joining the lines gives back the same bytes when nothing
    // is edited. The clear() puts the moved-from string into a known empty state before the next
    // character.
    if (c == '\n') lines.push_back(std::move(line)), line.clear();
  }
  // Text that does not end in a line end still yields its last piece as a line; empty text yields
  // no lines.
  if (!line.empty()) lines.push_back(line);
  f(lines);
  std::string out;
  for (const auto& l : lines) out += l;
  scenario::write_file(path, out);
}

// One row of the start-up table. The damage is done to the case's own directory before the program
// runs, and the fatal text is matched as a prefix, so a row may leave out its variable tail.
struct Case {
  const char* name;
  std::function<void(const std::string& dir)> damage;
  const char* fatal;  // the start of the fatal text
  int extra_enters;   // boxes shown before the fatal one
};

TEST(Startup, EachDamagedFileHasItsFatalText) {
  const Case cases[] = {
      {"m01", [](auto& d) { fs::remove(d + "/RESOURCE.M01"); }, "No 'RESOURCE.M01'", 0},
      {"m04", [](auto& d) { fs::remove(d + "/RESOURCE.M04"); }, "No 'RESOURCE.M04'", 0},
      {"efont", [](auto& d) { DropEntry(d, "RESOURCE.M01", "EFONT.SYS"); }, "txLibFont (3) ", 0},
      {"tebat", [](auto& d) { DropEntry(d, "RESOURCE.M01", "TEBAT.PCX"); }, "Can't load TEBAT.PCX",
       0},
      {"tepit", [](auto& d) { DropEntry(d, "RESOURCE.M01", "TEPIT.PCX"); }, "Can't load TEPIT.PCX",
       0},
      {"icon", [](auto& d) { DropEntry(d, "RESOURCE.M01", "ZYRICON.PCX"); },
       "Can't load ZYRICON.PCX", 0},
      {"hats", [](auto& d) { DropEntry(d, "RESOURCE.M01", "HATS.PCX"); }, "Can't access HATS.PCX",
       1},
      {"fields", [](auto& d) { fs::remove(d + "/TEFIELDS.MAP"); },
       "Can't open 'TEFIELDS.MAP:rt:357'", 0},
      {"rsc", [](auto& d) { fs::remove(d + "/ZYRHATS.RSC"); }, "Can't open 'ZYRHATS.RSC:rb:357'",
       0},
      {"rsc-magic",
       [](auto& d) {
         auto b = scenario::read_bytes(d + "/ZYRHATS.RSC");
         b[0] = 'q';
         scenario::write_bytes(d + "/ZYRHATS.RSC", b);
       },
       "Invalid ZYRHATS.RSC", 0},
      {"rsc-short",
       [](auto& d) {
         auto b = scenario::read_bytes(d + "/ZYRHATS.RSC");
         // Cuts the file to its first 100 bytes and leaves its start as it was, so this row
         // differs from the one above, where only the first byte is wrong.
         b.resize(100);
         scenario::write_bytes(d + "/ZYRHATS.RSC", b);
       },
       "Invalid ZYRHATS.RSC", 0},
      {"remap", [](auto& d) { fs::remove(d + "/TEREMAP.MAP"); }, "Can't open 'TEREMAP.MAP:rt:357'",
       0},
      {"remap-blank",
       [](auto& d) { EditLines(d + "/TEREMAP.MAP", [](auto& l) { l[7] = "HR 16\r\n"; }); },
       "Bad data (TEREMAP.MAP)", 0},
      {"remap-short", [](auto& d) { EditLines(d + "/TEREMAP.MAP", [](auto& l) { l.resize(89); }); },
       "Bad data (TEREMAP.MAP)", 1},  // after "Unexpected EOF"
      {"remap-duplicate",
       [](auto& d) { EditLines(d + "/TEREMAP.MAP", [](auto& l) { l[1] = l[0]; }); },
       "Bad data (TEREMAP.MAP)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name is part of the directory name, so one row's damage does not reach another
    // row's files.
    std::string dir = te::FixtureDir(std::string("startup-") + c.name);
    c.damage(dir);
    // One Enter answers the fatal box and one more each box before it: "hats" has one extra, so
    // its script is two Enters.
    std::vector<std::string> script(1 + c.extra_enters, "key Enter");
    auto r = te::Run(dir, script);
    EXPECT_EQ(r.status, 0) << r.trace;
    // The pattern has no closing quote, which is what makes the prefix match work. The index found
    // is the starting point for the searches below, so a negative one has to stop the test here.
    int fatal = scenario::find_line(r, std::string("fatal text=\"") + c.fatal);
    ASSERT_GE(fatal, 0) << r.trace;
    // This search and the next two all start at the fatal line, so each line must come no earlier
    // than it, but their order among themselves is not checked.
    EXPECT_GE(
        scenario::find_line(r, "title=\"FATAL ERROR\" lines=\"" + std::string(c.fatal), fatal), 0);
    EXPECT_GE(scenario::find_line(r, "buttons=\"General Manager\"", fatal), 0);
    EXPECT_GE(scenario::find_line(r, "exec program=\"ZYRGM.EXE\" args=\"RELOAD\"", fatal), 0);
    EXPECT_FALSE(scenario::has_line(r, "title=\"Team Data\""));
  }
}

TEST(Startup, FieldMapWithoutTheLastLineEnd) {
  // The last line of the map without its line end still counts.
  std::string dir = te::FixtureDir("startup-noeol");
  // All trailing CR and LF characters are removed, not just one pair, so the file ends on the last
  // character of its last non-empty line.
  std::string text = scenario::read_file(dir + "/TEFIELDS.MAP");
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  scenario::write_file(dir + "/TEFIELDS.MAP", text);
  auto r = te::Run(dir, {"key Esc"});  // the first question ignores Esc; script ends
  EXPECT_FALSE(scenario::has_line(r, "Unexpected EOF")) << r.trace;
  EXPECT_TRUE(scenario::has_line(r, "title=\"Team Data\""));
}

TEST(Startup, MissingIndexAtLoadIsFatal) {
  std::string dir = te::FixtureDir("startup-index");
  fs::remove(dir + "/ZYR_94.MAP");
  // With NOGM there is no hand-over to the General Manager, so the fatal error shows in the exit
  // status, 1 here against 0 in the table test above.
  auto r = te::Run(dir, {"key Enter", "key Enter", "key Enter"}, {"NOGM"});
  EXPECT_EQ(r.status, 1);
  // The whole error output is compared, so any additional message also fails the test.
  EXPECT_EQ(r.err,
            "zyrte: ZYR_94.MAP: No such file or directory\n"
            "zyrte: fatal: Can't open 'ZYR_94.MAP:rb:0'\n");
  EXPECT_TRUE(scenario::has_line(r, "fatal text=\"Can't open 'ZYR_94.MAP:rb:0'\"")) << r.trace;
  EXPECT_FALSE(scenario::has_line(r, "exec program=\"ZYRGM.EXE\""));
}

TEST(Startup, MissingGeneralManagerIsReported) {
  std::string dir = te::FixtureDir("startup-nogm");
  fs::remove(dir + "/ZYRGM.EXE");
  auto script = te::LoadTeam(0, 0);
  // The picture has to be taken before the last Enter, while the box is still up.
  script.insert(script.end(), {"key Esc", "key Enter", "shot box.png", "key Enter"});
  auto r = te::Run(dir, script);
  EXPECT_EQ(r.status, 1) << r.trace;
  EXPECT_NE(r.err.find("zyrte: cannot start the General Manager " + dir +
                       "/ZYRGM.EXE: No such file or directory\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("start with nogm (or 'handover = none') to just exit"), std::string::npos)
      << r.err;
  EXPECT_TRUE(scenario::has_line(r, "exec-failed program=\"ZYRGM.EXE\""));
  EXPECT_TRUE(scenario::has_line(r, "lines=\"Can't execute ZYRGM.EXE.\""));
  // The box stands on a cleared screen: nothing of the page above or below it.
  auto shot = scenario::load_png(dir + "/box.png");
  // Counts the pixels that are not black on seven full rows, 7 * 640 = 4480 in all; a single one
  // left over from the page fails the test.
  int lit = 0;
  for (int y : {0, 20, 60, 260, 330, 400, 479})
    for (int x = 0; x < 640; ++x) lit += shot.at(x, y) != 0;
  EXPECT_EQ(lit, 0);
}

TEST(Startup, EveryGameFileReadOnlyStartsAndLoadsATeam) {
  const std::string bin = scenario::env("ZYRTE_BIN");
  // Root can write to a file whatever its mode bits say, so read-only files would prove nothing in
  // a privileged run.
  ZYR_REQUIRE_UNPRIVILEGED(bin);
  std::string dir = te::FixtureDir("startup-read-only");
  unprivileged::make_files_read_only(dir);
  // Contents by full path, taken before the run and compared at the end, so that a write which got
  // past the read-only mode is noticed.
  std::map<std::string, std::string> before;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) before[e.path().string()] = scenario::read_file(e.path().string());

  // The picture goes to a folder anyone may write; the game folder stays as it is.
  const std::string shots = scenario::make_empty_dir("startup-read-only-shots");
  fs::permissions(shots, fs::perms::all);
  auto script = te::LoadTeam(0, 0);
  script.insert(script.end(), {"shot " + shots + "/page.png", "key Esc", "key Enter"});
  auto r = unprivileged::run(bin, dir, {"NOGM"}, fixture::Script(script));
  EXPECT_EQ(r.status, 0) << r.trace;
  EXPECT_FALSE(scenario::has_line(r, "fatal")) << r.trace;
  EXPECT_TRUE(scenario::has_line(r, "title=\"Team Data\"")) << r.trace;
  auto page = scenario::load_png(shots + "/page.png");
  ASSERT_EQ(page.width, 640);
  int lit = 0;
  // Only the middle row is sampled; more than half of its 640 pixels must be lit.
  for (int x = 0; x < 640; ++x) lit += page.at(x, 240) != 0;
  EXPECT_GT(lit, 320);  // the team's page, not a blank screen
  for (const auto& [path, bytes] : before) EXPECT_EQ(scenario::read_file(path), bytes) << path;
}

}  // namespace
