/*
 * Keeps a league file as one byte image beside decoded copies of its front records, so tests can
 * damage either and write the result back. read_league fills both; write_league saves the bytes
 * alone, so edits to header or data are lost unless store_front runs first. Standings keys are
 * changed directly in the bytes.
 */
#include "tests/statskeep/league_bytes.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "formats/field.h"
#include "tests/support/scenario.h"

namespace sk {

int LeagueBytes::standings_of(const std::string& key) const {
  for (int j = 0; j < data.teamcnt; ++j) {
    STANDINGS s;
    std::memcpy(&s, bytes.data() + standings_at(j), sizeof s);
    if (formats::equal_nocase(formats::field_string(s.name), key)) return j;
  }
  return -1;
}

std::vector<uint8_t> LeagueBytes::range(int64_t at, int64_t length) const {
  // Throws rather than clipping, so a wrong position fails the test instead of giving a short
  // expected value.
  if (at < 0 || at + length > static_cast<int64_t>(bytes.size()))
    throw std::out_of_range("league range");
  return {bytes.begin() + at, bytes.begin() + at + length};
}

void LeagueBytes::store_front() {
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, &data, sizeof data);
}

void LeagueBytes::set_standings_key(int record, const std::string& key) {
  uint8_t* name = bytes.data() + standings_at(record);
  std::memset(name, 0, 16);
  // Copying at most 15 bytes keeps the sixteenth zero.
  std::memcpy(name, key.data(), std::min<size_t>(key.size(), 15));
}

LeagueBytes read_league(const std::string& path) {
  LeagueBytes l;
  l.bytes = scenario::read_bytes(path);
  if (formats::parse_league_front(l.bytes.data(), l.bytes.size(), l.header, l.data) !=
      io::Error::none)
    throw std::runtime_error("not a league file: " + path);
  l.keys = formats::team_keys(l.data);
  return l;
}

void write_league(const std::string& path, const LeagueBytes& league) {
  scenario::write_bytes(path, league.bytes);
}

}  // namespace sk
