// The game data tool, run as the scenario tests run it: what it writes must
// be complete, readable by standard tools and by our own readers, laid out
// as the programs expect, and the same bytes every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "formats/ddm_format.h"
#include "formats/field.h"
#include "formats/league_file.h"
#include "formats/menu_codes.h"
#include "formats/tables.h"
#include "formats/team_database.h"
#include "platform/library.h"
#include "platform/pcx.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "tests/support/scenario.h"
#include "tests/zyrdata/bdf_reference.h"

namespace fs = std::filesystem;

namespace {

// Generates one game directory for the whole ZyrData suite and checks its files against each other
// and against the layout the programs read. The helpers fetch lines, library entries, pictures and
// maps from that directory through g_dir, and the tests compare what they return. The tests leave
// the directory as generated, because one of them compares it file by file with a second run of
// the same seed. The font tests also run two readers over damaged copies held in memory. The
// command line tests stand outside the fixture, so they look up the tool themselves and work in
// directories of their own.
std::string g_dir;

// The build names the tool; an environment that names it wins.
void find_tool() {
  // The last argument 0 tells setenv to leave a value that is already set, which is how the
  // environment wins over the build's default.
  setenv("ZYRDATA_BIN", ZYRDATA_BIN_DEFAULT, 0);
}

// The directory is made once per suite, not once per test, so a test that wrote into it would
// change what later tests see. Scratch output goes beside it, as the picture test does.
class ZyrData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    find_tool();
    g_dir = scenario::make_game_dir("zyrdata", 1);
  }
  static std::string path(const std::string& name) { return g_dir + "/" + name; }
};

// Output of a shell command (its standard output), and its status.
std::string shell(const std::string& cmd, int* status = nullptr) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // This is the wait status, with the exit code packed inside it. Comparing it with zero works
  // directly; a caller that needs the code itself unpacks it with WEXITSTATUS.
  const int rc = pclose(p);
  if (status) *status = rc;
  return out;
}

// Blank lines are kept, since the callers count lines and work by position. "a\r\nb" gives "a" and
// "b", and a closing newline adds no empty line at the end.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A library that does not open gives an empty vector and records no failure here. The callers
// notice through a decoding status or a size check, so a new caller needs such a check too.
std::vector<uint8_t> library_entry(const std::string& lib_name, const std::string& entry) {
  library::Library lib;
  std::vector<uint8_t> out;
  if (library::open(g_dir + "/" + lib_name, lib) != 0) return out;
  library::read(lib, entry, out);
  library::close(lib);
  return out;
}

// Uses EXPECT because GoogleTest's ASSERT macros return without a value and so cannot stand in a
// function that returns one. A failed decode is recorded and the image is returned all the same.
pcx::Image picture(const std::string& name) {
  pcx::Image img;
  const std::vector<uint8_t> bytes = library_entry("RESOURCE.M01", name);
  EXPECT_EQ(pcx::decode(bytes.data(), bytes.size(), img), 0) << name;
  return img;
}

// Spelling and letter case matter here: these names are compared with tar's listing as they stand,
// and they are also the names the entries are looked up by.
const char* const kPictures[] = {"TEBAT.PCX", "TEPIT.PCX", "HATS.PCX", "ZYRICON.PCX", "LSK2.PCX"};
const char* const kFonts[] = {"mfont.sys",  "afont.sys", "EFONT.SYS",
                              "PIOFNT.SYS", "PFONT.SYS", "BARFNT.SYS"};

// The ASSERT on each name has to come before the size, because fs::file_size throws for a file
// that is not there. Leagues C and D must be absent, so the test also fails when the tool writes
// more leagues than A and B.
TEST_F(ZyrData, WritesEveryFileOfTheGameDirectory) {
  for (const char* name :
       {"RESOURCE.M01", "RESOURCE.M04", "ZYRHATS.RSC", "TEFIELDS.MAP", "TEREMAP.MAP", "LEGEND.SYS",
        "PRINT.SYS", "ZYRTE.DDM", "ZYRSK.DDM", "ZYR_94.MAP", "ZYR_94.BTR", "ZYR_94FS.MAP",
        "ZYR_94FS.BTR", "LEAGUE_A.BLR", "LEAGUE_B.BLR"}) {
    ASSERT_TRUE(fs::is_regular_file(path(name))) << name;
    EXPECT_GT(fs::file_size(path(name)), 0u) << name;
  }
  EXPECT_FALSE(fs::exists(path("LEAGUE_C.BLR")));
  EXPECT_FALSE(fs::exists(path("LEAGUE_D.BLR")));
  ASSERT_TRUE(fs::is_directory(path("PHOTOS")));
  EXPECT_FALSE(fs::is_empty(path("PHOTOS")));
}

TEST_F(ZyrData, LibrariesAreTarArchivesThatTarLists) {
  int status = 0;
  std::vector<std::string> m01 =
      split_lines(shell("tar tf '" + path("RESOURCE.M01") + "'", &status));
  ASSERT_EQ(status, 0);
  std::vector<std::string> expected(std::begin(kPictures), std::end(kPictures));
  expected.insert(expected.end(), std::begin(kFonts), std::end(kFonts));
  // Both lists are sorted first, so the order inside the archive is free, but a missing, extra or
  // doubled entry still fails the comparison.
  std::sort(m01.begin(), m01.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(m01, expected);

  const std::vector<std::string> m04 =
      split_lines(shell("tar tf '" + path("RESOURCE.M04") + "'", &status));
  ASSERT_EQ(status, 0);
  ASSERT_FALSE(m04.empty());
  for (const std::string& e : m04) {
    // The length check does what sscanf cannot: %6d would also accept fewer digits. Two letters,
    // six digits, a dot and three letters make the 12 characters of a name such as PP000123.GIF.
    int n = -1;
    char tail[8] = {};
    EXPECT_TRUE(e.size() == 12 && std::sscanf(e.c_str(), "PP%6d.%3s", &n, tail) == 2 &&
                std::string(tail) == "GIF")
        << e;
  }
  // ImageMagick reads the photos as 56 x 62 pictures.
  const std::string first = m04.front();
  // tar's O option sends the entry to standard output and the final "-" makes identify read it
  // from there, so nothing is unpacked to disk. The format has no newline, hence the exact
  // comparison below.
  const std::string out = shell("cd '" + g_dir + "' && tar xOf RESOURCE.M04 " + first +
                                " | identify -format '%m %w %h' -");
  EXPECT_EQ(out, "GIF 56 62");
}

TEST_F(ZyrData, PicturesAre16ColourPcxOfTheirSizes) {
  // A sibling of the game directory, not a folder inside it:
  // SameSeedSameBytesOtherSeedOtherPlayers walks g_dir recursively and would count the unpacked
  // pictures as generated files.
  const std::string tmp = g_dir + ".pictures";
  fs::create_directories(tmp);
  ASSERT_EQ(std::system(("tar xf '" + path("RESOURCE.M01") + "' -C '" + tmp + "'").c_str()), 0);
  const std::map<std::string, std::string> sizes = {{"TEBAT.PCX", "638x454"},
                                                    {"TEPIT.PCX", "639x454"},
                                                    {"HATS.PCX", "640x480"},
                                                    {"ZYRICON.PCX", "25x18"},
                                                    {"LSK2.PCX", "640x480"}};
  for (const auto& [name, size] : sizes) {
    const std::string out = shell("identify '" + tmp + "/" + name + "'");
    // The blanks around the size belong to the match: without them "25x18" would also be found
    // inside "125x18" or "25x180".
    EXPECT_NE(out.find(" PCX " + size + " "), std::string::npos) << out;
    EXPECT_NE(out.find(" 16c "), std::string::npos) << out;
  }
  // The cap sheet's palette becomes the display palette: the standard one.
  const pcx::Image hats = picture("HATS.PCX");
  // 48 bytes are 16 colours of three bytes each.
  EXPECT_EQ(0, std::memcmp(hats.palette, screen::standard_palette(), 48));
}

}  // namespace

namespace text {
// These declarations have to be in namespace text itself, which is why the unnamed namespace is
// closed above and opened again below. Inside it they would name different objects, and the link
// would fail.
extern const char kBuiltinBdf[];
extern const size_t kBuiltinBdfSize;
}  // namespace text

namespace {

// The fonts' glyphs the same, code by code, with their cells made.
::testing::AssertionResult same_glyphs(const text::Font& got, const text::Font& want) {
  // Glyphs are fetched through text::glyph instead of from the glyphs array, so that cells still
  // pending are made before they are compared. Calling this on a font read with its cells left for
  // later therefore ends that state.
  if (got.height != want.height || got.bold_extra != want.bold_extra)
    return ::testing::AssertionFailure() << "cell height or bold width differs";
  for (int c = 0; c < 256; ++c) {
    const text::Glyph& g = text::glyph(got, static_cast<unsigned char>(c));
    const text::Glyph& w = text::glyph(want, static_cast<unsigned char>(c));
    if (g.width != w.width || g.on != w.on || g.rows != w.rows)
      return ::testing::AssertionFailure() << "glyph " << c << " differs";
  }
  return ::testing::AssertionSuccess();
}

// Both readers on the same bytes: the same verdict and, when taken, the same
// font, code by code.
::testing::AssertionResult reads_as_reference(const std::vector<uint8_t>& bdf) {
  auto fast = std::make_unique<text::Font>(), slow = std::make_unique<text::Font>();
  const int a = text::parse_bdf(bdf.data(), bdf.size(), *fast);
  const int b = bdf_reference::parse(bdf.data(), bdf.size(), *slow);
  // The status numbers themselves must agree, not merely success with success, so the faster
  // reader has to return the reference's own value for a refusal.
  if (a != b) return ::testing::AssertionFailure() << "status " << a << ", reference " << b;
  // Read again with the cells made when asked for, as the programs read fonts.
  auto later = std::make_unique<text::Font>();
  // The bytes are passed in a temporary shared_ptr, so nothing in this function keeps them alive
  // after the call. The cells compared further down have to come from what the font itself holds
  // on to.
  const int d =
      text::parse_bdf(std::make_shared<const library::Bytes>(bdf.begin(), bdf.end()), *later);
  if (d != b)
    return ::testing::AssertionFailure() << "status " << d << " cells later, reference " << b;
  if (fast->height != slow->height || fast->bold_extra != slow->bold_extra ||
      later->height != slow->height || later->bold_extra != slow->bold_extra)
    return ::testing::AssertionFailure() << "cell height or bold width differs";
  // There is no early return when both readers refuse. The fonts are then still as they were
  // constructed, and a reader that had stored part of its glyphs before giving up would differ
  // here.
  for (int c = 0; c < 256; ++c) {
    const text::Glyph &f = fast->glyphs[c], &s = slow->glyphs[c];
    if (f.width != s.width || f.on != s.on || f.rows != s.rows)
      return ::testing::AssertionFailure() << "glyph " << c << " differs";
    if (later->glyphs[c].width != s.width)
      return ::testing::AssertionFailure() << "glyph " << c << " differs in width, cells later";
    // A pending glyph must have no cells yet, and a glyph that is not pending must have no width.
    // Together this means that each glyph with a width is still waiting, so the reading really did
    // put the work off.
    if (later->glyphs[c].pending >= 0 ? !later->glyphs[c].on.empty() : s.width > 0)
      return ::testing::AssertionFailure() << "glyph " << c << " has its cells made early";
  }
  // Cells made in an order of their own, each glyph once or twice.
  for (int c : {65, 0, 255, 65, 32, 200})
    if (const text::Glyph& g = text::glyph(*later, static_cast<unsigned char>(c));
        g.on != slow->glyphs[c].on || g.rows != slow->glyphs[c].rows)
      return ::testing::AssertionFailure() << "glyph " << c << " differs, cells later";
  // The lookups above touched five different codes. This walk covers all 256, so glyphs whose
  // cells were already made are compared alongside glyphs made just now.
  if (auto same = same_glyphs(*later, *slow); !same) return same << ", cells later";
  // Read over a font already there, both ways: taken, nothing of the old font
  // is left; refused, all of it is.
  text::Font old;
  text::parse_bdf(reinterpret_cast<const uint8_t*>(text::kBuiltinBdf), text::kBuiltinBdfSize, old);
  const text::Font& want = b == 0 ? *slow : old;
  for (bool cells_later : {false, true}) {
    auto over = std::make_unique<text::Font>(old);
    // The old font has been used once before it is read over, so whatever a lookup leaves behind
    // is part of what a successful read has to replace and a refused one has to keep.
    text::glyph(*over, 'x');
    const int e =
        cells_later
            ? text::parse_bdf(std::make_shared<const library::Bytes>(bdf.begin(), bdf.end()), *over)
            : text::parse_bdf(bdf.data(), bdf.size(), *over);
    if (e != b) return ::testing::AssertionFailure() << "status " << e << " over a font";
    if (auto same = same_glyphs(*over, want); !same) return same << ", over a font";
  }
  return ::testing::AssertionSuccess();
}

// Every way a common line or row can stray from its common shape: each
// `from` of a font made each of its `to`, once at its first place and once at
// every place. Either way the font must read as the reference reads it.
struct Stray {
  const char* from;
  std::vector<const char*> to;
};
// The patterns are plain text, and the newlines in them tie a match to whole lines: "\n00\n" finds
// a row of exactly two digits. Where `from` ends before a number, `to` runs into it. With ENCODING
// 65, "ENCODING 0" gives 065, which is still 65; "ENCODING -" gives -65, out of range; and
// "ENCODING 9999999999" gives a number too long for int. A pattern that a font does not contain is
// skipped by the test.
const Stray kStrays[] = {
    // Bitmap rows: blanks, CR, digits too many or too few, other case, not
    // hex, a second word, empty, rows running into ENDCHAR or past it.
    {"\n00\n",
     {"\n00\r\n", "\n00 \n", "\n 00\n", "\n\t00\n", "\n000\n", "\n0000\n", "\n0\n", "\n\n",
      "\n0g\n", "\n00 0\n", "\n-0\n"}},
    {"\n0000\n", {"\n00\n", "\n00000\n", "\n000G\n"}},
    {"\n0\n", {"\n0e\n"}},
    {"0\nENDCHAR", {"0\n00\nENDCHAR", "ENDCHAR"}},
    // The keyword lines: blanks of other kinds or more of them, signs, leading
    // zeros, numbers too long or out of range, words run on or added, a
    // keyword twice, one that does not belong.
    {"ENCODING ",
     {"ENCODING  ", "ENCODING\t", "ENCODING 0", "ENCODING 000000000", "ENCODING 9999999999",
      "ENCODING -", "ENCODING +", "ENCODING -0", "ENCODINGS ", " ENCODING ", "ENCODING\n"}},
    {"ENCODING 65\n",
     {"ENCODING 65 0\n", "ENCODING 65\r\n", "ENCODING 65x\n", "ENCODING -1\n", "ENCODING -2\n",
      "ENCODING 1114112\n", "ENCODING 1114111\n", "ENCODING 66\n"}},
    {"DWIDTH ", {"DWIDTH  ", "DWIDTH -", "DWIDTH 9", "DWIDTH 30", "DWIDTH\t", "DWIDTH\n"}},
    {" 0\nBBX",
     {"\nBBX", " 0\r\nBBX", " 0 \nBBX", "\t0\nBBX", "x\nBBX", " 0\nBBX 7 7 0 0\nDWIDTH 70 0\nBBX"}},
    {"BBX ", {"BBX  ", "BBX -", "BBX 0", "BBX 9", "BBX\t", "BBX\n"}},
    {"BBX 6 ", {"BBX 0 "}},
    {"BBX 8 ", {"BBX 0 "}},
    {"\nBITMAP\n",
     {" 7\nBITMAP\n", "\r\nBITMAP\n", "0\nBITMAP\n", "\nBITMAP\r\n", "\nBITMAP x\n", "\nBITMAPS\n",
      "\n BITMAP\n", "\nENCODING 66\nBITMAP\n", "\nBITMAP\nENDCHAR\n"}},
    {"\nENDCHAR\n", {"\nENDCHAR\r\n", "\nENDCHAR x\n", "\n ENDCHAR\n", "\nENDCHARS\n"}},
    {"STARTCHAR ", {"STARTCHAR\t", "STARTCHAR  ", "STARTCHARS ", " STARTCHAR ", "STARTCHAR\n"}},
    {"\nSTARTCHAR", {"\n\nSTARTCHAR"}},
    {"SWIDTH ", {"SWIDTH\t", "SWIDTH\n", "SWIDTHS "}},
    {"\nSWIDTH", {"\nSTARTCHAR x\nSWIDTH", "\nENDFONT\nSWIDTH"}},
    {"\nENDFONT\n", {"\nENDFONT", "\nENDFONT\r\n"}}};

// The font with the first `from` made `to`, or with every one when `every`.
std::vector<uint8_t> strayed(const std::vector<uint8_t>& bdf, const std::string& from,
                             const std::string& to, bool every) {
  std::string text(bdf.begin(), bdf.end());
  // The search goes on behind the replacement, not inside it. "BBX " made "BBX  " contains the
  // pattern again, and searching from `at` would replace it without end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
    if (!every) break;
  }
  return std::vector<uint8_t>(text.begin(), text.end());
}

TEST_F(ZyrData, FontReaderReadsAsTheReferenceReader) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> fonts;
  for (const char* name : kFonts) fonts.emplace_back(name, library_entry("RESOURCE.M01", name));
  fonts.emplace_back("built-in", std::vector<uint8_t>(text::kBuiltinBdf,
                                                      text::kBuiltinBdf + text::kBuiltinBdfSize));
  for (const auto& [name, bdf] : fonts) {
    SCOPED_TRACE(name);
    // This keeps the comparison from passing on nothing: two readers that both refuse an empty
    // entry agree. It also keeps bdf.size() - 300 further down from wrapping below zero.
    ASSERT_GT(bdf.size(), 1000u);
    ASSERT_TRUE(reads_as_reference(bdf));
    // Damaged copies: bytes along the font replaced by blanks, line ends,
    // signs and digits, or not hex; the font cut short.
    const char swaps[] = {' ', '\t', '\r', '\n', '-', '0', 'F', 'G'};
    // Offsets advance by 89 while the eight swaps take turns: byte 0 becomes a blank, byte 89 a
    // tab, and byte 712 a blank again. The first cut, at 0, is an empty input, which the reference
    // refuses.
    for (size_t at = 0, k = 0; at < bdf.size(); at += 89, ++k) {
      std::vector<uint8_t> bad = bdf;
      bad[at] = static_cast<uint8_t>(swaps[k % sizeof swaps]);
      ASSERT_TRUE(reads_as_reference(bad)) << "byte " << at << " made " << int{bad[at]};
      ASSERT_TRUE(reads_as_reference(std::vector<uint8_t>(bdf.begin(), bdf.begin() + at)))
          << "cut at " << at;
    }
    // Cut at every byte of the first glyph and of the end of the font.
    const std::string text(bdf.begin(), bdf.end());
    const size_t first = text.find("STARTCHAR"), second = text.find("STARTCHAR", first + 1);
    ASSERT_NE(second, std::string::npos);
    for (size_t at = first; at < bdf.size(); ++at) {
      // Cutting at each byte of a whole font would take too many readings, so after the first
      // glyph the loop jumps to the last 300 bytes. With the second glyph at 500 in a font of
      // 20000 bytes it tries first..499 and then 19700..19999. max keeps the jump from going
      // backwards when the second glyph is already within those 300 bytes.
      if (at == second) at = std::max(second, bdf.size() - 300);
      ASSERT_TRUE(reads_as_reference(std::vector<uint8_t>(bdf.begin(), bdf.begin() + at)))
          << "cut at " << at;
    }
    for (const Stray& s : kStrays)
      for (const char* to : s.to)
        for (bool every : {false, true}) {
          const std::vector<uint8_t> bad = strayed(bdf, s.from, to, every);
          // An unchanged copy was compared at the top of the loop already.
          if (bad == bdf) continue;  // nothing of that shape in this font
          ASSERT_TRUE(reads_as_reference(bad))
              << (every ? "every " : "first ") << s.from << " made " << to;
        }
  }
  // Bitmaps against cells of every kind: columns shifted left off the cell
  // or past its advance, widths that are not whole digits, glyphs wider than
  // a row mask holds.
  std::mt19937 random(7);
  // The seed is fixed and the standard defines mt19937's sequence, so a failure comes back with
  // the same bitmaps. The advances from 62 to 70 lie around the 64 bits of a row mask. At bx -70
  // even the widest bitmap covers columns -70..-1, so the glyph has no ink at all.
  for (int bx : {-70, -9, -4, -3, -1, 0, 1, 3, 60})
    for (int bw : {0, 1, 3, 4, 5, 9, 17, 64, 70})
      for (int advance : {1, 5, 8, 62, 63, 64, 70}) {
        // The cell has ascent 10 - 2 = 8 and descent 2, so 10 rows, and the bitmap is 12 rows
        // starting at 8 - (12 - 3) = -1. One row is therefore clipped at the top and one at the
        // bottom in each accepted case.
        std::string s =
            "STARTFONT 2.1\nFONTBOUNDINGBOX 8 10 0 -2\nCHARS 1\nSTARTCHAR x\n"
            "ENCODING 65\nDWIDTH " +
            std::to_string(advance) + " 0\nBBX " + std::to_string(bw) + " 12 " +
            std::to_string(bx) + " -3\nBITMAP\n";
        // Digits fill whole bytes, so a width of 9 gets 4 digits whose last 7 bits are random
        // padding that must leave no ink. A width of 0 gets empty lines, which the reference
        // refuses because a row must hold one word.
        for (int r = 0; r < 12; ++r) {
          for (int d = 0; d < (bw + 7) / 8 * 2; ++d) s += "0123456789ABCDEF"[random() % 16];
          s += '\n';
        }
        s += "ENDCHAR\nENDFONT\n";
        SCOPED_TRACE("BBX " + std::to_string(bw) + " at " + std::to_string(bx) + ", advance " +
                     std::to_string(advance));
        ASSERT_TRUE(reads_as_reference(std::vector<uint8_t>(s.begin(), s.end())));
      }
}

// The widths of the 95 printable characters are gathered in a set. A fixed font must leave exactly
// its one width there, while a proportional font must leave more than three, so a fixed font put
// in place of a proportional one is caught.
TEST_F(ZyrData, FontsHaveTheMetricsTheScreensNeed) {
  struct Want {
    const char* name;
    int fixed_width;  // 0: proportional
    int min_height, max_height;
  };
  // Some of these bounds carry over to other tests: the field boxes, for instance, are required to
  // be at least 14 rows high, the most EFONT.SYS may have.
  const Want wants[] = {{"EFONT.SYS", 8, 12, 14},  {"mfont.sys", 6, 8, 10},
                        {"BARFNT.SYS", 7, 12, 14}, {"afont.sys", 0, 12, 14},
                        {"PFONT.SYS", 0, 12, 15},  {"PIOFNT.SYS", 0, 24, 30}};
  for (const Want& w : wants) {
    SCOPED_TRACE(w.name);
    const std::vector<uint8_t> bdf = library_entry("RESOURCE.M01", w.name);
    auto f = std::make_unique<text::Font>();
    ASSERT_EQ(text::parse_bdf(bdf.data(), bdf.size(), *f), 0);
    EXPECT_GE(f->height, w.min_height);
    EXPECT_LE(f->height, w.max_height);
    std::set<int> widths;
    for (int c = 32; c < 127; ++c) {
      EXPECT_GT(f->glyphs[c].width, 0) << c;
      widths.insert(f->glyphs[c].width);
    }
    if (w.fixed_width) {
      EXPECT_EQ(widths, std::set<int>{w.fixed_width});
    } else {
      EXPECT_GT(widths.size(), 3u);
    }
    // Every printable letter leaves ink.
    for (int c : {'A', 'g', 'M', '0', '9'})
      EXPECT_NE(std::count(f->glyphs[c].on.begin(), f->glyphs[c].on.end(), 1), 0) << char(c);
  }
}

struct Box {
  int x1, y1, x2, y2;  // as the editor stores them (file y less 2)
};

// Takes four lines for a box: left, top, right, bottom. One to three lines left over at the end
// are ignored here, so the field map test checks the line count itself; std::stoi throws on a line
// that does not start with a number.
std::vector<Box> field_boxes() {
  const std::vector<std::string> lines = split_lines(scenario::read_file(g_dir + "/TEFIELDS.MAP"));
  std::vector<Box> boxes;
  for (size_t i = 0; i + 3 < lines.size(); i += 4)
    boxes.push_back({std::stoi(lines[i]), std::stoi(lines[i + 1]) - 2, std::stoi(lines[i + 2]),
                     std::stoi(lines[i + 3]) - 2});
  return boxes;
}

TEST_F(ZyrData, FieldMapHas55BoxesOnTheirFramesClearOfThePageFurniture) {
  const std::string text = scenario::read_file(path("TEFIELDS.MAP"));
  const std::vector<std::string> lines = split_lines(text);
  // 55 boxes of four numbers each.
  ASSERT_EQ(lines.size(), 220u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 220);  // the last line is ended too
  for (const std::string& l : lines)
    EXPECT_FALSE(l.empty() || l.find_first_not_of("0123456789") != l.npos) << l;

  const std::vector<Box> boxes = field_boxes();
  ASSERT_EQ(boxes.size(), 55u);
  const Box furniture[] = {{8, 33, 95, 129},
                           {98, 34, 630, 68},
                           {8, 413, 83, 471},
                           {93, 396, 545, 419},
                           {93, 424, 545, 474}};
  // Corners are inclusive, so two boxes that share a single column or row of pixels already
  // overlap.
  auto overlap = [](const Box& a, const Box& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
  };
  for (size_t i = 0; i < boxes.size(); ++i) {
    const Box& b = boxes[i];
    SCOPED_TRACE(i);
    EXPECT_GE(b.y2 - b.y1 + 1, 14);  // a line of the field font, with room
    // Counts the columns strictly between the two edges. The name in field 0 needs 18 characters
    // of the 8-pixel field font, 144 columns; the others need four characters, 32 columns, the
    // same texts EveryFixedTextFitsItsBox places there.
    EXPECT_GE(b.x2 - b.x1 - 1, i == 0 ? 18 * 8 : 4 * 8);
    EXPECT_GE(b.x1, 2);
    EXPECT_LE(b.x2, 636);
    // Fields from 5 on carry a caption in the 20 rows above them, so their boxes may start at row
    // 48 at the earliest, while the first five may start at 28.
    EXPECT_GE(b.y1 - (i > 4 ? 20 : 0), 26 + 2);  // caption and box below the menu bar
    for (const Box& f : furniture) EXPECT_FALSE(overlap(b, f));
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(b, boxes[j])) << j;
  }
  // Rows for the arrow keys: fields 5..54 are five rows of ten, left to right.
  for (int i = 5; i < 55; ++i) {
    const Box& b = boxes[i];
    // The integer division finds the first field of the row: for field 27, (27 - 5) / 10 is 2, so
    // its row starts at field 25.
    const Box& row_start = boxes[5 + (i - 5) / 10 * 10];
    EXPECT_EQ(b.y1, row_start.y1) << i;
    if ((i - 5) % 10) {
      EXPECT_GT(b.x1, boxes[i - 1].x2) << i;
    }
    if (i >= 15) {
      // Compared with the field ten places earlier, the one directly above in the grid; the 20
      // rows between them leave room for this field's caption.
      EXPECT_GT(b.y1, boxes[i - 10].y2 + 20) << i;
    }
  }

  // Each page has a framed black box under every field it shows.
  for (const auto& [name, fields] : {std::pair{"TEBAT.PCX", 55}, {"TEPIT.PCX", 45}}) {
    const pcx::Image page = picture(name);
    // The page art starts at screen row 26, so 26 comes off each y: its 454 rows end at screen row
    // 480. The row length has to be the page's own width, because the two pages are 638 and 639
    // pixels wide.
    auto at = [&](int x, int y) { return page.px[static_cast<size_t>(y - 26) * page.width + x]; };
    // The first five fields are common to both pages, followed by 50 statistics for a batter or 40
    // for a pitcher; hence 55 and 45.
    for (int i = 0; i < fields; ++i) {
      const Box& b = boxes[i];
      SCOPED_TRACE(std::string(name) + " field " + std::to_string(i));
      // The black area must reach one pixel beyond the box on each side, and the frame must begin
      // at the second pixel. A box drawn one pixel off on the left fails one of these checks.
      EXPECT_EQ(at(b.x1 - 1, b.y1 - 1), 0);
      EXPECT_EQ(at(b.x2 + 1, b.y2 + 1), 0);
      EXPECT_EQ(at((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2), 0);
      EXPECT_NE(at(b.x1 - 2, (b.y1 + b.y2) / 2), 0);  // the frame around it
    }
  }
}

struct MapLine {
  std::string caption;
  int index;
};

// A line without a comma makes the whole result empty, so the callers' check for 90 lines fails at
// once instead of letting them work on a partial map.
std::vector<MapLine> stat_map() {
  std::vector<MapLine> out;
  for (const std::string& l : split_lines(scenario::read_file(g_dir + "/TEREMAP.MAP"))) {
    const size_t comma = l.find(',');
    if (comma == std::string::npos) return {};
    out.push_back({l.substr(0, comma), std::stoi(l.substr(comma + 1))});
  }
  return out;
}

// Every text the two programs put at a fixed place (buttons, headings, list
// rows, field texts, instructions), measured in the generated fonts: its
// cells (advance x height, painted even where the ink is blank) lie inside
// the box drawn around it, clear of its outlines and bevels.
TEST_F(ZyrData, EveryFixedTextFitsItsBox) {
  // The test first collects the placements in `texts` and then measures them in a single loop at
  // the end, which lists each misfit in one run. Fonts are found by name with operator[], which
  // inserts a null pointer for an unknown name, so the names below must be spelled as in kFonts.
  std::map<std::string, std::unique_ptr<text::Font>> fonts;
  for (const char* name : kFonts) {
    const std::vector<uint8_t> bdf = library_entry("RESOURCE.M01", name);
    fonts[name] = std::make_unique<text::Font>();
    ASSERT_EQ(text::parse_bdf(bdf.data(), bdf.size(), *fonts[name]), 0) << name;
  }
  struct Placed {
    std::string where, font;
    int face;
    std::string s;
    int x, y;  // left end, or the centre when centred
    bool centred;
    Box inside;  // the cells must stay within, inclusive
  };
  std::vector<Placed> texts;
  auto add = [&texts](const std::string& where, const char* font, int face, const std::string& s,
                      int x, int y, bool centred, Box inside) {
    texts.push_back({where, font, face, s, x, y, centred, inside});
  };
  // Makes the font and face current for the whole process as a side effect. They point into
  // `fonts`, which is why the test clears them before it returns.
  auto width = [&fonts](const char* font, int face, const std::string& s) {
    text::set_font(fonts[font].get());
    text::set_face(face);
    return text::string_width(s);
  };
  const std::string w18(18, 'W');  // the widest name a field holds

  // A raised button's face lies inside its light outlines (left and top, two
  // pixels) and its shadow (right, three pixels; bottom, two).
  auto face_of = [](int x1, int y1, int x2, int y2) -> Box {
    return {x1 + 2, y1 + 2, x2 - 3, y2 - 2};
  };
  // The team editor's buttons: the label in bold, centred, 6 rows down.
  auto te_button = [&](const std::string& where, const char* font, const std::string& label, int x1,
                       int y1, int x2, int y2) {
    // The same arithmetic as drawButton in the toolkit host, with its two separate truncating
    // divisions. A label 61 pixels wide on 519..629 starts at 519 + 55 - 30 + 1 = 545; halving the
    // difference in one step could land a pixel away.
    const int x = x1 + (x2 - x1) / 2 - width(font, 1, label) / 2 + 1;
    add(where, font, 1, label, x, y1 + 6, false, face_of(x1, y1, x2, y2));
  };
  // The stats keeper's: bold and transparent, centred on the button's middle
  // row, with a copy one pixel down and left.
  auto sk_button = [&](const std::string& where, const std::string& label, int x1, int y1, int x2,
                       int y2) {
    const int ch = fonts["afont.sys"]->height;
    const int x = x1 + (x2 - x1) / 2 - width("afont.sys", 0x21, label) / 2 + 1;
    // With a font 13 rows high on a button from 300 to 330 the label starts at 300 + 15 - 6 + 1 =
    // 310. The copy reaches one pixel further down and left, so both are checked.
    const int y = y1 + (y2 - y1) / 2 - ch / 2 + 1;
    add(where, "afont.sys", 0x21, label, x, y, false, face_of(x1, y1, x2, y2));
    add(where + " copy", "afont.sys", 0x21, label, x - 1, y + 1, false, face_of(x1, y1, x2, y2));
  };

  // Lineup editor (the lineup font): 13 buttons of 110 pixels, the headings
  // and the rows of the two lists.
  const char* const lineup_buttons[] = {
      "Catcher",     "1st Base",      "2nd Base",    "3rd Base",          "Short Stop",
      "Left Field",  "Center Field",  "Right Field", "Designated Hitter", "Lineup Help",
      "Delete Last", "Accept Lineup", "Cancel"};
  for (int i = 0; i < 13; ++i) {
    // Buttons stand 20 rows apart, with 30 more between the nine positions and the four commands:
    // the ninth starts at 212 and the tenth at 262.
    const int y1 = (i < 9 ? 52 : 82) + 20 * i;
    te_button("lineup button", "mfont.sys", lineup_buttons[i], 519, y1, 629, y1 + 18);
  }
  const Box eligible{11, 23, 518, 344}, starting{11, 346, 638, 469};
  const std::string heads = "B  GP  AB  HR RBI  BAVG  LAVG  RAVG  SAVG  FPCT  SB";
  // "%2s %-18s   %c %3d %3d %3d %3d %s %s %s %s %s %3d" at its widest
  const std::string player_line(75, 'W');
  add("lineup title", "mfont.sys", 0, "Select Starting Lineup (ATL94_F)", 320, 26, true, eligible);
  add("lineup heading", "mfont.sys", 0, "Eligible Players", 50, 42, false, eligible);
  add("lineup heads", "mfont.sys", 0, heads, 194, 42, false, eligible);
  for (int r = 0; r < 24; ++r)
    add("eligible row", "mfont.sys", 0, player_line, 50, 53 + 11 * r, false, eligible);
  add("lineup heading", "mfont.sys", 0, "Starting Lineup", 60, 348, false, starting);
  add("lineup heads", "mfont.sys", 0, heads, 204, 350, false, starting);
  for (int k = 0; k < 9; ++k) {
    add("lineup number", "mfont.sys", 0, std::to_string(k + 1), 18, 360 + 11 * k, false, starting);
    add("lineup row", "mfont.sys", 0, player_line, 60, 360 + 11 * k, false, starting);
  }
  // Row 448 is the ninth lineup place, 360 + 11 * 8, so this text stands where the last row of the
  // loop above would.
  add("lineup row", "mfont.sys", 0, "P  (To Be Named Later)", 60, 448, false, starting);

  // The red editors (the field font): title band, list and instruction band
  // inside the white outlines.
  struct Red {
    const char* name;
    int x1, y1, x2, y2, list_bottom;
    const char* heading;
    int hx;
    std::string row;  // a list row at its widest
    int rx, ry, rows;
    std::vector<std::pair<const char*, int>>
        lines;  // instruction lines: text, y (centred when x 0)
    // Runs parallel to `lines`, one x for each instruction, so both lists must stay the same
    // length.
    std::vector<int> xs;
  };
  const Red reds[] = {
      {"rotation",
       160,
       100,
       480,
       392,
       339,
       "Pitcher              GS  AG",
       200,
       w18 + "WW 99  99",
       200,
       122,
       15,
       {{"Hilite the pitcher you want to", 346},
        {"edit, and press RETURN.", 360},
        {"Press ESC to exit rotation editor.", 374},
        {"Press ESC to exit edit mode.", 360}},
       {199, 220, 189, 200}},
      {"relief",
       141,
       100,
       499,
       402,
       349,
       "Pitcher              GP  GS  GF  SV",
       181,
       w18 + "WW 99  99  99  99",
       181,
       122,
       15,
       {{"Hilite the pitcher you want to", 356},
        {"edit, and press RETURN.", 370},
        {"Press ESC to exit relief editor.", 384},
        {"Press ESC to exit edit mode.", 370}},
       {0, 0, 0, 0}},
      {"games",
       66,
       40,
       574,
       472,
       419,
       "Batter                 C  1B  2B  3B  SS  LF  CF  RF  DH",
       106,
       w18 + "WW 999 999 999 999 999 999 999 999 999",
       106,
       62,
       24,
       {{"Hilite the batter you want to", 424},
        {"edit, and press RETURN.", 438},
        {"Press ESC to exit Games Played editor.", 454},
        {"Press ESC to exit edit mode.", 440}},
       {0, 0, 0, 0}},
  };
  for (const Red& r : reds) {
    // The outline takes three pixels on each side, and single rows divide the three bands. For the
    // rotation editor, 100..392 with its list ending at 339, the title gets rows 103..117, the
    // list 119..338 and the instructions 340..389.
    const Box title{r.x1 + 3, r.y1 + 3, r.x2 - 3, r.y1 + 17};
    const Box list{r.x1 + 3, r.y1 + 19, r.x2 - 3, r.list_bottom - 1};
    const Box band{r.x1 + 3, r.list_bottom + 1, r.x2 - 3, r.y2 - 3};
    add(std::string(r.name) + " heading", "EFONT.SYS", 0, r.heading, r.hx, r.y1 + 5, false, title);
    for (int i = 0; i < r.rows; ++i)
      add(std::string(r.name) + " row", "EFONT.SYS", 0, r.row, r.rx, r.ry + 14 * i, false, list);
    for (size_t i = 0; i < r.lines.size(); ++i) {
      const bool centred = r.xs[i] == 0;
      add(std::string(r.name) + " instructions", "EFONT.SYS", 0, r.lines[i].first,
          centred ? 320 : r.xs[i], r.lines[i].second, centred, band);
    }
  }

  // The roster page: every field's text at its widest in its box, the
  // player's name and the team title on their plates, the edit-mode hint
  // in its strip, the no-photo box.
  const std::vector<Box> boxes = field_boxes();
  // A text starts one pixel inside the left edge and on the box's top row. The cells may fill the
  // box to its top and bottom, but must stay off its left and right edge columns.
  for (size_t i = 0; i < boxes.size(); ++i) {
    const Box& b = boxes[i];
    add("field " + std::to_string(i), "EFONT.SYS", 0, i == 0 ? w18 : "WWWW", b.x1 + 1, b.y1, false,
        {b.x1 + 1, b.y1, b.x2 - 1, b.y2});
  }
  add("player name", "PIOFNT.SYS", 0x20, w18, 360, 36, true, {98, 34, 630, 68});
  // Runs through all franchises because the font is proportional, so the longest name by letters
  // need not be the widest in pixels.
  for (int code = 0; code < formats::kFranchises; ++code)
    add("team title", "PIOFNT.SYS", 0x20, std::string(formats::teamcity_of(code)) + " '94", 320,
        435, true, {93, 424, 545, 474});
  add("edit hint", "EFONT.SYS", 0x20, "Press <ESC> to exit edit mode.", 320, 403, true,
      {93, 396, 545, 419});
  add("no photo", "EFONT.SYS", 0x20, "No Photo", 43, 26, true, {1, 1, 86, 95});
  add("no photo", "EFONT.SYS", 0x20, "On File", 43, 56, true, {1, 1, 86, 95});

  // Both programs: the menu bar's titles on its 22 rows, the list box's rows
  // in their 14-row highlight and its two 100-pixel buttons (y1 of the box 0).
  for (const char* ddm : {"ZYRTE.DDM", "ZYRSK.DDM"}) {
    const std::vector<uint8_t> bytes = scenario::read_bytes(path(ddm));
    DdmMenus m;
    ASSERT_EQ(ddm_decode(bytes.data(), bytes.size(), m), DdmError::ok);
    // Titles follow one another from x 10, each moved on by the bold width of the one before plus
    // 20. The '~' of a title such as "~File" is taken out before measuring, so it adds nothing to
    // the positions either.
    int x = 10;
    for (const DdmMenu& menu : m.menus) {
      std::string title = menu.title;
      if (size_t p = title.find('~'); p != std::string::npos) title.erase(p, 1);
      add(std::string(ddm) + " bar", "afont.sys", 1, title, x, 10 - fonts["afont.sys"]->height / 2,
          false, {0, 0, 639, 21});
      x += width("afont.sys", 1, title) + 20;
    }
  }
  // This asks more of BARFNT.SYS than the metrics test does. The text starts at row 52 and the
  // highlight ends at 64, so 13 rows just fit, while a font of 14 rows, still allowed there, would
  // reach 65.
  for (int r = 0; r < 15; ++r)
    add("list row", "BARFNT.SYS", 0x20, "ATL  Atlanta", 25,
        52 + r * (fonts["BARFNT.SYS"]->height + 1), false,
        {22, 51 + r * (fonts["BARFNT.SYS"]->height + 1), 272,
         64 + r * (fonts["BARFNT.SYS"]->height + 1)});
  // Each label is placed twice on the same button, since the two programs compute the position
  // differently.
  for (const auto& [label, x1] : {std::pair<const char*, int>{"Accept", 210}, {"Cancel", 330}}) {
    te_button("list button", "afont.sys", label, x1, 300, x1 + 100, 330);
    sk_button("list button", label, x1, 300, x1 + 100, 330);
  }

  for (const Placed& t : texts) {
    const int w = width(t.font.c_str(), t.face, t.s), h = fonts[t.font]->height;
    // A centred text has its left end at x minus half its width, truncated. 32 pixels centred on
    // 320 cover 304..335; the right end is left + w - 1 because the boxes are inclusive.
    const int left = t.centred ? t.x - w / 2 : t.x;
    EXPECT_TRUE(left >= t.inside.x1 && left + w - 1 <= t.inside.x2 && t.y >= t.inside.y1 &&
                t.y + h - 1 <= t.inside.y2)
        << t.where << " \"" << t.s << "\": cells " << left << "," << t.y << " to " << left + w - 1
        << "," << t.y + h - 1 << " outside " << t.inside.x1 << "," << t.inside.y1 << " to "
        << t.inside.x2 << "," << t.inside.y2;
  }
  // The current font is global to the process and would otherwise point into `fonts`, which is
  // destroyed when this test returns.
  text::set_font(nullptr);
  text::set_face(0);
}

TEST_F(ZyrData, StatMapIsTwoPermutationsKeepingThePhotoNumbersInPlace) {
  const std::vector<MapLine> map = stat_map();
  ASSERT_EQ(map.size(), 90u);
  for (const auto& [first, count, photo] : {std::tuple{0, 50, 42}, {50, 40, 30}}) {
    std::vector<int> seen(count, 0);
    bool identity = true;
    for (int j = 0; j < count; ++j) {
      const MapLine& m = map[first + j];
      EXPECT_FALSE(m.caption.empty());
      EXPECT_LE(m.caption.size(), 6u) << m.caption;  // fits above a five-character box
      // The range is asserted before the index is used on `seen`, so a wrong number ends the test
      // instead of writing outside the vector.
      ASSERT_GE(m.index, 0);
      ASSERT_LT(m.index, count);
      ++seen[m.index];
      identity = identity && m.index == j;
    }
    // With `count` lines and all indices in range, each index having been seen exactly once is
    // what makes the half a permutation.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), count);
    // At least one line must move a statistic. With a map that changed nothing, a program that
    // confused page order with file order would still look right.
    EXPECT_FALSE(identity);
    EXPECT_EQ(map[first + photo].index, photo);
  }
  // The captions of the statistics the record's table names.
  auto caption_of = [&](bool pitcher, int file_index) {
    for (int j = 0; j < (pitcher ? 40 : 50); ++j)
      if (map[(pitcher ? 50 : 0) + j].index == file_index)
        return map[(pitcher ? 50 : 0) + j].caption;
    return std::string("?");
  };
  const std::vector<std::tuple<bool, int, const char*>> labels = {
      {false, 0, "GP"},  {false, 2, "C"},    {false, 10, "DH"},   {false, 11, "AB"},
      {false, 14, "2B"}, {false, 17, "RBI"}, {false, 22, "BAVG"}, {false, 27, "FPCT"},
      {false, 31, "DL"}, {false, 37, "SP"},  {true, 0, "W"},      {true, 6, "IP"},
      {true, 11, "ERA"}, {true, 13, "HR"},   {true, 16, "RAVG"}};
  for (const auto& [pitcher, index, label] : labels)
    EXPECT_EQ(caption_of(pitcher, index), label) << (pitcher ? "pitcher " : "batter ") << index;
}

TEST_F(ZyrData, LegendExplainsEveryFieldInFieldOrder) {
  const std::vector<std::string> lines = split_lines(scenario::read_file(path("LEGEND.SYS")));
  // 55 batter lines followed by 45 pitcher lines, as many as the two pages have fields.
  ASSERT_EQ(lines.size(), 100u);
  const std::vector<MapLine> map = stat_map();
  ASSERT_EQ(map.size(), 90u);
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t comma = lines[i].find(',');
    ASSERT_NE(comma, std::string::npos) << lines[i];
    const std::string abbr = lines[i].substr(0, comma);
    // The width of a line as shown: the abbreviation padded to 6, a blank, then the description,
    // within 79 columns. "GP,Games Played" takes 6 + 1 + 12 = 19.
    EXPECT_LE(std::max<size_t>(abbr.size(), 6) + 1 + lines[i].size() - comma - 1, 79u);
    EXPECT_GT(lines[i].size(), comma + 1) << "no description: " << lines[i];
    const bool pitcher = i >= 55;
    const size_t field = pitcher ? i - 55 : i;
    if (field >= 5) {
      EXPECT_EQ(abbr, map[(pitcher ? 50 : 0) + field - 5].caption) << i;
    }
  }
}

// The expectations are keyed by the programs' own menu codes, so the test ties the generated file
// to the constants the programs are built with. Moving an item in the file or renumbering a code
// on its own makes it fail.
TEST_F(ZyrData, MenuResourcesLoadBackWithTheItemsTheProgramsBindTo) {
  // Each item stands at the place its menu code gives; the places between
  // are separators.
  struct Want {
    const char* file;
    std::vector<std::string> titles;
    std::vector<std::pair<int, std::string>> items;  // by menu code
    std::vector<int> rules;                          // separators
  };
  using namespace menu_codes;
  const Want wants[] = {
      {"ZYRTE.DDM",
       {"~File", "~Edit", "~Help"},
       {{te_menu::kNewTeam, "New Team"},
        {te_menu::kLoadTeam, "Load Team"},
        {te_menu::kSaveTeam, "Save Team"},
        {te_menu::kPrintReport, "Print Report"},
        {te_menu::kDosShell, "DOS Shell"},
        {te_menu::kExit, "Exit"},
        {te_menu::kBatters, "Batters"},
        {te_menu::kPitchers, "Pitchers"},
        {te_menu::kRotation, "Rotation"},
        {te_menu::kRelief, "Relief"},
        {te_menu::kLineups, "Lineups"},
        {te_menu::kGamesByPosition, "Games by Position"},
        {te_menu::kInjuryReport, "Injury Report"},
        {te_menu::kBatterLegend, "Batter Legend"},
        {te_menu::kPitcherLegend, "Pitcher Legend"},
        {te_menu::kHelpScreen, "Help"},
        {te_menu::kAbout, "About"}},
       {te_menu::kFileRule1, te_menu::kFileRule2, te_menu::kHelpRule}},
      {"ZYRSK.DDM",
       {"~File", "~Options", "~Help"},
       {{sk_menu::kAbout, "About Stats Keeper"},
        {sk_menu::kBackUp, "Back Up League"},
        {sk_menu::kSelectLeague, "Select League"},
        {sk_menu::kExit, "Exit"},
        {sk_menu::kExtract, "Extract Team"},
        {sk_menu::kOverwrite, "Overwrite Team"},
        {sk_menu::kDescriptions, "Descriptions"}},
       {sk_menu::kFileRule1, sk_menu::kFileRule2}},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.file);
    const std::vector<uint8_t> bytes = scenario::read_bytes(path(w.file));
    DdmMenus m;
    ASSERT_EQ(ddm_decode(bytes.data(), bytes.size(), m), DdmError::ok);
    ASSERT_EQ(m.menus.size(), w.titles.size());
    size_t count = 0;
    for (size_t i = 0; i < m.menus.size(); ++i) {
      EXPECT_EQ(m.menus[i].title, w.titles[i]);
      count += m.menus[i].items.size();
    }
    // The named items and the separators must account for everything in the file, so an item that
    // neither list knows is noticed although no lookup asks for it.
    EXPECT_EQ(count, w.items.size() + w.rules.size());
    // A place behind the end of a menu gives a null pointer, which the callers assert against. A
    // menu number that does not exist throws from at() instead.
    auto at = [&](int c) -> const DdmItem* {
      const auto& items = m.menus.at(static_cast<size_t>(menu_of(c))).items;
      const size_t k = static_cast<size_t>(item_of(c));
      return k < items.size() ? &items[k] : nullptr;
    };
    for (const auto& [c, text] : w.items) {
      const DdmItem* item = at(c);
      ASSERT_NE(item, nullptr) << text;
      EXPECT_EQ(item->text, text);
      // `active` holds 0 or 1 for a real item, while 2 marks a separator; an item turned into a
      // separator therefore fails even when its text is right.
      EXPECT_TRUE(item->active == 1 || item->active == 0) << text;
    }
    for (int c : w.rules) {
      ASSERT_NE(at(c), nullptr) << c;
      EXPECT_EQ(at(c)->active, 2) << c;
    }
  }
  // The team editor's accelerators name the function keys of its key table.
  const std::vector<uint8_t> bytes = scenario::read_bytes(path("ZYRTE.DDM"));
  DdmMenus m;
  ASSERT_EQ(ddm_decode(bytes.data(), bytes.size(), m), DdmError::ok);
  // These are zero-based positions in the file, not menu codes. Separators take up places as well,
  // so adding one moves all positions after it.
  const std::vector<std::tuple<int, int, const char*>> keys = {
      {0, 0, "F1"}, {0, 1, "F5"}, {0, 2, "F4"},  {0, 4, "F3"}, {1, 2, "F7"},
      {1, 3, "F8"}, {1, 5, "F9"}, {2, 2, "F10"}, {2, 4, "F2"}};
  for (const auto& [menu, item, acc] : keys) EXPECT_EQ(m.menus[menu].items[item].acc, acc);
  EXPECT_EQ(m.menus[1].items[6].active, 0);  // enabled only for league teams
}

TEST_F(ZyrData, CapMapNamesADistinctCapOnTheSheetForEveryFranchise) {
  const std::vector<uint8_t> rsc = scenario::read_bytes(path("ZYRHATS.RSC"));
  // 33 bytes of heading and 48 entries of 12 bytes: 33 + 576 = 609.
  ASSERT_EQ(rsc.size(), 609u);
  EXPECT_STREQ(reinterpret_cast<const char*>(rsc.data()), "QUARNELBROOK BASEBALL CAP MAP");
  const pcx::Image hats = picture("HATS.PCX");
  ASSERT_EQ(hats.width, 640);
  std::set<std::vector<uint8_t>> caps;
  for (int f = 0; f < formats::kFranchises; ++f) {
    SCOPED_TRACE(formats::teamabbr[f]);
    int found = -1;
    // Entries are found by the first three letters of their name, whatever their order, and the
    // first match counts.
    for (int r = 0; r < 48 && found < 0; ++r)
      if (std::strncmp(reinterpret_cast<const char*>(&rsc[33 + 12 * r]), formats::teamabbr[f], 3) ==
          0)
        found = r;
    ASSERT_GE(found, 0);
    int16_t xy[2];
    // Copied with memcpy because the pair does not lie on an even address within the data: the
    // first entry's coordinates begin at byte 33 + 4 = 37.
    std::memcpy(xy, &rsc[33 + 12 * found + 4], 4);
    ASSERT_GE(xy[0], 0);
    ASSERT_GE(xy[1], 0);
    // A cap is 76 by 59 pixels and must lie wholly on the sheet; the copy loop below depends on
    // these bounds.
    ASSERT_LE(xy[0] + 76, 640);
    ASSERT_LE(xy[1] + 59, 480);
    std::vector<uint8_t> cap;
    for (int y = 0; y < 59; ++y)
      for (int x = 0; x < 76; ++x) cap.push_back(hats.px[(xy[1] + y) * 640 + xy[0] + x]);
    EXPECT_GT(std::set<uint8_t>(cap.begin(), cap.end()).size(), 3u);  // not an empty cell
    // The set compares the pixels themselves, so two franchises that point at the same cap, or at
    // equal drawings in different places, leave fewer caps than franchises.
    caps.insert(cap);
  }
  EXPECT_EQ(caps.size(), static_cast<size_t>(formats::kFranchises));
}

std::vector<std::string> keys_of(const std::string& map_path) {
  BB_MAP_HEADER h;
  std::vector<BB_MAP_RECORD> entries;
  EXPECT_EQ(formats::read_index(map_path, h, entries), io::Error::none);
  std::vector<std::string> keys;
  for (const BB_MAP_RECORD& e : entries) keys.push_back(formats::field_string(e.name));
  return keys;
}

TEST_F(ZyrData, DatabasesHoldWholeRecordsUnderWellFormedKeys) {
  for (const auto& [map, btr, farm] :
       {std::tuple{"ZYR_94.MAP", "ZYR_94.BTR", false}, {"ZYR_94FS.MAP", "ZYR_94FS.BTR", true}}) {
    SCOPED_TRACE(map);
    BB_MAP_HEADER h;
    std::vector<BB_MAP_RECORD> entries;
    ASSERT_EQ(formats::read_index(path(map), h, entries), io::Error::none);
    // An index is a 32-byte header and 12 bytes for each entry, and the team file has 9263 bytes
    // for each, with nothing left over. The unary plus passes a promoted copy of the field;
    // GoogleTest's macros would otherwise take a reference into the record.
    EXPECT_EQ(fs::file_size(path(map)), 32u + 12u * +h.records);
    EXPECT_EQ(fs::file_size(path(btr)), 9263u * +h.records);
    std::set<std::string> unique;
    for (const BB_MAP_RECORD& e : entries) {
      const std::string key = formats::field_string(e.name);
      EXPECT_TRUE(unique.insert(key).second) << key;
      EXPECT_EQ(e.offset % 9263, 0);
      // A major league key has 5 characters, such as ATL94, and a farm key has two more for the
      // ending "_F".
      EXPECT_EQ(key.size(), farm ? 7u : 5u) << key;
      EXPECT_EQ(formats::key_kind(key), farm ? formats::KeyKind::farm : formats::KeyKind::major);
      EXPECT_LT(formats::team_code_of_key(key), formats::kFranchises) << key;
      BB_TFB t;
      ASSERT_EQ(formats::read_team(path(btr), e.offset, t), io::Error::none);
      const std::string fname = formats::field_string(t.fname);
      // A farm record may carry its name with or without the "_F" ending of its key; a major
      // league record must match its key exactly.
      EXPECT_TRUE(fname == key || (farm && fname + "_F" == key)) << fname;
      for (const BATTERDATA& b : t.bd) EXPECT_EQ(+b.team, formats::team_code_of_key(key));
    }
  }
  // Every franchise has seasons; one has more than the year list shows, one
  // only farm years; a few have farm teams.
  const std::vector<std::string> major = keys_of(path("ZYR_94.MAP"));
  const std::vector<std::string> farm = keys_of(path("ZYR_94FS.MAP"));
  std::map<std::string, int> major_years, farm_years;
  // The first three characters of a key are the franchise, so this counts how many seasons each
  // one has.
  for (const std::string& k : major) ++major_years[k.substr(0, 3)];
  for (const std::string& k : farm) ++farm_years[k.substr(0, 3)];
  for (int f = 0; f < formats::kFranchises; ++f)
    EXPECT_GT(major_years[formats::teamabbr[f]] + farm_years[formats::teamabbr[f]], 0)
        << formats::teamabbr[f];
  EXPECT_GT(major_years["NYA"], 23);
  EXPECT_EQ(major_years["SEP"], 0);
  EXPECT_GT(farm_years["SEP"], 0);
  EXPECT_GE(farm_years.size(), 4u);
}

// The statistics are stored at their file indices: the averages agree with
// the counts they are made of, rows of a position add up to the games.
TEST_F(ZyrData, StatisticsSitAtTheirFileIndices) {
  BB_MAP_HEADER h;
  std::vector<BB_MAP_RECORD> entries;
  ASSERT_EQ(formats::read_index(path("ZYR_94.MAP"), h, entries), io::Error::none);
  int batters = 0, pitchers = 0, dh_teams = 0, with_photo = 0;
  for (const BB_MAP_RECORD& e : entries) {
    BB_TFB t;
    ASSERT_EQ(formats::read_team(path("ZYR_94.BTR"), e.offset, t), io::Error::none);
    bool dh = false;
    for (int i = 0; i < 25; ++i) {
      const BATTERDATA& b = t.bd[i];
      // A name of two characters or fewer marks an empty slot. Such a slot must have -1 as its
      // photo number, and its other statistics are not looked at.
      if (std::strlen(b.name) <= 2) {
        EXPECT_EQ(+b.pstat[42], -1);
        continue;
      }
      ++batters;
      dh = dh || b.position == 9;
      with_photo += b.pstat[42] > 0;
      EXPECT_GE(+b.position, 1);
      EXPECT_LE(+b.position, 9);
      const int ab = b.pstat[11], hits = b.pstat[13];
      // Asserted, not expected, because the next check divides by it.
      ASSERT_GT(ab, 0) << b.name;
      // Averages are stored in thousandths and cut off, not rounded: 50 hits in 160 at bats give
      // 50000 / 160 = 312.
      EXPECT_EQ(+b.pstat[22], hits * 1000 / ab) << b.name;  // BAVG
      EXPECT_GE(+b.pstat[25], +b.pstat[22]);                // SAVG
      EXPECT_LE(+b.pstat[14] + +b.pstat[15] + +b.pstat[16], hits);
      int by_position = 0;
      // Entries 2..10 hold the games at each of the nine positions, and their sum has to equal the
      // games played in entry 0.
      for (int p = 2; p <= 10; ++p) by_position += b.pstat[p];
      EXPECT_EQ(by_position, +b.pstat[0]) << b.name;  // GP
      // Positions count from 1, the entries from 2: a catcher, position 1, has his games in entry
      // 2, and a designated hitter, position 9, in entry 10. A player must have appeared at the
      // position he is listed under.
      EXPECT_GT(+b.pstat[2 + b.position - 1], 0) << b.name;
    }
    for (int i = 0; i < 15; ++i) {
      const PITCHERDATA& p = t.pd[i];
      if (std::strlen(p.name) <= 2) {
        EXPECT_EQ(+p.pstat[30], -1);
        continue;
      }
      ++pitchers;
      EXPECT_GE(+p.pstat[3], +p.pstat[4]);  // GP >= GS
      ASSERT_GT(+p.pstat[6], 0);
      // Stored in hundredths and cut off: 70 earned runs in 200 innings give 70 * 900 / 200 = 315,
      // for 3.15. The assertion above keeps the divisor from being zero.
      EXPECT_EQ(+p.pstat[11], +p.pstat[17] * 900 / +p.pstat[6]) << p.name;  // ERA from ER and IP
    }
    dh_teams += dh;
    // The rotation lists every pitcher slot, most starts first.
    for (int i = 0; i < 14; ++i) EXPECT_GE(+t.rot[i][1], +t.rot[i + 1][1]);
  }
  EXPECT_GT(batters, 1000);
  EXPECT_GT(pitchers, 600);
  EXPECT_GT(dh_teams, 5);
  EXPECT_GT(with_photo, batters * 3 / 4);
}

// Checks that the sample covers each way a photo can be found or missed, so that tests built on
// this data can meet all four cases. It demands minimum numbers only, not particular players.
TEST_F(ZyrData, PhotosLieInTheLibraryInTheFolderOrNowhere) {
  library::Library lib;
  ASSERT_EQ(library::open(path("RESOURCE.M04"), lib), 0);
  BB_MAP_HEADER h;
  std::vector<BB_MAP_RECORD> entries;
  ASSERT_EQ(formats::read_index(path("ZYR_94.MAP"), h, entries), io::Error::none);
  int in_library = 0, in_folder_only = 0, in_both = 0, nowhere = 0;
  for (const BB_MAP_RECORD& e : entries) {
    BB_TFB t;
    ASSERT_EQ(formats::read_team(path("ZYR_94.BTR"), e.offset, t), io::Error::none);
    for (const BATTERDATA& b : t.bd) {
      // Zero and below mean that there is no photo; empty slots hold -1.
      if (b.pstat[42] <= 0) continue;
      char name[16];
      // Padded to six digits, so number 123 becomes PP000123.GIF, the form the library's entries
      // have. The 12 characters and the terminator fit into 16.
      std::snprintf(name, sizeof name, "PP%06d.GIF", b.pstat[42]);
      const bool lib_has = library::find(lib, name) == 0;
      const bool folder_has = fs::exists(path(std::string("PHOTOS/") + name));
      // Exactly one of the four conditions holds for a photo, so each is counted once. A number
      // that appears on several teams counts again for each of them.
      in_library += lib_has && !folder_has;
      in_folder_only += !lib_has && folder_has;
      in_both += lib_has && folder_has;
      nowhere += !lib_has && !folder_has;
    }
  }
  library::close(lib);
  EXPECT_GT(in_library, 50);
  EXPECT_GT(in_folder_only, 50);
  EXPECT_GT(in_both, 5);
  EXPECT_GT(nowhere, 50);
}

TEST_F(ZyrData, LeagueFilesAreValidWithStandingsForEveryTeam) {
  for (const auto& [name, teams] : {std::pair{"LEAGUE_A.BLR", 28}, {"LEAGUE_B.BLR", 8}}) {
    SCOPED_TRACE(name);
    BB_LEAGUE_HEADER h;
    BB_LEAGUE_DATA d;
    ASSERT_EQ(formats::read_league_front(path(name), h, d), io::Error::none);
    EXPECT_TRUE(formats::league_header_valid(h));
    ASSERT_EQ(+d.teamcnt, teams);
    // The offsets are the section arithmetic, and the file holds every byte.
    EXPECT_EQ(+h.offset[0], 982);
    // The number of these 11-byte records is not compared with a fixed value but worked out from
    // the gap between two offsets. Multiplying back shows that the gap is whole: a gap of 100
    // would give 9 records and only 99 bytes.
    const int norecs = (h.offset[1] - h.offset[0]) / 11;
    EXPECT_EQ(+h.offset[1], +h.offset[0] + 11 * norecs);
    // The sections after it follow from the number of teams: 42 bytes for each team, a block of
    // fixed size, then a full 9263-byte team record for each. For the 8 teams of league B these
    // are 336, 81648 and 74104 bytes.
    EXPECT_EQ(+h.offset[2], +h.offset[1] + 42 * teams);
    EXPECT_EQ(+h.offset[3], +h.offset[2] + 81648);
    EXPECT_EQ(+h.offset[4], +h.offset[3] + 9263 * teams);
    // Compared as signed 64-bit numbers, since file_size returns an unsigned type and the offset
    // is signed.
    EXPECT_GE(static_cast<int64_t>(fs::file_size(path(name))), int64_t{h.offset[4]});
    formats::LeagueSections sections;
    io::File f(path(name), "rb");
    ASSERT_TRUE(f);
    EXPECT_EQ(formats::check_league_file(f.get(), h, d, sections), io::Error::none);

    // The divisions hold counts of their own; added up over all conferences they must give the
    // number of teams in the header data.
    int listed = 0;
    for (int c = 0; c < d.conferences; ++c)
      for (int v = 0; v < d.condata[c].divisions; ++v) listed += d.condata[c].teams[v];
    EXPECT_EQ(listed, teams);
    std::set<int> standings_seen;
    for (int i = 0; i < teams; ++i) {
      const std::string key = formats::field_string(d.teamdata[i].fname);
      int index = -1;
      STANDINGS sd;
      ASSERT_EQ(formats::find_standings(path(name), h, d, key, index, sd), io::Error::none) << key;
      // Two teams must not lead to the same standings entry. This matters most in league B, where
      // two keys share the letters NYA.
      EXPECT_TRUE(standings_seen.insert(index).second);
      EXPECT_EQ(+sd.conference, +d.teamdata[i].conference);
      EXPECT_EQ(+sd.division, +d.teamdata[i].division);
      BB_TFB t;
      // The i-th team block belongs to the i-th entry of the team list, so the name inside the
      // block must be that entry's key.
      ASSERT_EQ(formats::read_team_block(path(name), h, i, t), io::Error::none);
      EXPECT_EQ(formats::field_string(t.fname), key);
    }
  }
  // League A: two conferences of three divisions; some league players are
  // hurt; ATL94 is in both leagues, NYA twice in league B.
  BB_LEAGUE_HEADER h;
  BB_LEAGUE_DATA a, b;
  ASSERT_EQ(formats::read_league_front(path("LEAGUE_A.BLR"), h, a), io::Error::none);
  ASSERT_EQ(formats::read_league_front(path("LEAGUE_B.BLR"), h, b), io::Error::none);
  EXPECT_EQ(+a.conferences, 2);
  EXPECT_EQ(a.condata[0].divisions, 3);
  EXPECT_EQ(a.condata[1].divisions, 3);
  EXPECT_GE(formats::find_slot_prefix5(a, "ATL94"), 0);
  EXPECT_GE(formats::find_slot_prefix5(b, "ATL94"), 0);
  int nya = 0;
  for (const std::string& k : formats::team_keys(b)) nya += k.rfind("NYA", 0) == 0;
  EXPECT_EQ(nya, 2);
  int injured = 0;
  // Read again on purpose: h was last filled from league B, and read_team_block takes the header
  // to find the team's block. With B's offsets it would look in the wrong places of league A's
  // file.
  ASSERT_EQ(formats::read_league_front(path("LEAGUE_A.BLR"), h, a), io::Error::none);
  for (int i = 0; i < a.teamcnt; ++i) {
    BB_TFB t;
    ASSERT_EQ(formats::read_team_block(path("LEAGUE_A.BLR"), h, i, t), io::Error::none);
    // Batters and pitchers keep this count at different places, 27 and 33, so the two loops cannot
    // be merged over one index.
    for (const BATTERDATA& p : t.bd) injured += p.sstat[27] != 0;
    for (const PITCHERDATA& p : t.pd) injured += p.sstat[33] != 0;
  }
  EXPECT_GT(injured, 5);
}

// Makes two more directories, one with the suite's seed and one with another, and compares them
// with g_dir. The team file must differ for the other seed, which shows that the seed is really
// used.
TEST_F(ZyrData, SameSeedSameBytesOtherSeedOtherPlayers) {
  const std::string again = scenario::make_game_dir("zyrdata-again", 1);
  const std::string other = scenario::make_game_dir("zyrdata-other", 2);
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(g_dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string rel = fs::relative(entry.path(), g_dir).string();
    ++files;
    // Reads the partner by its path relative to the first directory, so files in subfolders such
    // as PHOTOS are compared too.
    EXPECT_EQ(scenario::read_bytes(entry.path().string()), scenario::read_bytes(again + "/" + rel))
        << rel;
  }
  size_t again_files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(again))
    again_files += entry.is_regular_file();
  // The loop above visits only what g_dir holds; the equal count is what rules out extra files in
  // the second directory.
  EXPECT_EQ(files, again_files);
  EXPECT_NE(scenario::read_bytes(path("ZYR_94.BTR")), scenario::read_bytes(other + "/ZYR_94.BTR"));
}

// Tries no directory, an option without one, a seed without a value, a seed that is no number, a
// second directory and an unknown option. Any status but zero will do.
TEST(ZyrDataCommandLine, RefusesBadArguments) {
  find_tool();
  const std::string bin = scenario::env("ZYRDATA_BIN");
  const std::string dir = scenario::make_empty_dir("zyrdata-args");
  const std::string quoted = "'" + dir + "'";
  for (const std::string& args :
       std::vector<std::string>{"", "--seed 3", quoted + " --seed", quoted + " --seed x",
                                quoted + " extra", quoted + " --colour"}) {
    int status = 0;
    shell("'" + bin + "' " + args + " 2>/dev/null", &status);
    EXPECT_NE(status, 0) << args;
  }
  // All the cases use the same directory, so one look at the end shows that none of them wrote
  // anything before refusing.
  EXPECT_TRUE(fs::is_empty(dir));
}

// A folder holding the user's own league file is not written over: a clear
// message and status 1, the file and the folder as they were; --force writes
// the sample. Letter case does not hide a game file.
TEST(ZyrDataCommandLine, RefusesAFolderHoldingAGameFileUnlessForced) {
  find_tool();
  const std::string bin = scenario::env("ZYRDATA_BIN");
  // The lower-case name stands for a file copied from a system that does not keep letter case; the
  // message must repeat the name as it is on disk.
  for (const char* name : {"LEAGUE_A.BLR", "league_b.blr", "RESOURCE.M01"}) {
    SCOPED_TRACE(name);
    const std::string dir = scenario::make_empty_dir("zyrdata-own");
    const std::string own = dir + "/" + name;
    scenario::write_file(own, "the user's own league");
    int status = 0;
    // Standard error is joined to the output so that the message can be searched whichever stream
    // it is written to.
    const std::string said = shell("'" + bin + "' '" + dir + "' 2>&1", &status);
    EXPECT_EQ(WEXITSTATUS(status), 1) << said;
    EXPECT_NE(said.find(std::string("already holds a game file (") + name + ")"), std::string::npos)
        << said;
    EXPECT_EQ(scenario::read_file(own), "the user's own league");
    // Still a single entry: the refusal has to come before the first file is written, not halfway
    // through.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  }
  const std::string dir = scenario::make_empty_dir("zyrdata-forced");
  scenario::write_file(dir + "/LEAGUE_A.BLR", "the user's own league");
  scenario::write_file(dir + "/notes.txt", "not a game file");
  int status = 0;
  shell("'" + bin + "' '" + dir + "' --force", &status);
  EXPECT_EQ(status, 0);
  // Neither the forced run nor this one names a seed, so the comparison holds as long as both fall
  // back to the same default.
  const std::string fresh = scenario::make_game_dir("zyrdata-fresh");
  EXPECT_EQ(scenario::read_bytes(dir + "/LEAGUE_A.BLR"),
            scenario::read_bytes(fresh + "/LEAGUE_A.BLR"));
  // Forcing replaces game files but does not clear the folder, so a file with another name has to
  // survive.
  EXPECT_EQ(scenario::read_file(dir + "/notes.txt"), "not a game file");
}

TEST(ZyrDataCommandLine, HelpAndVersion) {
  find_tool();
  const std::string bin = scenario::env("ZYRDATA_BIN");
  // Starts at -1 because shell leaves the status alone when the command cannot be started; that
  // case then fails the check.
  int status = -1;
  const std::string help = shell("'" + bin + "' --help", &status);
  EXPECT_EQ(status, 0);
  for (const char* option : {"--seed", "--force", "--help", "--version"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  const std::string version = shell("'" + bin + "' --version", &status);
  EXPECT_EQ(status, 0);
  // The whole output is compared, newline included. The version is a string macro joined to the
  // text when the test is compiled, so the tool and the test have to be built with the same one.
  EXPECT_EQ(version, "zyrdata " ZYR_VERSION "\n");
}

}  // namespace
