/*
 * Feeds a tiny BDF font, held here as text, through the parser and checks the resulting glyph
 * cells, the text measurements and the pixels drawn on the screen. The fixture loads that font
 * before each test and resets colours, face and screen, because these are shared by the whole
 * process. Drawing tests turn a screen area back into characters, so a failure shows as a picture.
 * Damaged fonts are made by editing one spot of the good font text.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen.h"

namespace {

// Ascent 6, descent 2: cells of 8 rows with the baseline under row 5.
const std::string kFont =
    "STARTFONT 2.1\n"
    "FONT -test-tiny\n"
    "SIZE 8 75 75\n"
    "FONTBOUNDINGBOX 6 8 0 -2\n"
    "STARTPROPERTIES 2\n"
    "FONT_ASCENT 6\n"
    "FONT_DESCENT 2\n"
    "ENDPROPERTIES\n"
    "CHARS 5\n"
    "STARTCHAR A\nENCODING 65\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 5 6 0 0\nBITMAP\n"
    "20\n50\n88\nF8\n88\n88\nENDCHAR\n"
    "STARTCHAR period\nENCODING 46\nDWIDTH 3 0\nBBX 1 1 1 0\nBITMAP\n80\nENDCHAR\n"
    "STARTCHAR g\r\nENCODING 103\r\nDWIDTH 5 0\r\nBBX 4 5 0 -2\r\nBITMAP\r\n"
    "70\r\n90\r\n70\r\n10\r\nE0\r\nENDCHAR\r\n"
    "STARTCHAR far\nENCODING 300\nDWIDTH 6 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
    "STARTCHAR unnamed\nENCODING -1\nDWIDTH 6 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
    "ENDFONT\n";

// Gives 0 when the font is accepted and a negative number when it is refused. For an empty string
// the vector's data pointer may be null, with size 0.
int parse(const std::string& s, text::Font& f) {
  // An exact-size heap copy, so that a read past the end is caught by the sanitizers.
  std::vector<uint8_t> bytes(s.begin(), s.end());
  return text::parse_bdf(bytes.data(), bytes.size(), f);
}

// The on array is read row by row with the glyph's own width as the stride, so column c of row r
// is at r * width + c. The caller supplies the height, since all glyphs share the font's.
std::string cells(const text::Glyph& g, int height) {
  std::string s;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < g.width; ++c) s += g.on[r * g.width + c] ? '#' : '.';
    s += '\n';
  }
  return s;
}

// Screen area as text: '#' foreground 14, '-' background 1, '.' untouched 5.
std::string area(int x0, int y0, int w, int h) {
  std::string s;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      // Any other colour becomes '?', so a stray pixel cannot pass for foreground, background or
      // untouched screen.
      const int p = screen::get_pixel(x, y);
      s += p == 14 ? '#' : p == 1 ? '-' : p == 5 ? '.' : '?';
    }
    s += '\n';
  }
  return s;
}

// Changes the first match alone: "DWIDTH 6 0" therefore edits the glyph A and leaves the later
// ones as they are. If the text is not found, the expectation fails and the string's replace then
// throws, so a test cannot go on with an unedited font.
std::string replace(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return s.replace(at, from.size(), to);
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(parse(kFont, font_), 0);
    text::set_font(&font_);
    text::set_color(14, 1);
    // Foreground, background and the cleared screen get three different colours, which lets area()
    // tell a filled cell from one left untouched.
    text::set_face(0);
    screen::clear(5);
  }
  // Runs before font_ is destroyed, so the text module is not left with this fixture's font.
  void TearDown() override { text::set_font(nullptr); }
  text::Font font_;
};

TEST_F(TextTest, GlyphsSitOnTheBaselineOfTheCell) {
  EXPECT_EQ(font_.height, 8);
  // The top row of a bitmap is the ascent minus its height minus its y offset. For A that is 6 - 6
  // - 0 = 0, for the period 6 - 1 - 0 = 5, and for g, which hangs below the baseline, 6 - 5 + 2 =
  // 3.
  EXPECT_EQ(cells(font_.glyphs['A'], 8),
            "..#...\n"
            ".#.#..\n"
            "#...#.\n"
            "#####.\n"
            "#...#.\n"
            "#...#.\n"
            "......\n"
            "......\n");
  EXPECT_EQ(cells(font_.glyphs['.'], 8), "...\n...\n...\n...\n...\n.#.\n...\n...\n");
  EXPECT_EQ(cells(font_.glyphs['g'], 8),
            ".....\n.....\n.....\n.###.\n#..#.\n.###.\n...#.\n###..\n");
  EXPECT_EQ(font_.glyphs['B'].width, 0);
  EXPECT_EQ(font_.glyphs[300 & 255].width, 0);  // code 300 is not folded onto 44
}

TEST_F(TextTest, FacesSetWidths) {
  const struct {
    // Bit 1 adds one column to each glyph, so 6 + 3 + 5 = 14 becomes 7 + 4 + 6 = 17. Bit 0x20
    // changes no width.
    int face, a, string;
  } faces[] = {{0, 6, 6 + 3 + 5}, {0x20, 6, 14}, {1, 7, 7 + 4 + 6}, {0x21, 7, 17}};
  for (const auto& f : faces) {
    text::set_face(f.face);
    EXPECT_EQ(text::char_width('A'), f.a) << f.face;
    EXPECT_EQ(text::string_width("A.g"), f.string) << f.face;
    // The font has no Z. In the wider faces it must not add even the one extra column, so the
    // result stays 7.
    EXPECT_EQ(text::string_width("AZ"), f.a) << "missing glyphs take no room";
    EXPECT_EQ(text::char_height(), 8);
  }
}

TEST_F(TextTest, PutStringFillsTheCellUnlessTransparent) {
  text::put_string("A.", 10, 20);
  // The area starts one pixel before the string and ends one after it: 6 + 3 columns and 8 rows
  // become 11 by 10. The untouched rim proves that nothing spills out of the cells.
  EXPECT_EQ(area(9, 19, 11, 10),
            "...........\n"
            ".--#------.\n"
            ".-#-#-----.\n"
            ".#---#----.\n"
            ".#####----.\n"
            ".#---#----.\n"
            ".#---#--#-.\n"
            ".---------.\n"
            ".---------.\n"
            "...........\n");
  screen::clear(5);
  text::set_face(text::kFaceTransparent | text::kFaceBold);
  text::put_string("A", 10, 20);
  // Bold draws each pixel again one column to the right, so the five-pixel bar of A becomes six.
  // The gaps keep colour 5 because the face is transparent.
  EXPECT_EQ(area(9, 19, 9, 8),
            ".........\n"
            "...##....\n"
            "..####...\n"
            ".##..##..\n"
            ".######..\n"
            ".##..##..\n"
            ".##..##..\n"
            ".........\n");
  text::set_face(text::kFaceBold);
  screen::clear(5);
  text::put_string("A", 10, 20);
  EXPECT_EQ(area(9, 20, 9, 1), ".--##---.\n");  // the cell is one column wider
}

// A font that says so keeps bold in its cells: the pitch stays, and a bold
// stroke at a cell's last column goes no further.
TEST_F(TextTest, BoldInTheCellKeepsThePitch) {
  text::Font narrow;
  ASSERT_EQ(parse(replace(replace(kFont, "STARTPROPERTIES 2", "STARTPROPERTIES 3"),
                          "FONT_DESCENT 2\n", "FONT_DESCENT 2\nBOLD_EXTRA_WIDTH 0\n"),
                  narrow),
            0);
  text::set_font(&narrow);
  text::set_face(text::kFaceBold);
  EXPECT_EQ(text::string_width("A.g"), 6 + 3 + 5);
  // With the background in the colour of the cleared screen, just the strokes show. Each bar fills
  // columns 0 to 5 of its cell, so two cells of six give twelve pixels without a gap.
  text::set_color(14, 5);
  text::put_string("AA", 10, 20);
  EXPECT_EQ(area(9, 23, 14, 1), ".############.\n");  // the bar of each A, five wide, doubled
  text::set_color(14, 1);
  screen::clear(5);
  text::put_string("A", 10, 20);
  EXPECT_EQ(area(9, 22, 8, 1), ".##--##.\n");  // no pixel past the six columns
  EXPECT_NE(
      parse(replace(kFont, "FONT_DESCENT 2\n", "FONT_DESCENT 2\nBOLD_EXTRA_WIDTH 2\n"), narrow), 0);
}

TEST_F(TextTest, PutStringClipsAtTheEdges) {
  // Drawn whole away from the edges, the string is the reference: at an edge
  // the part on the screen is that, and nothing else on the screen changes.
  const int w = text::string_width("AgA"), h = 8;
  text::put_string("AgA", 100, 100);
  // Pixel (i, j) of the string is stored at j * w + i, with w = 6 + 5 + 6 = 17.
  std::vector<int> whole;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) whole.push_back(screen::get_pixel(100 + i, 100 + j));
  const struct {
    int x, y;
    bool seen;
  } cases[] = {{-3, -4, true},
               {636, 476, true},
               {-100000, 10, false},
               {10, 100000, false},
               {10, -100000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    screen::clear(5);
    text::put_string("AgA", c.x, c.y);
    int wrong = 0, shown = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const long i = long{x} - c.x, j = long{y} - c.y;
        // Maps the screen pixel back into the reference. At (-3, -4) the screen's corner must show
        // column 3 of row 4; a pixel outside the string must still be 5.
        const int want = i >= 0 && i < w && j >= 0 && j < h ? whole[j * w + i] : 5;
        wrong += screen::get_pixel(x, y) != want;
        // Counts the pixels expected, not those found, so it confirms that each case really is
        // partly visible or wholly off the screen. At (636, 476) that is 4 x 4 = 16.
        shown += want != 5;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(shown > 0, c.seen);
  }
  screen::clear(5);
  // The second A starts at 636, so its last two columns and the two letters after it fall past the
  // right edge.
  text::put_string("AAAA", 630, 0);
  EXPECT_EQ(screen::get_pixel(639, 1), 14);  // column 3 of the second A
  EXPECT_EQ(screen::get_pixel(639, 2), 1);
  text::put_string("A", -2, 30);
  EXPECT_EQ(screen::get_pixel(0, 30), 14);  // column 2 of its top row
  EXPECT_EQ(screen::get_pixel(1, 30), 1);
}

// Each entry breaks one rule of the format. The glyphs with codes 300 and -1 get no place in the
// table but still count towards CHARS, which is why 5 is accepted while 4 and 6 are not.
TEST_F(TextTest, DamagedFontsAreRefusedAndLeaveTheFontAlone) {
  const struct {
    const char* name;
    std::string bdf;
  } damaged[] = {
      {"not a BDF", "hello\n"},
      {"empty", ""},
      {"more glyphs than CHARS", replace(kFont, "CHARS 5", "CHARS 4")},
      {"fewer glyphs than CHARS", replace(kFont, "CHARS 5", "CHARS 6")},
      {"bitmap rows missing", replace(kFont, "BBX 5 6 0 0", "BBX 5 7 0 0")},
      {"short bitmap row", replace(kFont, "80\nENDCHAR", "8\nENDCHAR")},
      {"not hex", replace(kFont, "F8\n", "FG\n")},
      {"huge BBX", replace(kFont, "BBX 5 6 0 0", "BBX 5 600000 0 0")},
      {"overflowing BBX", replace(kFont, "BBX 5 6 0 0", "BBX 5 99999999999999999999 0 0")},
      {"negative DWIDTH", replace(kFont, "DWIDTH 6 0", "DWIDTH -6 0")},
      {"huge ascent", replace(kFont, "FONT_ASCENT 6", "FONT_ASCENT 70000")},
      {"no bounding box", replace(kFont, "FONTBOUNDINGBOX 6 8 0 -2\n", "")},
      {"no BBX", replace(kFont, "BBX 1 1 1 0\n", "")},
      {"no ENCODING", replace(kFont, "ENCODING 46\n", "")},
      {"glyph inside glyph", replace(kFont, "BITMAP\n80\nENDCHAR\n", "STARTCHAR x\n")},
      {"no glyph at all", "STARTFONT 2.1\nFONTBOUNDINGBOX 6 8 0 -2\nCHARS 0\nENDFONT\n"},
  };
  for (const auto& d : damaged) {
    text::Font f;
    EXPECT_LT(parse(d.bdf, f), 0) << d.name;
    EXPECT_FALSE(f.loaded()) << d.name;
  }
  // Cut short anywhere before its end, the font is refused.
  const size_t end = kFont.find("ENDFONT");
  // The range includes the cut right before ENDFONT: with all glyphs complete, the missing end
  // line alone must refuse the font.
  for (size_t n = 0; n <= end; ++n) {
    text::Font f;
    ASSERT_LT(parse(kFont.substr(0, n), f), 0) << n;
  }
  // A failed parse keeps what the caller had.
  EXPECT_LT(parse("STARTFONT 2.1\n", font_), 0);
  EXPECT_EQ(font_.glyphs['A'].width, 6);
}

TEST_F(TextTest, WithoutAFontNothingIsDrawnOrMeasured) {
  text::set_font(nullptr);
  // The generation count stands in for comparing the whole screen: if it has not moved, the call
  // reported no drawing.
  const uint64_t g = screen::generation();
  text::put_string("A", 10, 10);
  EXPECT_EQ(screen::generation(), g);
  EXPECT_EQ(text::string_width("A"), 0);
  EXPECT_EQ(text::char_height(), 0);
}

}  // namespace
