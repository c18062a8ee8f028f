// The sample team databases (major league and farm system) and the league
// files made from their teams.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "formats/team_record.h"
#include "tools/zyrdata/rng.h"

namespace zyrdata {

using Bytes = std::vector<uint8_t>;

struct Team {
  std::string key;  // index key (ATL94, ATL94_F)
  int franchise = 0;
  int year = 94;
  BB_TFB tfb;
};

struct Databases {
  std::vector<Team> major;  // in file order
  std::vector<Team> farm;
};

// Every franchise has major seasons except SEP, which has farm years only;
// NYA has 26 seasons; a few franchises have farm teams.
Databases make_databases(uint64_t seed);

// The .MAP index and .BTR data file of a database.
void database_files(const std::vector<Team>& teams, const char* title, Bytes& map, Bytes& btr);

// The photo number and franchise of every player of the 1994 major-league
// teams (the league files carry the same players).
struct PhotoSubject {
  int number;
  int franchise;
};
std::vector<PhotoSubject> photo_candidates(const Databases& db);

// A whole league file: every team of `keys` copied from the major database,
// with injuries, standings worked out from a played results grid.
struct Division {
  std::string name;
  std::vector<std::string> keys;
};
struct Conference {
  std::string name;
  std::vector<Division> divisions;  // at most 3
};
struct LeagueSpec {
  std::vector<Conference> conferences;  // at most 2
  std::vector<std::string> slots;       // the keys in slot order
  int played_days = 0;                  // rows of the results grid with scores
};
Bytes league_file(const Databases& db, const LeagueSpec& plan, uint64_t seed);
LeagueSpec league_a();
LeagueSpec league_b();

}  // namespace zyrdata
