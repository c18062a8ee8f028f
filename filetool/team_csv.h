// A team's players as two spreadsheet tables, KEY-batters.csv and
// KEY-pitchers.csv: a header row of column names, then one row per slot
// (slots counted from 0), every statistic in file order. Only the players'
// fields that the tables carry come back on import; every other byte of the
// record stays as it is.
#pragma once
#include <string>
#include <vector>

#include "formats/team_record.h"

namespace filetool {

struct CsvTables {
  std::string batters, pitchers;
};

CsvTables export_csv(const BB_TFB& tfb);

// One table as read from its file, with the name that messages give it.
struct CsvInput {
  std::string text, label;
};

// Reads both tables over current into out. Every problem goes to problems
// with its place ("ATL94-pitchers.csv row 7, column ERA: 'abc' is not a
// number"; rows as a spreadsheet counts them, the header being row 1); false
// when there is any. Spreadsheet habits are welcome: a UTF-8 byte order mark,
// CR LF line ends, quoted texts holding commas, quotes or line ends.
bool import_csv(const CsvInput& batters, const CsvInput& pitchers, const BB_TFB& current,
                BB_TFB& out, std::vector<std::string>& problems);

}  // namespace filetool
