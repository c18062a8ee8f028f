/*
 * Turns the players' fields of a team record into CSV text and back. Export walks the fields slot
 * by slot. Import runs in two stages: CsvReader passes text to libcsv, whose callbacks gather
 * cells into a shared State and hand each finished row to the table or to a sink; RowReader then
 * finds the field of each cell by slot and column and stores it over the current record. A
 * CsvReader takes its chunks through feed in order and then one finish, and its first problem
 * makes each later call fail. The roster is checked last, once all cells are stored without a
 * problem.
 */
#include "filetool/team_csv.h"

#include <csv.h>

#include <map>
#include <set>
#include <utility>

#include "filetool/code_page.h"
#include "filetool/record_fields.h"

namespace filetool {

// The fields a table carries, by slot and column, and the columns of slot 0
// in record order: built once from the field table.
struct TableColumns {
  std::map<std::pair<int, std::string>, const Field*> by_slot;
  // Export prints the header from slot 0 alone, and import checks a header against slot 0 alone,
  // so every slot must carry the same columns in the same order.
  std::vector<std::vector<const Field*>> slots;
};

namespace {

constexpr std::size_t kMostCell = 4096;
constexpr std::size_t kMostCells = 1024;
constexpr std::size_t kMostShown = 40;

// Both tables are built on the first call and shared afterwards. They keep pointers into
// record_fields(). Any player other than 'b' gets the pitchers' table.
const TableColumns& columns_of(char player) {
  static const auto build = [](char kind) {
    TableColumns c;
    c.slots.resize(kind == 'b' ? formats::kBatterSlots : formats::kPitcherSlots);
    for (const Field& f : record_fields())
      if (f.player == kind && !f.column.empty()) {
        c.by_slot[{f.slot, std::string(f.column)}] = &f;
        c.slots[f.slot].push_back(&f);
      }
    return c;
  };
  static const TableColumns batters = build('b'), pitchers = build('p');
  return player == 'b' ? batters : pitchers;
}

std::string quoted(const std::string& text) {
  // The worst case is a text of nothing but quotes: each is doubled and two enclose the whole. For
  // a"b the buffer has 8 bytes, csv_write fills 6 of them, and the resize drops the rest.
  std::string out(2 * text.size() + 2, '\0');
  out.resize(csv_write(out.data(), out.size(), text.data(), text.size()));
  return out;
}

// Text is always quoted, so separators and quotes in a name survive. A number with a code name is
// written as that name, which store turns back through code_of.
std::string cell_of(const Field& f, const BB_TFB& tfb) {
  if (f.kind == Kind::text || f.kind == Kind::letter) return quoted(to_utf8(text_of(f, tfb)));
  const long v = number_of(f, tfb);
  const std::string name = code_name(f, v);
  return name.empty() ? std::to_string(v) : name;
}

std::string table(const BB_TFB& tfb, const std::string& key, char player) {
  const TableColumns& c = columns_of(player);
  std::string out = std::string(kKeyColumn) + "," + kSlotColumn;
  for (const Field* f : c.slots[0]) (out += ',') += f->column;
  out += "\n";
  const std::string k =
      key.find_first_of(",;\t\"\r\n") == std::string::npos ? to_utf8(key) : quoted(to_utf8(key));
  for (std::size_t s = 0; s < c.slots.size(); ++s) {
    out += k;
    out += ",";
    out += std::to_string(s);
    for (const Field* f : c.slots[s]) {
      out += ",";
      out += cell_of(*f, tfb);
    }
    out += "\n";
  }
  return out;
}

std::string cut(const std::string& text) {
  if (text.size() <= kMostShown) return text;
  // Steps back over UTF-8 continuation bytes so that no character is split. With a two-byte
  // character at bytes 39 and 40, end moves from 40 to 39 and the character is left out whole.
  std::size_t end = kMostShown;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "... (" + std::to_string(text.size()) + " bytes)";
}

// What a table of more rows than max_rows would be more than.
std::string rows_held(std::size_t max_rows) {
  return max_rows > formats::kBatterSlots
             ? "more than the tables of every team of the directory hold"
             : "more than a team's table holds";
}

// Stands in for libcsv's own test for blanks, which would strip them from the ends of an unquoted
// cell. Text fields keep theirs; whole_number and trimmed take spaces off where a number, code or
// key is wanted.
int no_space(unsigned char) {
  return 0;
}

// A whole number, blanks around it allowed; false when the cell is not one.
bool whole_number(const std::string& cell, long& value) {
  const std::size_t b = cell.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const std::size_t e = cell.find_last_not_of(' ');
  std::string s = cell.substr(b, e - b + 1);
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  // A sign with no digits is refused, and so is anything over 12 characters with its sign, which
  // keeps stol within a 64-bit long. A cell of " +12 " gives 12.
  if (i == s.size() || s.size() > 12) return false;
  for (std::size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  value = std::stol(s);
  return true;
}

std::string trimmed(const std::string& cell) {
  const std::size_t b = cell.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return cell.substr(b, cell.find_last_not_of(' ') - b + 1);
}

}  // namespace

// What the libcsv callbacks share with the reader through their data pointer. They cannot stop the
// parser, so they set failed and ignore what follows, and feed or finish turns the flag into a
// problem. cell_bytes and row carry over from one chunk to the next.
struct CsvReader::State {
  csv_parser parser;
  bool started = false, failed = false;
  std::size_t max_rows = 0, cell_bytes = 0, rows_seen = 0;
  int row_number = 0;
  std::vector<std::string> row;
  CsvReader* reader = nullptr;
};

namespace {

void on_cell(void* s, std::size_t len, void* data) {
  auto* st = static_cast<CsvReader::State*>(data);
  if (st->failed) return;
  if (st->row.size() >= kMostCells) return;
  // Copied at once, because libcsv reuses its buffer for the next cell.
  st->row.emplace_back(static_cast<const char*>(s), len);
}

}  // namespace

CsvReader::CsvReader(std::string label, std::size_t max_rows) : state_(new State) {
  table_.label = std::move(label);
  state_->max_rows = max_rows;
  // The callbacks reach the table and the sink through this pointer, so a reader must stay at its
  // address; copying is deleted.
  state_->reader = this;
}

CsvReader::~CsvReader() {
  // The parser is unset until csv_init succeeds in start, and only then may csv_free touch it.
  if (state_->started) csv_free(&state_->parser);
  delete state_;
}

bool CsvReader::start(std::string_view chunk) {
  // The separator is the one the header row uses most: a spreadsheet saves
  // with ';' where the decimal mark is a comma, or with tabs.
  const std::size_t nl = std::min(chunk.find('\n'), chunk.size());
  std::size_t commas = 0, semis = 0, tabs = 0;
  bool quoted_now = false;
  for (std::size_t i = 0; i < nl; ++i) {
    const char ch = chunk[i];
    // Separators inside quotes do not count. A doubled quote flips the flag twice and so leaves it
    // as it was.
    if (ch == '"') quoted_now = !quoted_now;
    if (quoted_now) continue;
    commas += ch == ',';
    semis += ch == ';';
    tabs += ch == '\t';
  }
  unsigned char delim = ',';
  // A tie goes to the comma first, then to the semicolon. The header KEY;SLOT;"A,B" counts two
  // semicolons and no comma, so ';' is taken.
  if (semis > commas && semis >= tabs) delim = ';';
  if (tabs > commas && tabs > semis) delim = '\t';
  // Strict mode makes a stray quote an error instead of part of the cell, and CSV_STRICT_FINI does
  // the same for a text that ends inside a quoted cell.
  if (csv_init(&state_->parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
    problem_ = table_.label + ": cannot be read (out of memory)";
    return false;
  }
  csv_set_space_func(&state_->parser, no_space);
  csv_set_delim(&state_->parser, delim);
  state_->started = true;
  return true;
}

namespace {

// Called by libcsv at the end of each row. The first row becomes the header; later ones count
// against max_rows. A row of one empty cell is dropped but still advances row_number, so messages
// about later rows keep their count.
void on_row(int, void* data) {
  auto* st = static_cast<CsvReader::State*>(data);
  ++st->row_number;
  if (st->failed) return;
  CsvTable& t = st->reader->table();
  if (st->row.size() >= kMostCells) {
    st->failed = true;
    return;
  }
  if (t.header.empty() && st->row_number == 1) {
    t.header = std::move(st->row);
  } else if (st->rows_seen >= st->max_rows) {
    st->failed = true;
  } else if (!(st->row.size() == 1 && st->row[0].empty())) {
    ++st->rows_seen;
    if (st->reader->sink()) {
      st->reader->sink()(t, st->row, st->row_number);
    } else {
      t.rows.push_back(std::move(st->row));
      t.row_numbers.push_back(st->row_number);
    }
  }
  // The row may have been moved from or changed by the sink, so it is emptied before on_cell adds
  // the next row's cells.
  st->row.clear();
}

}  // namespace

bool CsvReader::feed(std::string_view chunk) {
  if (!problem_.empty()) return false;
  if (!state_->started) {
    // The byte order mark and the separator are looked for in the first chunk only, so that chunk
    // should hold the whole header row.
    if (chunk.substr(0, 3) == "\xEF\xBB\xBF") chunk.remove_prefix(3);
    if (!start(chunk)) return false;
  }
  // One cell may not grow past its bound: libcsv keeps a cell whole.
  for (char ch : chunk) {
    // Counts raw bytes since the last separator, whichever one the table uses, and goes on across
    // chunks. The limit here is a coarse 4 * 4096 = 16384 bytes; finish applies the exact one to
    // the rows kept in the table.
    if (ch == ',' || ch == ';' || ch == '\t' || ch == '\n')
      state_->cell_bytes = 0;
    else if (++state_->cell_bytes > 4 * kMostCell) {
      problem_ = table_.label + ": holds a cell of more than " + std::to_string(kMostCell) +
                 " bytes, far more than any field";
      return false;
    }
  }
  const std::size_t used =
      csv_parse(&state_->parser, chunk.data(), chunk.size(), on_cell, on_row, state_);
  if (state_->failed) {
    problem_ =
        state_->rows_seen >= state_->max_rows
            ? table_.label + ": has more than " + std::to_string(state_->max_rows) + " rows, " +
                  rows_held(state_->max_rows)
            : table_.label + ": has a row of more than " + std::to_string(kMostCells) + " cells";
    return false;
  }
  // csv_parse stops early only on an error, so a short count means malformed text.
  if (used != chunk.size()) {
    problem_ = table_.label + ": is not a CSV table: " + csv_strerror(csv_error(&state_->parser));
    return false;
  }
  return true;
}

bool CsvReader::finish() {
  if (!problem_.empty()) return false;
  // A reader that was never fed still needs its parser set up before csv_fini; an empty chunk does
  // that, and the missing header is reported below.
  if (!state_->started && !feed("")) return false;
  if (csv_fini(&state_->parser, on_cell, on_row, state_) != 0) {
    problem_ = table_.label + ": is not a CSV table: " + csv_strerror(csv_error(&state_->parser));
    return false;
  }
  // csv_fini delivers a last row that has no line end, so a bound can be passed here for the first
  // time.
  if (state_->failed) {
    problem_ = table_.label + ": has more than " + std::to_string(state_->max_rows) + " rows, " +
               rows_held(state_->max_rows);
    return false;
  }
  for (const std::vector<std::string>& r : table_.rows)
    for (const std::string& cell : r)
      if (cell.size() > kMostCell) {
        problem_ = table_.label + ": holds a cell of more than " + std::to_string(kMostCell) +
                   " bytes, far more than any field";
        return false;
      }
  if (table_.header.empty()) {
    problem_ = table_.label + ": is empty (no header row)";
    return false;
  }
  return true;
}

char table_of(const std::vector<std::string>& header, char hint) {
  bool batters = false, pitchers = false;
  const TableColumns& b = columns_of('b');
  const TableColumns& p = columns_of('p');
  for (const std::string& name : header) {
    const bool in_b = b.by_slot.count({0, name}) != 0, in_p = p.by_slot.count({0, name}) != 0;
    batters = batters || (in_b && !in_p);
    pitchers = pitchers || (in_p && !in_b);
  }
  // Equal flags mean columns of both tables, which gives 0, or of neither, which leaves the choice
  // to hint.
  if (batters == pitchers) return batters ? 0 : hint;
  return batters ? 'b' : 'p';
}

bool key_column(const CsvTable& t, std::string& key, std::string& problem) {
  key.clear();
  std::size_t column = t.header.size();
  for (std::size_t c = 0; c < t.header.size(); ++c)
    if (t.header[c] == kKeyColumn) column = c;
  if (column == t.header.size()) return true;
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    // A row too short to reach the KEY column is passed over here; RowReader::read reports its
    // length.
    if (column >= t.rows[r].size()) continue;
    std::string bytes, why;
    if (!from_utf8(trimmed(t.rows[r][column]), bytes, why)) bytes = t.rows[r][column];
    // Empty cells are accepted until the first key is found. After that an empty cell differs from
    // the key and is refused like any other.
    if (key.empty()) {
      key = bytes;
    } else if (bytes != key) {
      problem = t.label + " row " + std::to_string(t.row_numbers[r]) + ", column KEY: '" +
                cut(t.rows[r][column]) + "' is not the key of the rows above ('" + to_utf8(key) +
                "'); a table holds one team";
      return false;
    }
  }
  return true;
}

namespace {}  // namespace

RowReader::RowReader(const CsvTable& t, std::vector<std::string>& problems)
    : t_{t.label, t.player, t.header, {}, {}},
      columns_(&columns_of(t.player)),
      problems_(problems) {
  // problems_ may already hold entries of other tables, so header_ok_ depends on whether this
  // header added any.
  const std::size_t before = problems_.size();
  std::set<std::string> seen;
  for (std::size_t c = 0; c < t_.header.size(); ++c) {
    const std::string& name = t_.header[c];
    const bool known =
        name == kSlotColumn || name == kKeyColumn || columns_->by_slot.count({0, name}) != 0;
    if (!known)
      report(t_.label + " row 1: unknown column '" + cut(name) + "'");
    else if (!seen.insert(name).second)
      report(t_.label + " row 1: column " + name + " appears twice");
    else if (name == kSlotColumn)
      slot_column_ = c;
  }
  if (seen.count(kSlotColumn) == 0)
    report(t_.label + " row 1: column SLOT is missing (each row names its slot)");
  header_ok_ = problems_.size() == before;
}

// Call only when header_ok() is true. A wrong cell count or a bad slot refuses the whole row
// before anything is stored, while a bad cell is reported and the cells after it are still read.
void RowReader::read(const std::vector<std::string>& row, int number, const BB_TFB& current,
                     BB_TFB& out, std::set<long>& slots_seen,
                     std::map<std::pair<char, long>, int>* rows) {
  const std::string at = t_.label + " row " + std::to_string(number);
  if (row.size() != t_.header.size())
    return report(at + ": has " + std::to_string(row.size()) + " cells, the header has " +
                  std::to_string(t_.header.size()));
  const long slots = static_cast<long>(columns_->slots.size());
  long slot = -1;
  if (!whole_number(row[slot_column_], slot) || slot < 0 || slot >= slots)
    return report(at + ", column SLOT: '" + cut(row[slot_column_]) + "' is not a slot (0 to " +
                  std::to_string(slots - 1) + ")");
  // Refusing the second row of a slot keeps it from overwriting what the first one stored.
  if (!slots_seen.insert(slot).second)
    return report(at + ", column SLOT: slot " + std::to_string(slot) + " appears twice");
  if (rows) (*rows)[{t_.player, slot}] = number;
  for (std::size_t c = 0; c < row.size(); ++c) {
    if (c == slot_column_ || t_.header[c] == kKeyColumn) continue;
    // at() throws if the slot lacks the column; the header check makes sure of slot 0 only.
    const Field& f = *columns_->by_slot.at({static_cast<int>(slot), t_.header[c]});
    const std::string problem = store(f, row[c], current, out);
    if (!problem.empty())
      report(at + ", column " + t_.header[c] + ": '" + cut(row[c]) + "' " + problem);
  }
}

// Returns the words that follow the cell in a message, or "" when the value was stored. Text goes
// in with its blanks.
std::string RowReader::store(const Field& f, const std::string& cell, const BB_TFB& current,
                             BB_TFB& out) {
  if (f.kind == Kind::text || f.kind == Kind::letter) {
    std::string bytes, problem;
    if (!from_utf8(cell, bytes, problem)) return problem;
    return store_text(f, current, out, bytes);
  }
  long value = 0;
  // Digits are tried first, so a code name is looked up only when the cell is no whole number.
  if (!whole_number(cell, value) && !code_of(f, trimmed(cell), value))
    return "is not a number" + codes_hint(f);
  return store_number(f, current, out, value);
}

void roster_at_rows(const std::map<std::pair<char, long>, int>& rows,
                    const std::map<char, std::string>& labels, const std::string& first_label,
                    const BB_TFB& current, const BB_TFB& out, std::vector<std::string>& problems) {
  // A name the editor would not list, at the row that gives it.
  for (const RosterProblem& p : roster_problems(current, out)) {
    const auto label = labels.find(p.field->player);
    const auto row = rows.find({p.field->player, p.field->slot});
    if (row != rows.end() && label != labels.end())
      problems.push_back(label->second + " row " + std::to_string(row->second) + ", column " +
                         std::string(p.field->column) + ": " + p.problem);
    else
      problems.push_back((label != labels.end() ? label->second : first_label) + " " +
                         std::string(p.field->name) + ": " + p.problem);
  }
}

CsvTables export_csv(const BB_TFB& tfb, const std::string& key) {
  return {table(tfb, key, 'b'), table(tfb, key, 'p')};
}

// tables must not be empty, since the first one's label is used for the roster. On false, out may
// hold part of the import and is not to be written.
bool import_csv(const std::vector<const CsvTable*>& tables, const BB_TFB& current, BB_TFB& out,
                std::vector<std::string>& problems) {
  const std::size_t before = problems.size();
  out = current;
  std::map<std::pair<char, long>, int> rows;
  std::map<char, std::string> labels;
  for (const CsvTable* t : tables) {
    RowReader reader(*t, problems);
    if (!reader.header_ok()) continue;
    labels.emplace(t->player, t->label);
    // Fresh for each table, so batters and pitchers may both use the same slot number.
    std::set<long> slots_seen;
    for (std::size_t r = 0; r < t->rows.size(); ++r)
      reader.read(t->rows[r], t->row_numbers[r], current, out, slots_seen, &rows);
  }
  // The roster is judged only on a record whose cells were all stored; the tables are all read
  // first, so one run reports the problems of each.
  if (problems.size() != before) return false;
  roster_at_rows(rows, labels, tables.front()->label, current, out, problems);
  return problems.size() == before;
}

bool import_csv(const std::string& batters, const std::string& pitchers, const BB_TFB& current,
                BB_TFB& out, std::vector<std::string>& problems) {
  std::vector<CsvTable> tables;
  const char players[] = {'b', 'p'};
  const std::string* texts[] = {&batters, &pitchers};
  for (int k = 0; k < 2; ++k) {
    // Both tables get the batters' row limit. A pitchers' row beyond that table's slots is refused
    // by RowReader, as a slot out of range or one seen twice.
    CsvReader reader(players[k] == 'b' ? "batters.csv" : "pitchers.csv", formats::kBatterSlots);
    if (!reader.feed(*texts[k]) || !reader.finish()) {
      problems.push_back(reader.problem());
      // Goes on to the other text, so that problems in both are reported together; the size check
      // below then stops the import.
      continue;
    }
    tables.push_back(std::move(reader.table()));
    tables.back().player = players[k];
  }
  if (tables.size() != 2) return false;
  return import_csv({&tables[0], &tables[1]}, current, out, problems);
}

}  // namespace filetool
