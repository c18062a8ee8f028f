/*
 * Reads, checks, stores and compares the fields of a team record through one table of names,
 * offsets and kinds. record_fields unpacks the constant table once, and the other functions take a
 * Field from it and reach its bytes by offset. The store functions take the record being replaced
 * as well as the one being built, so that a value already there passes even when it breaks the
 * rules. A text's tail is stored after the text, because its room depends on the text's length.
 * roster_problems looks at the finished record, since a gap in a roster shows only across slots.
 */
#include "filetool/record_fields.h"

#include <cstdint>
#include <cstring>

#include "filetool/code_page.h"
#include "filetool/hex.h"
#include "filetool/record_table.h"
#include "formats/field.h"
#include "formats/tables.h"

namespace filetool {
namespace {

const uint8_t* bytes_of(const Field& f, const BB_TFB& tfb) {
  return reinterpret_cast<const uint8_t*>(&tfb) + f.offset;
}
uint8_t* bytes_of(const Field& f, BB_TFB& tfb) {
  return reinterpret_cast<uint8_t*>(&tfb) + f.offset;
}

// 0 is the empty letter. Bytes from 0x7F up are refused along with lower case.
bool letter_accepted(long c) {
  // The editor stores the first character typed, upper-cased.
  return c == 0 || (c >= 0x20 && c < 0x7F && !(c >= 'a' && c <= 'z'));
}

}  // namespace

// Callers may keep pointers to these fields, as compare and roster_problems do: the vector is
// neither changed nor freed after the first call.
std::span<const Field> record_fields() {
  // Unpacked at the first call; never destroyed, as a process may end
  // before it would ever look at it again.
  static const std::vector<Field>* fields = [] {
    const RecordTable& t = kRecordTable;
    auto* v = new std::vector<Field>(t.fields.size());
    const char* text = t.text.data();
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
      const PackedField& p = t.fields[i];
      Field& f = (*v)[i];
      // The views point into the constant text, so no string is copied.
      f.name = std::string_view(text + p.name, p.name_size);
      f.pointer = std::string_view(text + p.pointer, p.pointer_size);
      f.offset = p.offset;
      f.size = p.size;
      f.kind = p.kind;
      f.lo = p.lo;
      f.hi = p.hi;
      f.player = p.player;
      f.slot = p.slot;
      f.column = std::string_view(text + p.column, p.column_size);
      f.code = p.code;
    }
    return v;
  }();
  return *fields;
}

// For number and letter fields only; a text field would be read as a 16-bit number. An int8 keeps
// its sign (0xFF is -1), while a letter is the plain byte, 0 to 255.
long number_of(const Field& f, const BB_TFB& tfb) {
  const uint8_t* p = bytes_of(f, tfb);
  if (f.kind == Kind::int8) return static_cast<int8_t>(p[0]);
  if (f.kind == Kind::letter) return p[0];
  int16_t v;
  // Copied rather than read through a pointer, as the offset need not be aligned for an int16_t.
  // The bytes are taken in the host's order, which has to match the record's.
  std::memcpy(&v, p, 2);
  return v;
}

std::string text_of(const Field& f, const BB_TFB& tfb) {
  const char* p = reinterpret_cast<const char*>(bytes_of(f, tfb));
  // Bounded by the size, because a text that fills its field has no NUL.
  std::size_t n = 0;
  while (n < f.size && p[n] != '\0') ++n;
  return std::string(p, n);
}

std::string tail_of(const Field& f, const BB_TFB& tfb) {
  const std::size_t len = text_of(f, tfb).size();
  // Covers a text that fills the field and one whose NUL is the last byte. In the first case the
  // unsigned subtraction below would wrap round.
  if (len + 1 >= f.size) return "";
  return std::string(reinterpret_cast<const char*>(bytes_of(f, tfb)) + len + 1, f.size - len - 1);
}

std::string code_name(const Field& f, long value) {
  if (f.code == Code::position) return formats::posname_of(static_cast<int>(value));
  if (f.code == Code::team) return formats::teamabbr_of(static_cast<int>(value));
  return "";
}

bool code_of(const Field& f, const std::string& name, long& value) {
  // An empty name is refused at once, or it would match the first code whose own name is empty.
  if (f.code == Code::none || name.empty()) return false;
  // The count is exclusive, so the code kNoFranchise itself cannot be reached by name. When two
  // codes share a name, the lowest wins.
  const int count = f.code == Code::position ? formats::kPositionCodes : formats::kNoFranchise;
  for (int k = 0; k < count; ++k) {
    if (!formats::equal_nocase(code_name(f, k), name)) continue;
    value = k;
    return true;
  }
  return false;
}

std::string codes_hint(const Field& f) {
  if (f.code == Code::position) return " or a position (C, 1B, 2B, 3B, SS, LF, CF, RF, DH, PH, PR)";
  if (f.code == Code::team) return " or a team abbreviation (ATL, BAL, ... WAS)";
  return "";
}

std::string shown_value(const Field& f, const BB_TFB& tfb) {
  if (f.kind != Kind::text && f.kind != Kind::letter) return std::to_string(number_of(f, tfb));
  std::string shown = "'" + to_utf8(text_of(f, tfb)) + "'";
  if (f.kind == Kind::text) {
    // The tail is shown only when it holds something other than zeros, so ordinary texts read
    // cleanly while leftover bytes still appear.
    const std::string tail = tail_of(f, tfb);
    if (tail.find_first_not_of('\0') != std::string::npos) shown += " then bytes " + to_hex(tail);
  }
  return shown;
}

std::string store_number(const Field& f, const BB_TFB& current, BB_TFB& out, long value) {
  // Lets a damaged value stay: with a range of 0 to 38 and 99 in the record, 99 is stored again
  // but 98 is refused.
  const bool same = value == number_of(f, current);
  if (f.kind == Kind::int8) {
    // The type's limits are tested apart from lo and hi, so a field whose range is wider than a
    // byte cannot have its value cut by the cast.
    if (value < -128 || value > 127 || (!same && (value < f.lo || value > f.hi)))
      return "is out of range (" + std::to_string(f.lo) + " to " + std::to_string(f.hi) + ")";
    bytes_of(f, out)[0] = static_cast<uint8_t>(value);
    return "";
  }
  if (value < -32768 || value > 32767 || (!same && (value < f.lo || value > f.hi)))
    return "is out of range (" + std::to_string(f.lo) + " to " + std::to_string(f.hi) + ")";
  const auto v = static_cast<int16_t>(value);
  std::memcpy(bytes_of(f, out), &v, 2);
  return "";
}

std::string store_text(const Field& f, const BB_TFB& current, BB_TFB& out,
                       const std::string& bytes) {
  uint8_t* p = bytes_of(f, out);
  if (f.kind == Kind::letter) {
    if (bytes.size() > 1) return "is more than one character";
    // Cast to unsigned to match number_of: the byte 0xE9 must be 233 on both sides, or an
    // unchanged letter would look new.
    const long c = bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]);
    if (c != number_of(f, current) && !letter_accepted(c))
      return "is not a letter the editor accepts (one character, no lower case)";
    p[0] = static_cast<uint8_t>(c);
    return "";
  }
  const std::string before = text_of(f, current);
  const bool same = bytes == before;
  // A new text must leave a byte for its NUL: a 20-byte field takes 19 characters. One that
  // already fills the field may stay.
  if (bytes.size() > f.size || (bytes.size() == f.size && !same))
    return "is longer than " + std::to_string(f.size - 1) + " characters";
  if (!same) {
    // mended: a text the editor could not have typed is refused, so a
    // roster never loses players to a name it does not count as one.
    for (char ch : bytes)
      if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
        return "holds a control character (a tab, a line end or the like)";
    // An empty name empties the slot; whether that cuts the roster is
    // roster_problems' to say.
    if (f.player != 0 && f.column == "NAME" && !bytes.empty()) {
      // Tested before the length, since three spaces would pass as long enough.
      if (bytes.find_first_not_of(' ') == std::string::npos)
        return "is blank, and the editor counts a player only by a name";
      if (bytes.size() <= 2)
        return "is too short for a player's name (3 to 19 characters; the editor counts a "
               "player only from three)";
    }
  }
  // Copies the whole field, so the bytes after the NUL survive an unchanged text.
  if (same) {
    std::memcpy(p, bytes_of(f, current), f.size);
    return "";
  }
  // Clears the field first, or the end of a longer old text would remain behind the new one.
  std::memset(p, 0, f.size);
  std::memcpy(p, bytes.data(), bytes.size());
  return "";
}

std::string store_tail(const Field& f, BB_TFB& out, const std::string& bytes) {
  // Measured in out, not in the old record, so store_text must have run for this field. With 20
  // bytes and a text of 5, room is 20 - 5 - 1 = 14, and exactly 14 bytes are accepted.
  const std::size_t len = text_of(f, out).size();
  const std::size_t room = len + 1 >= f.size ? 0 : f.size - len - 1;
  if (bytes.size() != room)
    return "holds " + std::to_string(bytes.size()) + " bytes; the text leaves room for " +
           std::to_string(room);
  if (room > 0) std::memcpy(bytes_of(f, out) + len + 1, bytes.data(), room);
  return "";
}

std::vector<Change> compare(const BB_TFB& a, const BB_TFB& b) {
  std::vector<Change> changes;
  for (const Field& f : record_fields()) {
    // Compares raw bytes, so two equal texts with different tails count as a change; shown_value
    // prints the tail that tells them apart.
    if (std::memcmp(bytes_of(f, a), bytes_of(f, b), f.size) == 0) continue;
    changes.push_back({&f, shown_value(f, a), shown_value(f, b)});
  }
  return changes;
}

std::vector<RosterProblem> roster_problems(const BB_TFB& current, const BB_TFB& next) {
  std::vector<RosterProblem> problems;
  for (const char player : {'b', 'p'}) {
    // The index in names is used as the slot number, which relies on the table listing each
    // player's NAME in slot order. Batter names must be present, as one is subtracted from their
    // count below.
    std::vector<const Field*> names;
    for (const Field& f : record_fields())
      if (f.player == player && f.column == "NAME") names.push_back(&f);
    const std::string kind = player == 'b' ? "batters" : "pitchers";
    // The editor lists at most 24 batters: the last batter slot is never
    // shown, and the editor clears it as it loads a team.
    const std::size_t shown = player == 'b' ? names.size() - 1 : names.size();
    // Slots emptied here, and the last slot that still names a player.
    int last_named = -1;
    // A name counts from three characters, here and in the loop that finds end.
    for (std::size_t s = 0; s < names.size(); ++s)
      if (text_of(*names[s], next).size() > 2) last_named = static_cast<int>(s);
    // The roster as the editor counts it: up to the first slot without a name.
    std::size_t end = 0;
    while (end < shown && text_of(*names[end], next).size() > 2) ++end;
    for (std::size_t s = 0; s < names.size(); ++s) {
      const Field& f = *names[s];
      const std::string before = text_of(f, current), after = text_of(f, next);
      // Only new names are reported; one that already stood past the end does not block other
      // changes. With slots 0 to 4 filled, a new name in slot 5 moves end to 6 and passes, while
      // one in slot 6 leaves end at 5 and is reported.
      if (s >= end && after.size() > 2 && after != before) {
        // A player named past the roster's end would never be listed.
        if (s >= shown)
          problems.push_back({&f, "'" + to_utf8(after) + "' is in the last batter slot, " +
                                      "which the editor never lists and clears as it loads " +
                                      "the team (at most " + std::to_string(shown) + " batters)"});
        else
          problems.push_back({&f, "'" + to_utf8(after) + "' is past the end of the roster: " +
                                      "the editor counts " + kind + " only up to the first " +
                                      "empty slot, " + kind + "[" + std::to_string(end) +
                                      "], so this player would not be listed; fill the " +
                                      "slots before it first"});
        continue;
      }
      // Reports only a slot this change empties with a named player after it. With slots 0 to 4
      // filled, emptying slot 2 leaves last_named at 4 and is reported; emptying slot 4 makes
      // last_named 3 and merely shortens the roster.
      if (static_cast<int>(s) >= last_named || !after.empty() || before.empty()) continue;
      problems.push_back({&f,
                          "'' empties a slot inside the roster, and the editor counts "
                          "players only up to the first empty one (" +
                              kind + "[" + std::to_string(last_named) + "] would be lost)"});
    }
  }
  return problems;
}

}  // namespace filetool
