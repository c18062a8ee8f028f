// The teams of a game directory and where each one lives: the major and farm
// databases (index entry and record offset) and the four league files (slot
// and team block).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/team_record.h"
#include "io/file_io.h"

namespace filetool {

// The path of a file of dir named as the programs name it (a DOS name),
// matched case-insensitively; "" when there is none.
std::string find_file(const std::string& dir, const std::string& dos_name);

enum class Source { major, farm, league };

struct Place {
  std::string key;  // the key the editor lists it by: ATL94, ATL94_F, ATL94_A
  Source source = Source::major;
  int league = -1;   // 0..3 for a league team
  int slot = 0;      // index entry number, or slot in the league
  std::string path;  // the data file
  int64_t offset = 0;
};

// "major", "farm" or "league A slot 3" (slots counted from 0).
std::string where(const Place& p);
// The data file's name, as found in the directory.
std::string file_name(const Place& p);

struct Teams {
  std::vector<Place> places;          // databases first, then the leagues in slot order
  std::vector<std::string> problems;  // files that could not be listed, with why
  bool any_data_file = false;         // false: not a game directory
};

Teams list_teams(const std::string& dir);

// The place of key: the first whose key equals it exactly, else the only
// one that equals it with letter case ignored. nullptr when there is none.
const Place* find_place(const Teams& teams, const std::string& key);

// The record at a place, in file order.
io::Error read_place(const Place& p, BB_TFB& tfb);

// Batters and pitchers as the editor counts them: the run of slots from 0
// whose name holds more than two characters, at most 24 and 15.
int count_batters(const BB_TFB& tfb);
int count_pitchers(const BB_TFB& tfb);

}  // namespace filetool
