// The field table and the JSON export's layout as the build writes them out
// (filetool/table_gen, from the table as filetool/field_table.cpp makes
// it): constant data, with offsets into one text in place of pointers, so
// that a process neither builds them nor has them relocated as it starts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "filetool/record_fields.h"

namespace filetool {

inline constexpr const char* kJsonFormat = "zyrtool team 1";

// A Field, its texts as places in RecordTable::text.
struct PackedField {
  std::uint32_t name, pointer, column;
  std::uint8_t name_size, pointer_size, column_size;
  std::uint16_t offset;
  std::uint8_t size;
  Kind kind;
  Code code;
  char player;
  std::int8_t slot;
  std::int16_t lo, hi;
};

// The layout of a JSON export, which depends on the field table alone:
// everything between two values (brackets closed and opened, line ends,
// indentation, the quoted name and ": ") as one text, so that an export is
// that text's pieces with the values between them.
struct LayoutStep {
  std::uint32_t at, size;  // the piece of `between` before the value
  std::uint16_t offset;    // the value's place in the record
  std::uint8_t width;      // and its bytes
  Kind kind;
  Code code;
};

// A byte of a text as it stands between quotes: its UTF-8, escaped.
struct Glyph {
  char text[7];
  std::uint8_t size;
};

struct JsonLayout {
  std::string_view head;              // up to the key's value
  std::string_view between;           // the head, then each step's piece
  std::span<const LayoutStep> steps;  // one a field, in the table's order
  std::string_view before_uncovered;  // the root's fields closed, "uncovered": { opened
  std::size_t most;                   // the longest export's size, but for its key
  const Glyph* glyphs;                // each byte's, 256 of them (none for 0)
};

struct RecordTable {
  std::string_view text;  // every field's name, pointer and column
  std::span<const PackedField> fields;
  JsonLayout layout;
};

extern const RecordTable kRecordTable;

}  // namespace filetool
