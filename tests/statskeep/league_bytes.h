// A league file as bytes, with the records the stats keeper tests look at.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/league_file.h"

namespace sk {

struct LeagueBytes {
  std::vector<uint8_t> bytes;
  BB_LEAGUE_HEADER header{};
  BB_LEAGUE_DATA data{};
  std::vector<std::string> keys;  // slot order

  int standings_count() const { return data.teamcnt; }
  int64_t standings_at(int record) const { return formats::standings_position(header, record); }
  int64_t block_at(int slot) const { return formats::team_block_position(header, slot); }
  // Record index in section 1 of the standings named key (case ignored), -1.
  int standings_of(const std::string& key) const;
  std::vector<uint8_t> range(int64_t at, int64_t length) const;
  // Writes the front records back into bytes.
  void store_front();
  // Names standings record `record` key in bytes (at most 15 characters,
  // the rest of its 16 name bytes zero).
  void set_standings_key(int record, const std::string& key);
};

LeagueBytes read_league(const std::string& path);
void write_league(const std::string& path, const LeagueBytes& league);

}  // namespace sk
