// Build-time font generator: renders the game's six bitmap fonts from the
// DejaVu TrueType fonts with FreeType (monochrome hinting) and writes them,
// as BDF text, into one C++ source that the data tool compiles in; or, with
// --builtin, the font the programs carry inside them for the boxes they show
// before the game's own fonts are loaded.
//
//   fontgen FONTDIR OUTPUT.cpp
//   fontgen --builtin FONTDIR OUTPUT.cpp
//
// Every glyph is written as a full cell (advance x ascent + descent) so that
// any BDF reader places it the same way.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct FontSpec {
  const char* name;   // entry name in the image library
  const char* file;   // DejaVu file
  int pixels;         // FreeType pixel size
  int fixed_width;    // advance of every glyph, 0 = proportional
  int cell_height;    // rows of the cell, 0 = ink height + 2
  bool bold_in_cell;  // ink kept off the cell's last column; bold adds no width
};

// Metrics follow from the screen geometry: fields and the editors' headings
// hold 8-pixel characters in 13 rows (a heading ends above the line 13 rows
// below it), the lineup editor 6 x 10 and its bold labels 17 characters on a
// 110-pixel button, list rows are 14 pixels apart, the menu bar is 22 rows
// high, the name plate 35.
constexpr FontSpec kFonts[] = {
    {"EFONT.SYS", "DejaVuSansMono.ttf", 12, 8, 13, false},
    {"mfont.sys", "DejaVuSansMono.ttf", 10, 6, 10, true},
    {"BARFNT.SYS", "DejaVuSansMono.ttf", 11, 7, 13, false},
    {"afont.sys", "DejaVuSans.ttf", 12, 0, 14, false},
    {"PFONT.SYS", "DejaVuSansCondensed.ttf", 13, 0, 14, false},
    {"PIOFNT.SYS", "DejaVuSans-Bold.ttf", 21, 0, 0, false},
};

// The built-in font has the alert font's shape, so that a box laid out in it
// has the size it has in the game's own.
constexpr FontSpec kBuiltin = {"builtin", "DejaVuSans.ttf", 12, 0, 14, false};

constexpr int kFirst = 32;
constexpr int kLast = 126;

struct Glyph {
  int code = 0;
  int advance = 0;
  int left = 0;  // bitmap_left
  int top = 0;   // bitmap_top (rows above the baseline)
  int width = 0;
  int rows = 0;
  std::vector<unsigned char> ink;  // width * rows
};

// Moves the ink left until the cell's last column is free, so that the bold
// copy one pixel to the right stays in the cell; a glyph whose ink is as wide
// as the cell keeps its place.
void keep_last_column_free(Glyph& g) {
  int first = g.width, last = -1;
  for (int y = 0; y < g.rows; ++y)
    for (int x = 0; x < g.width; ++x)
      if (g.ink[static_cast<size_t>(y) * g.width + x]) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  if (last < 0) return;
  const int right = g.left + last, room = g.advance - 2;
  if (right > room) g.left -= std::min(right - room, g.left + first);
}

bool render(FT_Face face, const FontSpec& shape, std::vector<Glyph>& out) {
  if (FT_Set_Pixel_Sizes(face, 0, shape.pixels) != 0) return false;
  for (int code = kFirst; code <= kLast; ++code) {
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    Glyph g;
    g.code = code;
    g.advance =
        shape.fixed_width ? shape.fixed_width : static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.ink.assign(static_cast<size_t>(g.width) * g.rows, 0);
    for (int y = 0; y < g.rows; ++y) {
      const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
      for (int x = 0; x < g.width; ++x)
        g.ink[static_cast<size_t>(y) * g.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    if (shape.bold_in_cell) keep_last_column_free(g);
    out.push_back(std::move(g));
  }
  return true;
}

// Cell rows above and below the baseline for a font's glyphs.
void cell_metrics(const FontSpec& shape, const std::vector<Glyph>& glyphs, int& ascent,
                  int& descent) {
  int ink_top = 0, ink_bottom = 0;
  for (const Glyph& g : glyphs) {
    if (g.rows == 0) continue;
    ink_top = std::max(ink_top, g.top);
    ink_bottom = std::max(ink_bottom, g.rows - g.top);
  }
  if (shape.cell_height == 0) {
    ascent = ink_top + 1;
    descent = ink_bottom + 1;
    return;
  }
  // Keep the descenders, give the rest above the baseline (a row of space on
  // top when there is room); the tallest marks are cut when it is tight.
  descent = std::min(ink_bottom, shape.cell_height / 4);
  ascent = shape.cell_height - descent;
}

__attribute__((format(printf, 2, 3))) void appendf(std::string& s, const char* fmt, ...) {
  char line[256];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(line, sizeof line, fmt, args);
  va_end(args);
  s += line;
}

std::string bdf(const FontSpec& shape, const std::vector<Glyph>& glyphs) {
  int ascent = 0, descent = 0;
  cell_metrics(shape, glyphs, ascent, descent);
  const int height = ascent + descent;
  int max_advance = 0;
  for (const Glyph& g : glyphs) max_advance = std::max(max_advance, g.advance);

  std::string s;
  appendf(s, "STARTFONT 2.1\n");
  appendf(s, "FONT -zyr-%s-medium-r-normal--%d-%d-75-75-%c-%d-iso8859-1\n", shape.name, height,
          height * 10, shape.fixed_width ? 'c' : 'p', max_advance * 10);
  appendf(s, "SIZE %d 75 75\n", height);
  appendf(s, "FONTBOUNDINGBOX %d %d 0 %d\n", max_advance, height, -descent);
  appendf(s, "STARTPROPERTIES %d\n", shape.bold_in_cell ? 3 : 2);
  appendf(s, "FONT_ASCENT %d\n", ascent);
  appendf(s, "FONT_DESCENT %d\n", descent);
  if (shape.bold_in_cell) appendf(s, "BOLD_EXTRA_WIDTH 0\n");
  appendf(s, "ENDPROPERTIES\n");
  appendf(s, "CHARS %d\n", static_cast<int>(glyphs.size()));
  for (const Glyph& g : glyphs) {
    appendf(s, "STARTCHAR C%03d\n", g.code);
    appendf(s, "ENCODING %d\n", g.code);
    appendf(s, "SWIDTH %d 0\n", g.advance * 1000 / std::max(1, height));
    appendf(s, "DWIDTH %d 0\n", g.advance);
    appendf(s, "BBX %d %d 0 %d\n", g.advance, height, -descent);
    appendf(s, "BITMAP\n");
    const int bytes = (g.advance + 7) / 8;
    for (int row = 0; row < height; ++row) {
      std::vector<unsigned char> bits(static_cast<size_t>(bytes), 0);
      const int gy = row - (ascent - g.top);  // glyph bitmap row on this cell row
      if (gy >= 0 && gy < g.rows) {
        for (int x = 0; x < g.width; ++x) {
          const int cx = g.left + x;
          if (cx < 0 || cx >= g.advance) continue;
          if (g.ink[static_cast<size_t>(gy) * g.width + x]) bits[cx >> 3] |= 0x80 >> (cx & 7);
        }
      }
      for (unsigned char b : bits) appendf(s, "%02X", b);
      appendf(s, "\n");
    }
    appendf(s, "ENDCHAR\n");
  }
  appendf(s, "ENDFONT\n");
  return s;
}

// The BDF text as a C++ raw string, split into pieces the compiler accepts.
void write_literal(FILE* out, const std::string& text) {
  const size_t piece = 8000;
  for (size_t i = 0; i < text.size(); i += piece)
    std::fprintf(out, "    R\"zyrbdf(%s)zyrbdf\"\n", text.substr(i, piece).c_str());
}

// The BDF text of one font, or "" after saying why on stderr.
std::string render_font(FT_Library ft, const std::string& dir, const FontSpec& shape) {
  FT_Face face;
  const std::string path = dir + "/" + shape.file;
  if (FT_New_Face(ft, path.c_str(), 0, &face) != 0) {
    std::fprintf(stderr, "fontgen: cannot open %s\n", path.c_str());
    return "";
  }
  std::vector<Glyph> glyphs;
  const bool ok = render(face, shape, glyphs);
  FT_Done_Face(face);
  if (!ok) {
    std::fprintf(stderr, "fontgen: cannot render %s\n", path.c_str());
    return "";
  }
  return bdf(shape, glyphs);
}

void write_font_files(FILE* out, const std::vector<std::string>& texts) {
  std::fprintf(out, "#include \"tools/zyrdata/fonts.h\"\n\nnamespace zyrdata {\n\n");
  std::fprintf(out, "const std::vector<FontFile>& font_files() {\n");
  std::fprintf(out, "  static const std::vector<FontFile> files = {\n");
  for (size_t i = 0; i < texts.size(); ++i) {
    std::fprintf(out, "  {\"%s\",\n", kFonts[i].name);
    write_literal(out, texts[i]);
    std::fprintf(out, "  },\n");
  }
  std::fprintf(out, "  };\n  return files;\n}\n\n}  // namespace zyrdata\n");
}

void write_builtin(FILE* out, const std::string& text) {
  std::fprintf(out, "#include <cstddef>\n\nnamespace text {\n\n");
  std::fprintf(out, "extern const char kBuiltinBdf[] =\n");
  write_literal(out, text);
  std::fprintf(out, "    ;\nextern const size_t kBuiltinBdfSize = sizeof kBuiltinBdf - 1;\n\n");
  std::fprintf(out, "}  // namespace text\n");
}

}  // namespace

int main(int argc, char** argv) {
  const bool builtin = argc == 4 && std::string(argv[1]) == "--builtin";
  if (argc != 3 && !builtin) {
    std::fprintf(stderr, "usage: fontgen [--builtin] FONTDIR OUTPUT.cpp\n");
    return 2;
  }
  const std::string dir = argv[argc - 2], output = argv[argc - 1];
  FT_Library ft;
  if (FT_Init_FreeType(&ft) != 0) {
    std::fprintf(stderr, "fontgen: FreeType does not start\n");
    return 1;
  }
  std::vector<std::string> texts;
  if (builtin) {
    texts.push_back(render_font(ft, dir, kBuiltin));
  } else {
    for (const FontSpec& shape : kFonts) texts.push_back(render_font(ft, dir, shape));
  }
  FT_Done_FreeType(ft);
  for (const std::string& t : texts)
    if (t.empty()) return 1;

  const std::string tmp = output + ".tmp";
  FILE* out = std::fopen(tmp.c_str(), "w");
  if (!out) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", output.c_str());
    return 1;
  }
  std::fprintf(out, "// Generated by fontgen from the DejaVu fonts; do not edit.\n");
  if (builtin)
    write_builtin(out, texts[0]);
  else
    write_font_files(out, texts);
  if (std::fclose(out) != 0 || std::rename(tmp.c_str(), output.c_str()) != 0) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
