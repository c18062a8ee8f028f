/*
 * Lists a directory's teams as Places and reads records back through them. list_teams takes the
 * two databases and then the leagues, each adding its places and problems to the same Teams, so a
 * file that fails does not keep the others from being listed. find_place picks a Place by key, and
 * read_place needs just its path and offset, which hold as long as the file keeps the layout it
 * had when listed.
 */
#include "filetool/game_dir.h"

#include <filesystem>
#include <system_error>

#include "formats/field.h"
#include "formats/league_file.h"
#include "formats/team_database.h"

namespace filetool {

namespace fs = std::filesystem;

// The exact name goes first, because the scan takes whichever match the directory yields first. A
// directory that cannot be opened gives "" and no exception, as the errors go to ec.
std::string find_file(const std::string& dir, const std::string& dos_name) {
  std::error_code ec;
  const fs::path exact = fs::path(dir) / dos_name;
  if (fs::is_regular_file(exact, ec)) return exact.string();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (formats::equal_nocase(it->path().filename().string(), dos_name) && it->is_regular_file(ec))
      return it->path().string();
  }
  return "";
}

std::string where(const Place& p) {
  switch (p.source) {
    case Source::major:
      return "major";
    case Source::farm:
      return "farm";
    case Source::league:
      break;
  }
  // League 2, slot 5 gives "league C slot 5".
  return std::string("league ") + static_cast<char>('A' + p.league) + " slot " +
         std::to_string(p.slot);
}

std::string file_name(const Place& p) {
  return fs::path(p.path).filename().string();
}

namespace {

std::string problem(const std::string& path, io::Error e) {
  return fs::path(path).filename().string() + ": " + io::error_text(e);
}

void list_database(const std::string& dir, const char* map_name, const char* data_name,
                   Source source, Teams& teams) {
  const std::string map = find_file(dir, map_name), data = find_file(dir, data_name);
  // With neither file the database is simply not there, which is no problem; one without the other
  // is, and the missing one is named.
  if (map.empty() && data.empty()) return;
  teams.any_data_file = true;
  if (map.empty() || data.empty()) {
    teams.problems.push_back(std::string(map.empty() ? map_name : data_name) + ": missing");
    return;
  }
  BB_MAP_HEADER header;
  std::vector<BB_MAP_RECORD> entries;
  const io::Error e = formats::read_index(map, header, entries);
  // An error does not end the listing: the entries read_index left in the vector are still added.
  if (e != io::Error::none) teams.problems.push_back(problem(map, e));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    Place p;
    p.key = formats::field_string(entries[k].name);
    p.source = source;
    p.slot = static_cast<int>(k);
    p.path = data;
    p.offset = entries[k].offset;
    teams.places.push_back(p);
  }
}

void list_league(const std::string& dir, int league, Teams& teams) {
  const std::string path = find_file(dir, formats::league_file_name(league));
  if (path.empty()) return;
  teams.any_data_file = true;
  BB_LEAGUE_HEADER header;
  BB_LEAGUE_DATA data;
  const io::Error e = formats::read_league_front(path, header, data);
  if (e != io::Error::none) {
    teams.problems.push_back(problem(path, e));
    // With invalid_data the teams are listed as well as the problem; after any other error the
    // header and data are not used.
    if (e != io::Error::invalid_data) return;
  }
  const std::vector<std::string> keys = formats::team_keys(data);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    Place p;
    p.key = keys[k] + "_" + static_cast<char>('A' + league);
    p.source = Source::league;
    p.league = league;
    p.slot = static_cast<int>(k);
    p.path = path;
    p.offset = formats::team_block_position(header, static_cast<int>(k));
    teams.places.push_back(p);
  }
}

// Stops at the first name of two characters or fewer, so slots filled after a gap do not count:
// names of 5, 7, 0 and 6 characters give 2. A name may fill its 20 bytes with no NUL.
int count_run(const char* first, std::size_t stride, int limit) {
  int n = 0;
  while (n < limit) {
    const char* name = first + stride * n;
    int len = 0;
    while (len < 20 && name[len] != '\0') ++len;
    if (len <= 2) break;
    ++n;
  }
  return n;
}

}  // namespace

Teams list_teams(const std::string& dir) {
  Teams teams;
  list_database(dir, formats::kMajorIndex, formats::kMajorData, Source::major, teams);
  list_database(dir, formats::kFarmIndex, formats::kFarmData, Source::farm, teams);
  for (int league = 0; league < formats::kLeagues; ++league) list_league(dir, league, teams);
  return teams;
}

// The result points into teams.places, so it must not outlive teams.
const Place* find_place(const Teams& teams, const std::string& key) {
  for (const Place& p : teams.places)
    if (p.key == key) return &p;
  const Place* found = nullptr;
  for (const Place& p : teams.places) {
    if (!formats::equal_nocase(p.key, key)) continue;
    // A second match makes the key ambiguous, and it is treated as not found.
    if (found) return nullptr;
    found = &p;
  }
  return found;
}

// Takes no lock itself; load_team holds one around its call.
io::Error read_place(const Place& p, BB_TFB& tfb) {
  return formats::read_team(p.path, p.offset, tfb);
}

int count_batters(const BB_TFB& tfb) {
  return count_run(tfb.bd[0].name, sizeof(BATTERDATA), 24);
}
int count_pitchers(const BB_TFB& tfb) {
  return count_run(tfb.pd[0].name, sizeof(PITCHERDATA), formats::kPitcherSlots);
}

}  // namespace filetool
