/*
 * Builds team records in memory and writes them out as a team database or a league file. Team
 * fills one record with computed statistics; WriteDatabase and WriteLeague take a list of such
 * records and assemble each file in a byte buffer before writing it. The structs are appended byte
 * for byte, so their layout in memory is the layout on disk, and the order of the appends has to
 * agree with the offsets stored in the index or header.
 */
#include "tests/teamedit/fixture.h"

#include <algorithm>
#include <cstring>

#include "formats/league_file.h"
#include "formats/team_database.h"
#include "tests/support/scenario.h"

namespace fixture {
namespace {

// pstat_offset counts bytes while k counts 16-bit values: k = 42 lands 84 bytes into pstat. The
// caller keeps k inside the array.
void PutStat(void* record, size_t pstat_offset, int k, int16_t v) {
  std::memcpy(static_cast<char*>(record) + pstat_offset + 2 * k, &v, 2);
}

template <typename T>
void Append(std::vector<uint8_t>& out, const T& v) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
  out.insert(out.end(), p, p + sizeof v);
}

}  // namespace

BB_TFB Team(const std::string& key, int batters, int pitchers, int code) {
  BB_TFB t;
  std::memset(&t, 0, sizeof t);
  // A key that fills fname leaves no terminator; a shorter one is ended by the zeros of the
  // memset.
  std::memcpy(t.fname, key.data(), std::min(key.size(), sizeof t.fname));
  std::strncpy(t.city, "Fixture", sizeof t.city);
  for (int b = 0; b < batters; ++b) {
    BATTERDATA& d = t.bd[b];
    std::snprintf(d.name, sizeof d.name, "Batter %d", b);
    d.team = static_cast<signed char>(code);
    d.bats = 'R';
    d.throws = 'L';
    d.position = static_cast<signed char>(1 + b % 9);
    for (int k = 0; k < 50; ++k)
      PutStat(&d, offsetof(BATTERDATA, pstat), k, static_cast<int16_t>(1000 + 50 * b + k));
    // Has to follow the loop, which gave this statistic an ordinary value: for batter 3, 1192
    // becomes 103.
    PutStat(&d, offsetof(BATTERDATA, pstat), 42, static_cast<int16_t>(100 + b));
  }
  for (int p = 0; p < pitchers; ++p) {
    PITCHERDATA& d = t.pd[p];
    std::snprintf(d.name, sizeof d.name, "Pitcher %d", p);
    d.team = static_cast<signed char>(code);
    d.bats = 'L';
    d.throws = 'L';
    for (int k = 0; k < 40; ++k)
      PutStat(&d, offsetof(PITCHERDATA, pstat), k, static_cast<int16_t>(3000 + 40 * p + k));
    PutStat(&d, offsetof(PITCHERDATA, pstat), 30, static_cast<int16_t>(200 + p));
  }
  return t;
}

void WriteDatabase(const std::string& dir, const std::string& map, const std::string& btr,
                   const std::vector<BB_TFB>& teams, const std::vector<std::string>& keys) {
  std::vector<uint8_t> index, data;
  BB_MAP_HEADER h{};
  std::strncpy(h.hdr, "FIXTURE TEAM INDEX", sizeof h.hdr);
  h.eof = 0x1A;
  h.records = static_cast<int16_t>(teams.size());
  Append(index, h);
  for (size_t i = 0; i < teams.size(); ++i) {
    const BB_TFB& t = teams[i];
    BB_MAP_RECORD r{};
    std::memcpy(r.name, t.fname, sizeof r.name);
    if (i < keys.size()) std::strncpy(r.name, keys[i].c_str(), sizeof r.name - 1);
    // Taken before the team is appended, so it is where the record starts: 0 for the first, 9263
    // for the second.
    r.offset = static_cast<int32_t>(data.size());
    Append(index, r);
    Append(data, t);
  }
  scenario::write_bytes(dir + "/" + map, index);
  scenario::write_bytes(dir + "/" + btr, data);
}

void WriteLeague(const std::string& dir, char letter, const std::vector<BB_TFB>& teams) {
  BB_LEAGUE_HEADER h{};
  std::strcpy(h.hdr, formats::kLeagueTitle);
  h.eof = formats::kLeagueEof;
  int n = static_cast<int>(teams.size());
  // The offsets must match the appends below. Two teams give 982, 982, 1066, 82714 and 101240, the
  // last being the end of the file.
  h.offset[0] = 982;
  h.offset[1] = 982;
  h.offset[2] = h.offset[1] + 42 * n;
  h.offset[3] = h.offset[2] + 81648;
  h.offset[4] = h.offset[3] + 9263 * n;
  BB_LEAGUE_DATA d{};
  d.teamcnt = static_cast<int16_t>(n);
  for (int i = 0; i < n; ++i) std::memcpy(d.teamdata[i].fname, teams[i].fname, 8);
  std::vector<uint8_t> out;
  Append(out, h);
  Append(out, d);
  for (int i = 0; i < n; ++i) {
    STANDINGS s{};
    std::memcpy(s.name, teams[i].fname, 8);
    Append(out, s);
  }
  // The added bytes are zero and fill the stretch from offset[2] to offset[3].
  out.resize(out.size() + 81648);
  for (const BB_TFB& t : teams) Append(out, t);
  scenario::write_bytes(dir + "/LEAGUE_" + std::string(1, letter) + ".BLR", out);
}

std::string Script(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

}  // namespace fixture
