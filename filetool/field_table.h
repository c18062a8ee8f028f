// The field table and the JSON export's layout as the build makes them:
// filetool/table_gen writes both out as constant data (kRecordTable, which
// record_fields() and the JSON export read), so that a process builds
// neither. The table is made here as it is described, name by name; the
// tests hold the compiled data to what these give.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "filetool/record_fields.h"
#include "filetool/record_table.h"

namespace filetool::table {

// A field as Field holds it, its texts owned.
struct BuiltField {
  std::string name, pointer;
  std::size_t offset = 0, size = 0;
  Kind kind = Kind::int16;
  long lo = -32768, hi = 32767;
  char player = 0;
  int slot = -1;
  std::string column;
  Code code = Code::none;
};

// Every field, in record order.
std::vector<BuiltField> build_fields();

// The JSON export's layout of those fields, as kRecordTable.layout holds it.
struct BuiltLayout {
  std::string head, between, before_uncovered;
  std::vector<LayoutStep> steps;
  std::size_t most = 0;
  std::vector<std::string> glyphs;  // each byte's, as Glyph holds it
};
BuiltLayout lay_out(const std::vector<BuiltField>& fields);

}  // namespace filetool::table
