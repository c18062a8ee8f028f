// A small, fully known game directory for damaged-input runs, and a
// snapshot of every file in it to prove that a run changed none of them.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "formats/league_file.h"
#include "formats/team_record.h"

namespace damage {

// The data tool's directory with its databases and leagues replaced by:
//   major ZYR_94.MAP/BTR: ATL94, BAL94 (no farm database)
//   LEAGUE_A.BLR: slots ATL94, BAL94, sections back to back, 3 section-0
//   records and 16 bytes of a fifth section
// The team records are the data tool's ATL94 and BAL94.
std::string GameDir(const std::string& name);

// The league file's records, to damage and write back.
struct League {
  BB_LEAGUE_HEADER header{};
  BB_LEAGUE_DATA data{};
  std::vector<uint8_t> bytes;
  void store();  // header and data back into bytes
};
League ReadLeague(const std::string& path);
void WriteLeague(const std::string& path, const League& league);

// Applies f to team block `slot` of a league (or to the record at `offset`
// of a database file when slot is -1).
void EditTeam(const std::string& path, int64_t offset, void (*f)(BB_TFB&));

// Every regular file below dir (relative path -> bytes), but the stand-in
// programs' argument logs.
using Snapshot = std::map<std::string, std::vector<uint8_t>>;
Snapshot Take(const std::string& dir);
// "" when after holds the same files with the same bytes (new files only
// among `allowed`), else a line per difference.
std::string Compare(const Snapshot& before, const Snapshot& after,
                    const std::vector<std::string>& allowed = {});

// Replaces (or adds) one entry of an image library.
void ReplaceEntry(const std::string& lib, const std::string& entry,
                  const std::vector<uint8_t>& bytes);

}  // namespace damage
