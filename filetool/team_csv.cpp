#include "filetool/team_csv.h"

#include <csv.h>

#include <map>
#include <set>
#include <utility>

#include "filetool/code_page.h"
#include "filetool/record_fields.h"

namespace filetool {
namespace {

constexpr const char* kSlotColumn = "SLOT";

// The fields a table carries, by slot and column.
using Columns = std::map<std::pair<int, std::string>, const Field*>;

const Columns& columns_of(char player) {
  static const Columns batters = [] {
    Columns c;
    for (const Field& f : record_fields())
      if (f.player == 'b' && !f.column.empty()) c[{f.slot, f.column}] = &f;
    return c;
  }();
  static const Columns pitchers = [] {
    Columns c;
    for (const Field& f : record_fields())
      if (f.player == 'p' && !f.column.empty()) c[{f.slot, f.column}] = &f;
    return c;
  }();
  return player == 'b' ? batters : pitchers;
}

// The fields of one slot in record order.
std::vector<const Field*> slot_fields(char player, int slot) {
  std::vector<const Field*> out;
  for (const Field& f : record_fields())
    if (f.player == player && f.slot == slot && !f.column.empty()) out.push_back(&f);
  return out;
}

std::string quoted(const std::string& text) {
  std::string out(2 * text.size() + 2, '\0');
  out.resize(csv_write(out.data(), out.size(), text.data(), text.size()));
  return out;
}

std::string table(const BB_TFB& tfb, char player, int slots) {
  std::string out = kSlotColumn;
  for (const Field* f : slot_fields(player, 0)) out += "," + f->column;
  out += "\n";
  for (int s = 0; s < slots; ++s) {
    out += std::to_string(s);
    for (const Field* f : slot_fields(player, s)) {
      out += ",";
      if (f->kind == Kind::text || f->kind == Kind::letter)
        out += quoted(to_utf8(text_of(*f, tfb)));
      else
        out += std::to_string(number_of(*f, tfb));
    }
    out += "\n";
  }
  return out;
}

using Rows = std::vector<std::vector<std::string>>;

struct ParseState {
  Rows rows;
  std::vector<std::string> row;
};

void on_cell(void* s, std::size_t len, void* data) {
  auto* st = static_cast<ParseState*>(data);
  st->row.emplace_back(static_cast<const char*>(s), len);
}
void on_row(int, void* data) {
  auto* st = static_cast<ParseState*>(data);
  st->rows.push_back(std::move(st->row));
  st->row.clear();
}
int no_space(unsigned char) {
  return 0;
}

// The rows of a CSV text; false with problem when it cannot be parsed.
bool parse(std::string_view text, Rows& rows, std::string& problem) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  csv_parser p;
  if (csv_init(&p, CSV_STRICT | CSV_STRICT_FINI) != 0) {
    problem = "cannot be read (out of memory)";
    return false;
  }
  csv_set_space_func(&p, no_space);
  ParseState st;
  bool ok = csv_parse(&p, text.data(), text.size(), on_cell, on_row, &st) == text.size() &&
            csv_fini(&p, on_cell, on_row, &st) == 0;
  if (!ok) problem = std::string("is not a CSV table: ") + csv_strerror(csv_error(&p));
  csv_free(&p);
  rows = std::move(st.rows);
  return ok;
}

// A whole number, blanks around it allowed; false when the cell is not one.
bool whole_number(const std::string& cell, long& value) {
  const std::size_t b = cell.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const std::size_t e = cell.find_last_not_of(' ');
  std::string s = cell.substr(b, e - b + 1);
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size() || s.size() > 12) return false;
  for (std::size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  value = std::stol(s);
  return true;
}

class TableReader {
 public:
  TableReader(char player, int slots, const CsvInput& in, const BB_TFB& current, BB_TFB& out,
              std::vector<std::string>& problems)
      : player_(player),
        slots_(slots),
        in_(in),
        current_(current),
        out_(out),
        problems_(problems) {}

  void read() {
    Rows rows;
    std::string problem;
    if (!parse(in_.text, rows, problem)) return report(in_.label + ": " + problem);
    if (rows.empty()) return report(in_.label + ": is empty (no header row)");
    if (!read_header(rows[0])) return;
    std::set<int> slots_seen;
    for (std::size_t r = 1; r < rows.size(); ++r)
      read_row(rows[r], static_cast<int>(r + 1), slots_seen);
    for (int s = 0; s < slots_; ++s)
      if (slots_seen.count(s) == 0) report(in_.label + ": no row for slot " + std::to_string(s));
  }

 private:
  void report(const std::string& p) { problems_.push_back(p); }

  bool read_header(const std::vector<std::string>& header) {
    const std::size_t before = problems_.size();
    std::set<std::string> wanted = {kSlotColumn};
    for (const Field* f : slot_fields(player_, 0)) wanted.insert(f->column);
    std::set<std::string> seen;
    for (std::size_t c = 0; c < header.size(); ++c) {
      const std::string& name = header[c];
      if (wanted.count(name) == 0)
        report(in_.label + " row 1: unknown column '" + name + "'");
      else if (!seen.insert(name).second)
        report(in_.label + " row 1: column " + name + " appears twice");
      else if (name == kSlotColumn)
        slot_column_ = c;
    }
    for (const std::string& name : wanted)
      if (seen.count(name) == 0) report(in_.label + " row 1: column " + name + " is missing");
    header_ = header;
    return problems_.size() == before;
  }

  void read_row(const std::vector<std::string>& row, int number, std::set<int>& slots_seen) {
    const std::string at = in_.label + " row " + std::to_string(number);
    if (row.size() != header_.size())
      return report(at + ": has " + std::to_string(row.size()) + " cells, the header has " +
                    std::to_string(header_.size()));
    long slot = -1;
    if (!whole_number(row[slot_column_], slot) || slot < 0 || slot >= slots_)
      return report(at + ", column SLOT: '" + row[slot_column_] + "' is not a slot (0 to " +
                    std::to_string(slots_ - 1) + ")");
    if (!slots_seen.insert(static_cast<int>(slot)).second)
      return report(at + ", column SLOT: slot " + std::to_string(slot) + " appears twice");
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c == slot_column_) continue;
      const Field& f = *columns_of(player_).at({static_cast<int>(slot), header_[c]});
      const std::string problem = store(f, row[c]);
      if (!problem.empty()) report(at + ", column " + header_[c] + ": '" + row[c] + "' " + problem);
    }
  }

  std::string store(const Field& f, const std::string& cell) {
    if (f.kind == Kind::text || f.kind == Kind::letter) {
      std::string bytes, problem;
      if (!from_utf8(cell, bytes, problem)) return problem;
      return store_text(f, current_, out_, bytes);
    }
    long value = 0;
    if (!whole_number(cell, value)) return "is not a number";
    return store_number(f, current_, out_, value);
  }

  char player_;
  int slots_;
  const CsvInput& in_;
  const BB_TFB& current_;
  BB_TFB& out_;
  std::vector<std::string>& problems_;
  std::vector<std::string> header_;
  std::size_t slot_column_ = 0;
};

}  // namespace

CsvTables export_csv(const BB_TFB& tfb) {
  return {table(tfb, 'b', formats::kBatterSlots), table(tfb, 'p', formats::kPitcherSlots)};
}

bool import_csv(const CsvInput& batters, const CsvInput& pitchers, const BB_TFB& current,
                BB_TFB& out, std::vector<std::string>& problems) {
  const std::size_t before = problems.size();
  out = current;
  TableReader('b', formats::kBatterSlots, batters, current, out, problems).read();
  TableReader('p', formats::kPitcherSlots, pitchers, current, out, problems).read();
  return problems.size() == before;
}

}  // namespace filetool
