// Damaged data files: whatever a file holds, both programs end in a clear
// message (fatal where their rules say so), never in a crash, and change no
// data file. One row per damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "codecs/library.h"
#include "formats/field.h"
#include "tests/scenarios/game.h"
#include "tests/support/scenario.h"

namespace {

namespace fs = std::filesystem;
using damage::League;

// One damage and what the program must make of it. The fields are filled by position in the tables
// below, so their order matters, and a row may leave out the last two, which then allow no new
// file and add no check.
struct Row {
  const char* name;
  // Called once on a fresh game directory, before the snapshot is taken, so what it changes does
  // not count as a change by the program.
  std::function<void(const std::string& dir)> damage;
  std::vector<std::string> script;
  std::vector<std::string> expect;                              // trace texts, in this order
  std::vector<std::string> created = {};                        // files the run may add
  std::function<void(const std::string& dir)> after = nullptr;  // further checks
};

// Each line gets its own newline, the last one included; an empty list gives an empty script.
std::string Script(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// What lies beside the game directory, but the run's own script and trace.
std::vector<std::string> Beside(const std::string& dir) {
  const fs::path game(dir);
  // Names that begin with the game directory's own name plus ".run" are left out. For a directory
  // "X-sound" that skips "X-sound.run" and anything longer starting so, while files of other rows
  // stay in the list.
  const std::string own = game.filename().string() + ".run";
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(game.parent_path())) {
    std::string n = e.path().filename().string();
    // rfind with start position 0 can match only at the very front, which makes it a starts-with
    // test.
    if (n.rfind(own, 0) != 0) names.push_back(n);
  }
  // A directory iterator gives names in no fixed order, and the caller compares two of these lists
  // with ==, so they must be sorted.
  std::sort(names.begin(), names.end());
  return names;
}

// Declared early because RunRows needs it to recognise one fatal text; the body stands with the
// other row helpers.
std::string Fatal(const std::string& text);

// Runs every row in its own directory: the expected texts appear in order,
// the program ends normally, and only the allowed files are new.
void RunRows(const char* bin, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The directory name carries the program's variable name as well as the row's, because both
    // tables hold rows of the same name, such as "sound". Within one table the names must differ
    // for the same reason.
    std::string dir = damage::GameDir(std::string(bin) + "-" + row.name);
    row.damage(dir);
    // The command-line check reports every damage, and none on a sound directory.
    const auto check = scenario::run(scenario::env("ZYRTOOL_BIN"), dir, {"check"}, "");
    // Only a row named exactly "sound" may pass the check with status 0. Rename that row and this
    // line expects a failure from it; a new row without real damage fails here too.
    EXPECT_EQ(check.status, std::string(row.name) == "sound" ? 0 : 1) << check.out << check.err;
    // Taken after the damage and after the check, so the comparison at the end shows only what the
    // program's own run did to the directory.
    damage::Snapshot before = damage::Take(dir);
    const std::vector<std::string> beside = Beside(dir);
    // "No team loaded." starts the editor again, at its first question: the
    // window's close button and Yes end that one.
    const bool restarts = std::find(row.expect.begin(), row.expect.end(),
                                    Fatal("No team loaded.")) != row.expect.end();
    std::vector<std::string> script = row.script;
    // The extra keys go after all of the row's own, since the second start happens last. A row
    // triggers this only if it spells the text through Fatal("No team loaded."), because whole
    // strings are compared, not parts of them.
    if (restarts) script.insert(script.end(), {"close", "key Enter"});
    auto r = scenario::run(scenario::env(bin), dir, {}, Script(script));
    EXPECT_EQ(Beside(dir), beside) << "a file was written outside the game directory";
    // Status 0 is wanted from fatal rows too: a fatal message is a controlled end, and only a
    // crash or an abort gives anything else.
    EXPECT_EQ(r.status, 0) << r.trace;
    // The search for each text starts one line after the previous hit, so two expected texts can
    // never be met by the same trace line; what belongs to one line must be written as one text. A
    // missing text leaves the position alone, so the later ones are still looked for from the last
    // hit.
    int at = 0;
    for (const std::string& e : row.expect) {
      int found = scenario::find_line(r, e, at);
      EXPECT_GE(found, 0) << "missing: " << e << "\n" << r.trace;
      if (found >= 0) at = found + 1;
    }
    if (restarts) {
      // Looked for from the start of the trace, and the title only after it, so a "Team Data"
      // window of the first start cannot stand in for that of the second.
      const int exec = scenario::find_line(r, "exec program=\"ZYRTE.EXE\"");
      EXPECT_GE(exec, 0) << r.trace;
      EXPECT_GE(scenario::find_line(r, "title=\"Team Data\"", exec + 1), 0) << r.trace;
    }
    EXPECT_FALSE(scenario::has_line(r, "script-exhausted")) << r.trace;
    EXPECT_EQ(damage::Compare(before, damage::Take(dir), row.created), "");
    // Runs last, once the program has ended, and can therefore read the files it left behind.
    if (row.after) row.after(dir);
  }
}

// The callback may change the decoded header and data or the raw bytes. store() has to come
// between the edit and the write, so that changes to the decoded parts reach the file.
void EditLeague(const std::string& dir, const std::function<void(League&)>& f) {
  League l = damage::ReadLeague(dir + "/LEAGUE_A.BLR");
  f(l);
  l.store();
  damage::WriteLeague(dir + "/LEAGUE_A.BLR", l);
}

// Slot 0 of LEAGUE_A.BLR (ATL94) and the major database's first record (ATL94).
void EditLeagueTeam(const std::string& dir, void (*f)(BB_TFB&)) {
  // The block is found through the offset in the file as it stands now. Call this before any edit
  // that spoils offset[3], or the change lands somewhere else. The callback is a plain function
  // pointer, so a lambda passed here cannot capture anything.
  League l = damage::ReadLeague(dir + "/LEAGUE_A.BLR");
  damage::EditTeam(dir + "/LEAGUE_A.BLR", l.header.offset[3], f);
}
void EditMajorTeam(const std::string& dir, void (*f)(BB_TFB&)) {
  damage::EditTeam(dir + "/ZYR_94.BTR", 0, f);
}

void Truncate(const std::string& path, size_t size) {
  auto b = scenario::read_bytes(path);
  // A size above the present one would lengthen the file with zero bytes instead of cutting it.
  b.resize(size);
  scenario::write_bytes(path, b);
}

// The standings record and the team block of slot 0 as an extract file.
void WriteExtract(const std::string& dir, const std::string& name) {
  // The copies below trust the league's offsets and length without checking them, so rows must
  // call this while LEAGUE_A.BLR is still whole and damage it afterwards.
  League l = damage::ReadLeague(dir + "/LEAGUE_A.BLR");
  std::vector<uint8_t> out(sizeof(STANDINGS) + sizeof(BB_TFB));
  // ATL94's standings are the second record
  std::memcpy(out.data(), l.bytes.data() + l.header.offset[1] + sizeof(STANDINGS),
              sizeof(STANDINGS));
  // The block is the first of its section although the standings record is the second of its own:
  // the two sections do not list the teams in the same order.
  std::memcpy(out.data() + sizeof(STANDINGS), l.bytes.data() + l.header.offset[3], sizeof(BB_TFB));
  scenario::write_bytes(dir + "/" + name, out);
}

// A picture entry whose header promises what its bytes do not hold.
std::vector<uint8_t> LyingPcx() {
  // 128 bytes of PCX header and 40 bytes of data. The header agrees with itself, since 4096 bytes
  // a line are 32768 one-bit pixels, as xmax 32767 says. But 4 planes of 4096 bytes over 32768
  // lines come to 536,870,912 bytes, while 40 bytes can hold at most 20 runs of 63, or 1260 bytes.
  // A reader that sizes or fills its buffers by the header alone is caught by this.
  std::vector<uint8_t> b(128 + 40, 0);
  b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 1;              // PCX, version 5, RLE, 1 bit a plane
  b[8] = 0xFF, b[9] = 0x7F;                             // xmax 32767
  b[10] = 0xFF, b[11] = 0x7F;                           // ymax 32767
  b[65] = 4;                                            // four planes
  b[66] = 0x00, b[67] = 0x10;                           // 4096 bytes a line
  for (size_t i = 128; i < b.size(); ++i) b[i] = 0xFF;  // runs of 63 and no pixels
  return b;
}

// n bytes of an entry of an image library, from at, set to 0xFF.
void Smudge(const std::string& lib, const std::string& entry, size_t at, size_t n) {
  // The bytes are overwritten in place, so the library keeps its length and its directory, and
  // only the content of one entry is wrong. The gtest assertions here leave this function alone,
  // not the test: after a failed one the library stays undamaged and the row still runs.
  std::vector<uint8_t> data = scenario::read_bytes(lib);
  std::vector<library::Entry> entries;
  ASSERT_EQ(library::parse(data.data(), data.size(), entries), 0) << lib;
  for (const library::Entry& e : entries)
    if (formats::equal_nocase(e.name, entry)) {
      // Keeps the smudge inside the entry, so that a neighbour is never hit by mistake: with at
      // 100 and n 64 the entry must have at least 164 bytes.
      ASSERT_LE(at + n, e.size) << entry;
      std::fill_n(data.begin() + static_cast<std::ptrdiff_t>(e.offset + at), n, 0xFF);
      scenario::write_bytes(lib, data);
      return;
    }
  FAIL() << entry << " is not in " << lib;
}

// The photo of the major ATL94's first batter.
std::string FirstPhoto(const std::string& dir) {
  BB_TFB t;
  // Needs a data file of at least one whole record, because sizeof t bytes are copied whatever its
  // length. The temporary vector lives until the end of this statement, so its pointer is good for
  // the copy.
  std::memcpy(&t, scenario::read_bytes(dir + "/ZYR_94.BTR").data(), sizeof t);
  int16_t number;
  // The photo number is one of the two-byte values in pstat, so its place is the field's offset
  // plus twice its index. It is copied as bytes because the packed record gives no alignment for
  // an int16_t.
  std::memcpy(&number,
              reinterpret_cast<const char*>(&t.bd[0]) + offsetof(BATTERDATA, pstat) +
                  2 * formats::kBatterPhotoStat,
              2);
  char name[16];
  // The number is padded to six places: 123 gives PP000123.GIF. Even -32768 takes just six, so the
  // name has at most 12 characters and fits the 16-byte buffer with its terminator.
  std::snprintf(name, sizeof name, "PP%06d.GIF", number);
  return name;
}

void LieInLibrary(const std::string& dir, const std::string& entry) {
  // The entry can still be found under its name, so the failure has to come from reading the
  // picture and not from looking it up.
  damage::ReplaceEntry(dir + "/RESOURCE.M01", entry, LyingPcx());
}

std::string Fatal(const std::string& text) {
  // The closing quote is left out on purpose, so a row may give only the beginning of a message:
  // "Can't access PP" fits whatever photo number follows.
  return "fatal text=\"" + text;
}

// Team editor: Load, Atlanta, then a season button (0 ATL94, 1 ATL94_A).
std::vector<std::string> TeLoad(int season, std::vector<std::string> then) {
  // The season sets how many Tabs precede the last Enter. TeLoad(1, ...) gives Enter, Enter, Tab,
  // Enter and then the row's own keys, so the button must really be offered: where a damaged
  // league drops out of the choice, rows use season 0.
  std::vector<std::string> s = {"key Enter", "key Enter"};
  for (int i = 0; i < season; ++i) s.push_back("key Tab");
  s.push_back("key Enter");
  s.insert(s.end(), then.begin(), then.end());
  return s;
}
const std::vector<std::string> kTeQuit = {"key Esc", "key Enter"};
// The left side is taken by value, so chains that include kTeQuit or kSkStart leave those
// constants unchanged. A bare braced list cannot be an operand of +, which is why rows spell out
// std::vector<std::string>{...}.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Unlike +, this form accepts a bare braced list on its right, which the script of the random test
// relies on.
void operator+=(std::vector<std::string>& a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
}

TEST(DamagedFiles, TeamEditor) {
  const std::string scope = "title=\"Internal Scope (main)\"";
  const std::string cut = "lines=\"Can't read 'ATL94_A' from 'LEAGUE_A.BLR'\"";
  // A league whose sections are not back to back offers no team to load.
  const std::string refused = "lines=\"Can't find 'ATL94_A' in 'LEAGUE_A.BLR'\"";
  // Messages of several lines stand in the trace as one line with a backslash and an n between
  // them, hence the doubled backslashes in the expected texts. Rows that end fatally close their
  // boxes with Enter; rows that survive the damage end with kTeQuit.
  std::vector<Row> rows = {
      {"sound",
       [](auto&) {},
       TeLoad(1, {"key F12", "key Enter"}) + kTeQuit,
       {"buttons=\"ATL94|ATL94_A|Cancel\"", scope, "exec program=\"ZYRGM.EXE\""}},
      {"league-cut-in-a-block",
       [](auto& d) {
         // The cut lies 100 bytes into the first team block, so everything before the blocks is
         // whole and ATL94_A is still offered; only reading the block fails. The cut at 600 bytes
         // in the next row takes the league out of the choice altogether.
         Truncate(d + "/LEAGUE_A.BLR",
                  damage::ReadLeague(d + "/LEAGUE_A.BLR").header.offset[3] + 100);
       },
       TeLoad(1, {"key Enter", "key Enter"}),
       {cut, Fatal("No team loaded.")}},
      {"league-cut-in-the-front",
       [](auto& d) { Truncate(d + "/LEAGUE_A.BLR", 600); },
       TeLoad(0, {"key F12", "key Enter"}) + kTeQuit,
       {"buttons=\"ATL94|Cancel\"", scope}},
      {"teamcnt-200",
       [](auto& d) { EditLeague(d, [](League& l) { l.data.teamcnt = 200; }); },
       TeLoad(0, {"key F12", "key Enter"}) + kTeQuit,
       {"buttons=\"ATL94|Cancel\"", scope}},
      {"block-offset-past-the-end",
       [](auto& d) { EditLeague(d, [](League& l) { l.header.offset[3] = 0x7FFFFF00; }); },
       TeLoad(1, {"key Enter", "key Enter"}),
       {refused, Fatal("No team loaded.")}},
      {"block-offset-negative",
       [](auto& d) { EditLeague(d, [](League& l) { l.header.offset[3] = -9263; }); },
       TeLoad(1, {"key Enter", "key Enter"}),
       {refused, Fatal("No team loaded.")}},
      {"sections-not-back-to-back",  // the blocks said to start at the standings
       [](auto& d) { EditLeague(d, [](League& l) { l.header.offset[3] = l.header.offset[1]; }); },
       TeLoad(1, {"key Enter", "key Enter"}),
       {refused, Fatal("No team loaded.")}},
      {"keys-and-names-unterminated",
       [](auto& d) {
         EditLeague(d, [](League& l) {
           // Eight letters fill the key with no room for a zero, and the literal's own terminator
           // is not copied. The team block below gets the same eight, so slot and block still name
           // the same team.
           std::memcpy(l.data.teamdata[0].fname, "ATL94XYZ", 8);
           std::memset(l.data.teamdata[0].tname, 'T', 16);
         });
         EditLeagueTeam(d, [](BB_TFB& t) {
           std::memset(t.city, 'C', sizeof t.city);
           std::memset(t.tname, 'N', sizeof t.tname);
           std::memcpy(t.fname, "ATL94XYZ", 8);
           for (auto& b : t.bd) std::memset(b.name, 'B', sizeof b.name);
           for (auto& p : t.pd) std::memset(p.name, 'P', sizeof p.name);
         });
       },
       TeLoad(1, {"key F12", "key Enter", "key Tab", "key F12", "key Enter"}) + kTeQuit,
       {"buttons=\"ATL94|ATL94_A|Cancel\"", "actualbatters=24", "actualpitchers=15"}},
      {"position-200-team-minus-5",
       [](auto& d) {
         EditMajorTeam(d, [](BB_TFB& t) {
           t.bd[0].team = -5;
           // As a signed char, 200 is stored as -56, so the three batters cover a negative
           // position and two positive ones.
           t.bd[0].position = static_cast<signed char>(200);
           t.bd[1].position = 100;
           t.bd[2].position = 13;
           t.pd[0].team = 120;
         });
       },
       TeLoad(0, {"key Down", "key Down", "key Tab", "key F12", "key Enter"}) + kTeQuit,
       {scope}},
      {"rotation-pitchers-0-and-40",
       [](auto& d) {
         EditMajorTeam(d, [](BB_TFB& t) {
           t.rot[0][0] = 0;
           // The team has 15 pitchers, so 40 names none of them; -32768 is the lowest value a
           // 16-bit field can hold.
           t.rot[1][0] = 40;
           t.rot[2][0] = -32768;
         });
       },
       TeLoad(0, {"key F7", "key Down", "key Down", "key F12", "key Enter", "key Esc"}) + kTeQuit,
       {"title=\"Internal Scope (mod_rot)\""}},
      {"index-entry-past-the-data",
       [](auto& d) {
         auto b = scenario::read_bytes(d + "/ZYR_94.MAP");
         // The little-endian bytes make 0x7FFFFFF0, 16 short of 2 GiB, so adding a record's length
         // to it overflows a signed 32-bit sum.
         b[40] = 0xF0, b[41] = 0xFF, b[42] = 0xFF, b[43] = 0x7F;  // ATL94 at 2 GB
         b[30] = 0x30, b[31] = 0x75;                              // 30000 entries
         scenario::write_bytes(d + "/ZYR_94.MAP", b);
       },
       TeLoad(0, {"key Enter", "key Enter"}),
       {"lines=\"Can't read 'ATL94' from 'ZYR_94.BTR'\"", Fatal("No team loaded.")}},
      {"index-entry-pointing-at-another-record",  // ATL94's entry names BAL94's offset
       [](auto& d) {
         auto b = scenario::read_bytes(d + "/ZYR_94.MAP");
         // An index entry takes 12 bytes from byte 32 on: an eight-byte key, then a four-byte
         // offset. The first offset is thus at 40 and the second at 32 + 12 + 8 = 52. The copied
         // offset points at a sound record, so only comparing the record's key with the entry's
         // can reveal the damage.
         std::copy(b.begin() + 52, b.begin() + 56, b.begin() + 40);
         scenario::write_bytes(d + "/ZYR_94.MAP", b);
       },
       TeLoad(0, {"key Enter", "key Enter"}),
       {"lines=\"The index entry of 'ATL94' does not point at its record\\nin 'ZYR_94.BTR'. The "
        "team was not loaded.\"",
        Fatal("No team loaded.")}},
      {"lineup-naming-batter-99",
       [](auto& d) {
         EditMajorTeam(d, [](BB_TFB& t) {
           // Only the first of the six lineups is replaced. The nine pairs mix numbers no batter
           // has, such as 99, -7 and -32768, with usable ones, so the editor meets both in one
           // list.
           const int16_t entries[9][2] = {{99, 1}, {-7, 2}, {24, 200}, {0, -1},    {1, 5},
                                          {2, 6},  {3, 7},  {4, 8},    {-32768, 9}};
           std::memcpy(t.lineup[0], entries, sizeof entries);
         });
       },
       TeLoad(0, {"key A-E", "key Down", "key Down", "key Down", "key Down", "key Enter",
                  "key Enter", "key Esc"}) +
           kTeQuit + std::vector<std::string>{"key Tab", "key Enter"},
       {"title=\"Edit Lineup\"", "exec program=\"ZYRGM.EXE\""}},
      {"legend-short-and-odd",  // kept: a line over 254 characters reads as two
       [](auto& d) {
         // The length 9 is given because the text holds a zero byte after "AB", where a plain
         // literal would end. It counts the eight characters written and the literal's own
         // terminator, so a second zero byte follows the newline. The last line, 90 commas, has no
         // newline at all.
         std::string text = std::string(300, 'L') + "\n" + std::string("AB\0CD,x\n", 9) +
                            ",,,,\r\n" + std::string(90, ',');
         scenario::write_file(d + "/LEGEND.SYS", text);
       },
       TeLoad(0, {"key F6"}) + std::vector<std::string>(50, "key Enter") +
           std::vector<std::string>{"key Esc"} + kTeQuit,
       {"lines=\"Unexpected EOF\"",
        "listbox title=\"Batter Data Legend\" items=\"5\" answer=\"-1\"",
        "exec program=\"ZYRGM.EXE\""}},
      {"report-of-a-damaged-record",
       [](auto& d) {
         EditMajorTeam(d, [](BB_TFB& t) {
           std::memset(t.city, 'C', sizeof t.city);
           for (auto& b : t.bd) {
             std::memset(b.name, 'B', sizeof b.name);
             b.position = static_cast<signed char>(200);
             b.team = -5;
           }
           // Cities, batters and pitchers each get a letter of their own, so a run of B in the
           // report can come only from a batter's name.
           for (auto& p : t.pd) std::memset(p.name, 'P', sizeof p.name);
           // The arrays lie unaligned in the packed record: filled through bytes.
           int16_t lineup[6][9][2], rot[15][3];
           for (auto& l : lineup)
             for (auto& e : l) e[0] = 99, e[1] = -3;
           std::memcpy(t.lineup, lineup, sizeof lineup);
           // The rotation is copied out first because only the first number of each triple changes
           // and the other two must go back as they were. The lineups need no such copy, as both
           // numbers of every pair are set.
           std::memcpy(rot, t.rot, sizeof rot);
           for (auto& r : rot) r[0] = 40;
           std::memcpy(t.rot, rot, sizeof rot);
         });
       },
       TeLoad(0, {"key F3", "key Tab", "key Enter", "key Enter"}) + kTeQuit,
       {"title=\"MESSAGE\" lines=\"'ATL94.TXT'\\nhas been created.\"", "exec program"},
       {"ATL94.TXT"},
       [](const std::string& d) {
         std::string text = scenario::read_file(d + "/ATL94.TXT");
         // A run of 20 but not of 21 shows that an unterminated name is printed up to its full
         // width and no further into the bytes that follow it.
         EXPECT_NE(text.find(std::string(20, 'B')), std::string::npos) << text;
         EXPECT_EQ(text.find(std::string(21, 'B')), std::string::npos) << text;
       }},
      {"report-key-naming-a-path",
       [](auto& d) {
         EditMajorTeam(d, [](BB_TFB& t) { formats::set_field(t.fname, "ATL/../"); });
         // The index names it so too: a record must carry its entry's key.
         auto map = scenario::read_bytes(d + "/ZYR_94.MAP");
         // Seven characters and the literal's terminator fill the eight-byte key of the first
         // index entry. Without this the team would be refused for its mismatched key and the
         // report never reached.
         std::memcpy(map.data() + 32, "ATL/../", 8);
         scenario::write_bytes(d + "/ZYR_94.MAP", map);
       },
       TeLoad(0, {"key F3", "key Tab", "key Enter", "key Enter"}) + kTeQuit,
       {"lines=\"Can't create report file:\\nthe team key is not a plain file name.\""}},
      {"index-empty",
       [](auto& d) { scenario::write_file(d + "/ZYR_94.MAP", ""); },
       {"key Enter", "key Enter", "key Enter", "key Esc", "key Enter"},
       {"lines=\"No years for that team.\"", Fatal("No team loaded."),
        "exec program=\"ZYRTE.EXE\""}},
      {"index-count-negative",
       [](auto& d) {
         auto b = scenario::read_bytes(d + "/ZYR_94.MAP");
         // Bytes 30 and 31 hold the number of entries; 0xFFFF is -1 when read as a signed 16-bit
         // value.
         b[30] = 0xFF, b[31] = 0xFF;
         scenario::write_bytes(d + "/ZYR_94.MAP", b);
       },
       {"key Enter", "key Enter", "key Enter", "key Esc", "key Enter"},
       {"lines=\"No years for that team.\"", Fatal("No team loaded.")}},
      {"data-file-empty",
       [](auto& d) { scenario::write_file(d + "/ZYR_94.BTR", ""); },
       TeLoad(0, {"key Enter", "key Enter"}),
       {"lines=\"Can't read 'ATL94' from 'ZYR_94.BTR'\"", Fatal("No team loaded.")}},
      {"league-is-a-directory",
       [](auto& d) {
         // The file has to go first, since a directory cannot be created over it.
         fs::remove(d + "/LEAGUE_A.BLR");
         fs::create_directory(d + "/LEAGUE_A.BLR");
       },
       TeLoad(0, {"key F12", "key Enter"}) + kTeQuit,
       {"buttons=\"ATL94|Cancel\"", scope}},
      {"font-is-junk",
       [](auto& d) {
         damage::ReplaceEntry(d + "/RESOURCE.M01", "EFONT.SYS", {'S', 'T', 'A', 'R', 'T', 'F'});
       },
       {"key Enter"},
       {Fatal("txLibFont (3) ")}},
      {"picture-library-cut",
       [](auto& d) { Truncate(d + "/RESOURCE.M01", 30000); },
       {"key Enter"},
       {Fatal("txLibFont (1) ")}},
      {"font-bytes-smudged",  // eight bytes inside the bitmap of a character of the alert font
       [](auto& d) { Smudge(d + "/RESOURCE.M01", "AFONT.SYS", 6081, 8); },
       {"key Enter"},
       {Fatal("txLibFont (2) -2")}},
      {"photo-bytes-smudged",  // 64 bytes inside the picture data of ATL94's first photo
       [](auto& d) { Smudge(d + "/RESOURCE.M04", FirstPhoto(d), 100, 64); },
       TeLoad(0, {"key Enter"}),
       {Fatal("Can't access PP")}},
      {"photo-library-cut-in-half",
       [](auto& d) {
         // Half a library is survived and the team still loads, while the junk file of the next
         // row stops the program at its start.
         Truncate(d + "/RESOURCE.M04", scenario::read_bytes(d + "/RESOURCE.M04").size() / 2);
       },
       TeLoad(0, {"key F12", "key Enter"}) + kTeQuit,
       {"buttons=\"ATL94|ATL94_A|Cancel\"", scope, "exec program=\"ZYRGM.EXE\""}},
      {"photo-library-junk",
       [](auto& d) { scenario::write_file(d + "/RESOURCE.M04", std::string(5000, 'x')); },
       {"key Enter"},
       {Fatal("No 'RESOURCE.M04'")}},
      {"field-map-wild",
       [](auto& d) {
         std::string text;
         const char* v[] = {"-32768", "99999999999", "32767", "-5", "700", "abc", "", "12x"};
         // The 220 lines go through the eight texts 27 times and then take the first four again.
         // They cover a number too big for 32 bits, plain letters, an empty line and digits with a
         // letter behind them.
         for (int i = 0; i < 220; ++i) text += std::string(v[i % 8]) + "\r\n";
         scenario::write_file(d + "/TEFIELDS.MAP", text);
       },
       TeLoad(0, {"click 300 300", "key Tab", "key Enter", "key Esc"}) + kTeQuit,
       {"buttons=\"ATL94|ATL94_A|Cancel\"", "exec program=\"ZYRGM.EXE\""}},
      {"caps-off-the-sheet",
       [](auto& d) {
         auto b = scenario::read_bytes(d + "/ZYRHATS.RSC");
         // Each record has 12 bytes and the first starts at byte 33, so the last one ends at 33 +
         // 48 * 12 = 609 and the file must be at least that long. The y values run from -32768 for
         // k 0 to -32721 for k 47.
         for (int k = 0; k < 48; ++k) {
           uint8_t* rec = b.data() + 33 + 12 * k;
           rec[4] = 0x00, rec[5] = 0x7D;                     // x 32000
           rec[6] = static_cast<uint8_t>(k), rec[7] = 0x80;  // y below -32000
         }
         scenario::write_bytes(d + "/ZYRHATS.RSC", b);
       },
       TeLoad(0, {"key F12", "key Enter"}) + kTeQuit,
       {scope}},
      {"menu-resource-empty",
       [](auto& d) { scenario::write_file(d + "/ZYRTE.DDM", ""); },
       {"key Enter"},
       {Fatal("Invalid DDM Resource.")}},
      {"photo-unreadable",  // kept: a photo that is there but cannot be read is fatal
       [](auto& d) {
         // A correct GIF signature followed by two bytes only, so the file breaks off inside the
         // screen description that comes next.
         damage::ReplaceEntry(d + "/RESOURCE.M04", FirstPhoto(d),
                              {'G', 'I', 'F', '8', '9', 'a', 1, 0});
       },
       TeLoad(0, {"key Enter"}),
       {Fatal("Can't access PP")}},
      {"page-picture-lies",
       [](auto& d) { LieInLibrary(d, "TEBAT.PCX"); },
       {"key Enter"},
       {Fatal("Can't load TEBAT.PCX")}},
      {"cap-sheet-lies",
       [](auto& d) { LieInLibrary(d, "HATS.PCX"); },
       {"key Enter", "key Enter"},
       {Fatal("Can't access HATS.PCX")}},
  };
  RunRows("ZYRTE_BIN", rows);
}

// Stats keeper: league A, then its commands from the keyboard.
const std::vector<std::string> kSkStart = {"key Enter"};
const std::vector<std::string> kSkQuit = {"key Esc", "key Enter"};
// Extract the first slot (ATL94); `answers` close the boxes that follow.
std::vector<std::string> SkExtract(int answers) {
  // The count must match the boxes the run really shows: 2 after an extract that works, 1 after a
  // refusal. A wrong count shifts every later key by one question.
  std::vector<std::string> s = {"key A-O", "key Enter", "key Enter"};
  s.insert(s.end(), answers, "key Enter");
  return s;
}
// Overwrite the first slot from the first .RLD file.
std::vector<std::string> SkOverwrite(int answers) {
  std::vector<std::string> s = {"key A-O", "key Down", "key Enter", "key Enter", "key Enter"};
  s.insert(s.end(), answers, "key Enter");
  return s;
}
// Back up, answering the question and the message. The two keys after it
// are lost at present (the program then asks for the next ones), so the
// quit that follows is given twice; a program that keeps them quits at once.
const std::vector<std::string> kSkBackUp = {"key A-F",   "key Down", "key Enter", "key Enter",
                                            "key Enter", "key Esc",  "key Enter"};

TEST(DamagedFiles, StatsKeeper) {
  const std::string invalid = Fatal("Invalid league resource file (LEAGUE_A.BLR)");
  // Carries no Fatal prefix because these are refusals: the program shows them and goes on, which
  // lets one row try extract, overwrite and back-up in turn.
  const std::string shorter = "'LEAGUE_A.BLR' is shorter than its header says.";
  const auto cut_in_block = [](const std::string& d) {
    // The extract must be made before the cut, since it copies the whole team block that the next
    // line takes away.
    WriteExtract(d, "ATL94.RLD");
    Truncate(d + "/LEAGUE_A.BLR", damage::ReadLeague(d + "/LEAGUE_A.BLR").header.offset[3] + 100);
  };
  std::vector<Row> rows = {
      {"sound",
       [](auto&) {},
       kSkStart + SkExtract(2) + kSkQuit,
       {"title=\"Team Extract Completed.\"", "exec program=\"ZYRGM.EXE\""},
       {"ATL94.RLD"}},
      {"league-cut-in-a-block",
       cut_in_block,
       kSkStart + SkExtract(1) + SkOverwrite(2) + kSkBackUp + kSkQuit,
       {shorter + "\\nNo file was written.", shorter + "\\nNothing was written.",
        shorter + "\\nNo back-up was made.", "exec program=\"ZYRGM.EXE\""}},
      {"league-cut-in-the-front",
       [](auto& d) { Truncate(d + "/LEAGUE_A.BLR", 600); },
       kSkStart + std::vector<std::string>{"key Enter"},
       {invalid}},
      {"teamcnt-200",
       [](auto& d) { EditLeague(d, [](League& l) { l.data.teamcnt = 200; }); },
       kSkStart + std::vector<std::string>{"key Enter"},
       {invalid}},
      {"offsets-past-the-end",
       [](auto& d) {
         WriteExtract(d, "ATL94.RLD");
         // 0x7FFFFF00 is 256 below 2 GiB, so adding the length of a team block overflows a signed
         // 32-bit sum; a bounds check has to be written without that addition.
         EditLeague(d, [](League& l) { l.header.offset[1] = l.header.offset[3] = 0x7FFFFF00; });
       },
       kSkStart + SkExtract(1) + SkOverwrite(2) + kSkBackUp + kSkQuit,
       {"No file was written.", "Nothing was written.", "No back-up was made."}},
      {"sections-not-back-to-back",
       [](auto& d) { EditLeague(d, [](League& l) { l.header.offset[2] += 42; }); },
       kSkStart + kSkBackUp + kSkQuit,
       {"'LEAGUE_A.BLR' does not hold its sections back to back.\\nNo back-up was made."}},
      {"keys-and-names-unterminated",
       [](auto& d) {
         EditLeague(d, [](League& l) {
           std::memcpy(l.data.teamdata[0].fname, "ATL94XYZ", 8);
           std::memset(l.data.teamdata[0].tname, 'T', 16);
           // The key is changed in the raw standings too, in the second record, which is ATL94's,
           // so that both places still agree on the longer key.
           std::memcpy(l.bytes.data() + l.header.offset[1] + 42, "ATL94XYZ", 8);
         });
       },
       kSkStart + SkExtract(2) + kSkQuit,
       {"listbox title=\"Choose a Team to Extract Data\" items=\"2\" answer=\"0\"",
        "The filename for the Team extracted is 'ATL94XYZ.RLD'", "Team Extract Completed."},
       {"ATL94XYZ.RLD"}},
      {"key-naming-a-path",
       [](auto& d) {
         // Six characters, the written zero and the literal's own terminator make exactly the
         // eight bytes copied.
         EditLeague(d, [](League& l) { std::memcpy(l.data.teamdata[0].fname, "../A94\0", 8); });
       },
       kSkStart + SkExtract(1) + kSkQuit,
       {"The team key '../A94' cannot name an .RLD file."}},
      {"key-of-control-and-high-bytes",
       [](auto& d) {
         EditLeague(d, [](League& l) {
           // The literal is split because a hex escape takes in every hex digit that follows, and
           // "\x1b94" would be read as a single character. Seven bytes and the terminator fill the
           // key.
           std::memcpy(l.data.teamdata[0].fname,
                       "A\a\xff\x80\x1b"
                       "94",
                       8);
         });
       },
       kSkStart + SkExtract(1) + kSkQuit,
       {"cannot name an .RLD file.\\nNo file was written."}},
      {"extract-file-empty",
       [](auto& d) { scenario::write_file(d + "/ATL94.RLD", ""); },
       kSkStart + SkOverwrite(1) + kSkQuit,
       {"'ATL94.RLD' is not a complete team extract file"}},
      {"extract-file-short",
       [](auto& d) {
         WriteExtract(d, "ATL94.RLD");
         Truncate(d + "/ATL94.RLD", 9304);
       },
       kSkStart + SkOverwrite(1) + kSkQuit,
       {"'ATL94.RLD' is not a complete team extract file"}},
      {"league-is-a-directory",
       [](auto& d) {
         // The stats keeper opens the league for reading and writing, which a directory refuses,
         // so it ends fatally where the team editor merely leaves the league out of its choice.
         fs::remove(d + "/LEAGUE_A.BLR");
         fs::create_directory(d + "/LEAGUE_A.BLR");
       },
       kSkStart + std::vector<std::string>{"key Enter"},
       {Fatal("Can't open 'LEAGUE_A.BLR:r+b:6'")}},
      {"picture-library-cut",
       [](auto& d) { Truncate(d + "/RESOURCE.M01", 30000); },
       {"key Enter"},
       {Fatal("txLibFont (")}},
      {"extract-file-is-a-directory",
       [](auto& d) { fs::create_directory(d + "/ATL94.RLD"); },
       kSkStart + SkOverwrite(0) + kSkQuit,
       {"listbox title=\"Choose a Team SLOT to Overwrite Data\"", "exec program"}},
      {"menu-resource-empty",
       [](auto& d) { scenario::write_file(d + "/ZYRSK.DDM", ""); },
       kSkStart + std::vector<std::string>{"key Enter"},
       {Fatal("Invalid DDM Resource.")}},
      {"background-picture-lies",
       [](auto& d) { LieInLibrary(d, "LSK2.PCX"); },
       {"key Enter"},
       {Fatal("Can't load LSK2.PCX")}},
  };
  RunRows("ZYRSK_BIN", rows);
}

// Records of random bytes (the key kept, and every name begun with letters
// so that both pages are full) met by every view: both pages row by row,
// the four editors, the report, the legend.
TEST(DamagedFiles, RandomRecordsMeetEveryView) {
  std::vector<std::string> script = TeLoad(0, {});
  // More steps than there are rows, 26 for 24 batters and 16 below for 15 pitchers, so the cursor
  // also pushes against the end of each page.
  script.insert(script.end(), 26, "key Down");
  script.push_back("key Tab");
  script.insert(script.end(), 16, "key Down");
  for (const char* editor : {"key F7", "key F8", "key F9"}) script += {editor, "key Esc"};
  script += {"key A-E",  "key Down",  "key Down",  "key Down",
             "key Down", "key Enter", "key Enter", "key Esc"};
  script +=
      {"key F3", "key Tab", "key Enter", "key Enter", "key F6", "key Esc", "key F12", "key Enter"};
  script += {"key Esc", "key Enter", "key Tab", "key Enter"};  // the leaving question if asked
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::string dir = damage::GameDir("random-" + std::to_string(seed));
    auto bytes = scenario::read_bytes(dir + "/ZYR_94.BTR");
    // The standard fixes the sequence mt19937 gives for a seed, so a failing seed brings back the
    // same bytes on another run.
    std::mt19937 rng(seed);
    // Starts at the batters and stops at the end of the first record. What lies before them, the
    // key included, is kept, because a record whose key differs from its index entry is not loaded
    // at all.
    for (size_t i = offsetof(BB_TFB, bd); i < sizeof(BB_TFB); ++i)
      bytes[i] = static_cast<uint8_t>(rng());
    // Only three letters are set, so the rest of each name stays random and may hold control bytes
    // or lack a terminator.
    for (int k = 0; k < 24; ++k)
      std::memcpy(&bytes[offsetof(BB_TFB, bd) + k * sizeof(BATTERDATA)], "Abe", 3);
    for (int k = 0; k < 15; ++k)
      std::memcpy(&bytes[offsetof(BB_TFB, pd) + k * sizeof(PITCHERDATA)], "Pip", 3);
    scenario::write_bytes(dir + "/ZYR_94.BTR", bytes);
    damage::Snapshot before = damage::Take(dir);
    auto r = scenario::run(scenario::env("ZYRTE_BIN"), dir, {}, Script(script));
    EXPECT_EQ(r.status, 0) << r.trace;
    EXPECT_TRUE(scenario::has_line(r,
                                   "title=\"Internal Scope (main)\" lines=\"totalpitchers=15  "
                                   "actualpitchers=15\\ntotalbatters=25  actualbatters=24"))
        << r.trace;
    EXPECT_TRUE(scenario::has_line(r, "exec program=\"ZYRGM.EXE\""));
    // ATL94.TXT is the report the F3 step of the script writes; any other new or changed file in
    // the directory is a failure.
    EXPECT_EQ(damage::Compare(before, damage::Take(dir), {"ATL94.TXT"}), "");
  }
}

}  // namespace
