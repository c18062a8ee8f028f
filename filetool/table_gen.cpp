// table_gen OUT: writes the field table and the JSON export's layout as C++
// constant data into OUT (the build compiles it into the filetool library),
// so that no process has to build either.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "filetool/field_table.h"

namespace {

using filetool::Code;
using filetool::Kind;

// A C++ string literal of text, any byte written so that it reads back the
// same. A line end ends a line of the source, so the layout reads as the
// export will.
std::string literal(std::string_view text, bool break_lines = false) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c == '\n') {
      out += break_lines ? "\\n\"\n    \"" : "\\n";
    } else if (c >= 0x20 && c < 0x7F) {
      out += ch;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

const char* kind_name(Kind k) {
  switch (k) {
    case Kind::text:
      return "Kind::text";
    case Kind::letter:
      return "Kind::letter";
    case Kind::int8:
      return "Kind::int8";
    case Kind::int16:
      break;
  }
  return "Kind::int16";
}

const char* code_name(Code c) {
  switch (c) {
    case Code::position:
      return "Code::position";
    case Code::team:
      return "Code::team";
    case Code::none:
      break;
  }
  return "Code::none";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: table_gen OUT\n";
    return 2;
  }
  const std::vector<filetool::table::BuiltField> fields = filetool::table::build_fields();
  const filetool::table::BuiltLayout layout = filetool::table::lay_out(fields);

  // Every name, pointer and column in one text; a column once.
  std::string text;
  std::vector<std::size_t> lines;  // where each field's texts end, a line of the source each
  std::map<std::string, std::size_t> columns;
  const auto place = [&](const std::string& t) {
    const std::size_t at = text.size();
    text += t;
    return at;
  };
  std::ostringstream o;
  o << "// Made by the build (filetool/table_gen from filetool/field_table.cpp): do not edit.\n"
       "#include \"filetool/record_table.h\"\n\n"
       "namespace filetool {\n"
       "namespace {\n\n"
       "constexpr PackedField kFields[] = {\n";
  for (const auto& f : fields) {
    const std::size_t name = place(f.name), pointer = place(f.pointer);
    auto column = columns.find(f.column);
    if (column == columns.end()) column = columns.emplace(f.column, place(f.column)).first;
    if (!std::in_range<std::uint8_t>(f.name.size()) ||
        !std::in_range<std::uint8_t>(f.pointer.size()) ||
        !std::in_range<std::uint32_t>(column->second) ||
        !std::in_range<std::uint8_t>(f.column.size()) || !std::in_range<std::uint16_t>(f.offset) ||
        !std::in_range<std::uint8_t>(f.size) || !std::in_range<std::int8_t>(f.slot) ||
        !std::in_range<std::int16_t>(f.lo) || !std::in_range<std::int16_t>(f.hi)) {
      std::cerr << "table_gen: " << f.name << " does not fit a PackedField\n";
      return 1;
    }
    o << "    {" << name << ", " << pointer << ", " << column->second << ", " << f.name.size()
      << ", " << f.pointer.size() << ", " << f.column.size() << ", " << f.offset << ", " << f.size
      << ", " << kind_name(f.kind) << ", " << code_name(f.code) << ", "
      << static_cast<int>(f.player) << ", " << f.slot << ", " << f.lo << ", " << f.hi << "},\n";
    lines.push_back(text.size());
  }
  if (!std::in_range<std::uint32_t>(text.size()) ||
      !std::in_range<std::uint32_t>(layout.between.size())) {
    std::cerr << "table_gen: the texts are too long for a PackedField\n";
    return 1;
  }
  o << "};\n\n"
       "constexpr char kText[] =";
  for (std::size_t k = 0, from = 0; k < lines.size(); from = lines[k++])
    o << "\n    " << literal(std::string_view(text).substr(from, lines[k] - from));
  o << ";\n\n"
       "constexpr char kBetween[] =\n    "
    << literal(layout.between, true)
    << ";\n\n"
       "constexpr LayoutStep kSteps[] = {\n";
  for (const auto& s : layout.steps)
    o << "    {" << s.at << ", " << s.size << ", " << s.offset << ", " << int{s.width} << ", "
      << kind_name(s.kind) << ", " << code_name(s.code) << "},\n";
  o << "};\n\n"
       "constexpr Glyph kGlyphs[256] = {\n";
  for (const std::string& g : layout.glyphs) {
    if (g.size() > 6) {
      std::cerr << "table_gen: a glyph is longer than a Glyph holds\n";
      return 1;
    }
    o << "    {" << literal(g) << ", " << g.size() << "},\n";
  }
  o << "};\n\n"
       "}  // namespace\n\n"
       "constexpr RecordTable kRecordTable = {\n"
       "    std::string_view(kText, sizeof kText - 1),\n"
       "    kFields,\n"
       "    {\n"
       "        std::string_view(kBetween, "
    << layout.head.size()
    << "),\n"
       "        std::string_view(kBetween, sizeof kBetween - 1),\n"
       "        kSteps,\n"
       "        "
    << literal(layout.before_uncovered) << ",\n        " << layout.most
    << ",\n"
       "        kGlyphs,\n"
       "    },\n"
       "};\n\n"
       "}  // namespace filetool\n";

  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << o.str();
  out.close();
  if (!out) {
    std::cerr << "table_gen: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
