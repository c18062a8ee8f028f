// A team's players as two spreadsheet tables, KEY-batters.csv and
// KEY-pitchers.csv: a header row of column names, then one row per slot
// (slots counted from 0): the team's key, the slot, every statistic in file
// order, positions and team codes as the pages print them. Only the
// players' fields that the tables carry come back on import; every other
// byte of the record stays as it is.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "formats/team_record.h"

namespace filetool {

inline constexpr const char* kKeyColumn = "KEY";
inline constexpr const char* kSlotColumn = "SLOT";

struct CsvTables {
  std::string batters, pitchers;
};

CsvTables export_csv(const BB_TFB& tfb, const std::string& key);

// One table as read: its header and rows, with the name that messages give
// it and the row numbers a spreadsheet shows (the header being row 1).
struct CsvTable {
  std::string label;
  char player = 0;  // 'b' batters, 'p' pitchers
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::vector<int> row_numbers;
};

// Splits CSV text into cells, row by row (separator ',', ';' or a tab, as
// the header row uses; a UTF-8 byte order mark, CR LF line ends and quoted
// cells holding separators, quotes or line ends welcome). At most max_rows
// rows after the header and 4096 bytes a cell are taken; false with
// problem beyond, or when the text is not CSV.
class CsvReader {
 public:
  CsvReader(std::string label, std::size_t max_rows);
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;
  bool feed(std::string_view chunk);
  bool finish();
  // Given, each row after the header goes to sink (the table holding the
  // header so far) instead of into the table's rows.
  using RowSink = std::function<void(CsvTable& table, std::vector<std::string>& row, int number)>;
  void set_row_sink(RowSink sink) { sink_ = std::move(sink); }
  CsvTable& table() { return table_; }
  const std::string& problem() const { return problem_; }

  struct State;

 private:
  bool start(std::string_view chunk);
  State* state_;
  CsvTable table_;
  std::string problem_;
  RowSink sink_;

 public:
  const RowSink& sink() const { return sink_; }
};

struct Field;
struct TableColumns;

// A table's rows read one at a time, each into the record of its team: the
// header is checked once (problems added; header_ok() false), then each row
// is stored over current into out. slots_seen: the slots the team's rows
// of this table took so far.
class RowReader {
 public:
  RowReader(const CsvTable& header, std::vector<std::string>& problems);
  bool header_ok() const { return header_ok_; }
  // rows, when given, gets the row number of each (table kind, slot) read.
  void read(const std::vector<std::string>& row, int number, const BB_TFB& current, BB_TFB& out,
            std::set<long>& slots_seen, std::map<std::pair<char, long>, int>* rows = nullptr);

 private:
  void report(const std::string& p) { problems_.push_back(p); }
  std::string store(const Field& f, const std::string& cell, const BB_TFB& current, BB_TFB& out);

  CsvTable t_;  // the table's label, kind and header (no rows)
  const TableColumns* columns_;
  std::vector<std::string>& problems_;
  std::size_t slot_column_ = 0;
  bool header_ok_ = false;
};

// Which table a header is ('b' or 'p'): the column only one table has
// decides; 0 when it has none (hint: the table the file name says, or 0).
char table_of(const std::vector<std::string>& header, char hint);

// The key the KEY column gives (every row the same), "" when there is no
// such column; false with problem when rows disagree.
bool key_column(const CsvTable& t, std::string& key, std::string& problem);

// Adds each name of out the editor would not list (over current) to
// problems at the row that gives it: rows maps (table kind, slot) to its
// row number, labels each table kind to its table's label; a name no row
// gave is named by its field, in the table of its kind or first_label.
void roster_at_rows(const std::map<std::pair<char, long>, int>& rows,
                    const std::map<char, std::string>& labels, const std::string& first_label,
                    const BB_TFB& current, const BB_TFB& out, std::vector<std::string>& problems);

// Reads tables over current into out. Only the columns and rows a table
// carries are changed (a partial table changes only them). Every problem
// goes to problems with its place ("ATL94-pitchers.csv row 7, column ERA:
// 'abc' is not a number"); false when there is any.
bool import_csv(const std::vector<const CsvTable*>& tables, const BB_TFB& current, BB_TFB& out,
                std::vector<std::string>& problems);

// The two tables as texts (labels "batters.csv", "pitchers.csv"), read over
// current: for callers in-process.
bool import_csv(const std::string& batters, const std::string& pitchers, const BB_TFB& current,
                BB_TFB& out, std::vector<std::string>& problems);

}  // namespace filetool
