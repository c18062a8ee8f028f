// Every field of the team record by name, with its place in the record: the
// one table that export, import and the field-by-field comparison walk.
//
// Names follow the JSON export ("batters[3].stats.home_runs"), slots count
// from 0 as in the record, and each field knows its JSON pointer and, for a
// player's field that the spreadsheet tables carry, its CSV column.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/team_record.h"

namespace filetool {

enum class Kind {
  text,    // a fixed-width text
  letter,  // one character (bats, throws); 0 is empty
  int8,    // a signed byte (team and position codes)
  int16,   // a little-endian 16-bit integer
};

// What a number field's codes mean, so exports can write them as the pages
// print them.
enum class Code {
  none,
  position,  // formats::posname: C, 1B, ... SS ... PR
  team,      // formats::teamabbr: ATL, BAL, ...
};

// The build writes the table out as constant data (filetool/field_table.h
// makes it, filetool/record_table.h holds it): its texts live as long as the
// process.
struct Field {
  std::string_view name;
  std::string_view pointer;  // JSON pointer of the value
  std::size_t offset = 0;
  std::size_t size = 0;
  Kind kind = Kind::int16;
  // A value that differs from the record's must lie in lo..hi: the type's
  // range, or the table's for a code (a damaged value may stay as it is).
  long lo = -32768, hi = 32767;
  char player = 0;          // 'b' or 'p' for a player's field, else 0
  int slot = -1;            // the player's slot
  std::string_view column;  // CSV column, "" when the tables do not carry it
  Code code = Code::none;
};

// Every field, in record order.
std::span<const Field> record_fields();

// A number field's value, or a text field's bytes up to its first NUL.
long number_of(const Field& f, const BB_TFB& tfb);
std::string text_of(const Field& f, const BB_TFB& tfb);

// A code's readable name ("SS", "ATL"); "" when the value has none (no
// code, or one the table names with an empty text).
std::string code_name(const Field& f, long value);
// The code a name stands for, letter case ignored; false when it names none.
bool code_of(const Field& f, const std::string& name, long& value);
// For a message: " or a position (C, 1B, ...)" after "is not a number".
std::string codes_hint(const Field& f);

// The field's value as a user reads it: a number, or a quoted UTF-8 text.
std::string shown_value(const Field& f, const BB_TFB& tfb);

// Checks a value and stores it into out (number fields: number; text fields:
// bytes, already in the code page). current is the record being replaced: a
// value it already holds is always accepted. A text shorter than its field
// ends in a NUL; the bytes after it are kept when the text is unchanged,
// else zeroed. Returns "" or the problem ("is out of range (0 to 38)").
std::string store_number(const Field& f, const BB_TFB& current, BB_TFB& out, long value);
std::string store_text(const Field& f, const BB_TFB& current, BB_TFB& out,
                       const std::string& bytes);

// The names next changes where the editor would not list them: a slot
// emptied inside the roster as the editor counts it (a player named in a
// later slot), or a player named past its end (after an empty slot, or in
// the last batter slot, which the editor never lists). Each is the name's
// field and the problem ("'' empties a slot inside the roster, ...").
struct RosterProblem {
  const Field* field;
  std::string problem;
};
std::vector<RosterProblem> roster_problems(const BB_TFB& current, const BB_TFB& next);

// The bytes of a text field after its text and its NUL ("" when the text
// fills the field).
std::string tail_of(const Field& f, const BB_TFB& tfb);

// Sets the bytes after a text field's text and its NUL; the problem when
// bytes is not exactly as long as that room.
std::string store_tail(const Field& f, BB_TFB& out, const std::string& bytes);

// One difference between two records.
struct Change {
  const Field* field;
  std::string before, after;  // shown values
};
std::vector<Change> compare(const BB_TFB& a, const BB_TFB& b);

}  // namespace filetool
