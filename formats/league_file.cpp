/*
 * Reads, checks and updates a league file through the offsets in its header. A caller first gets
 * the header and the league data from read_league_front; the position functions then turn an
 * offset and a number into a byte position for the searches, readers and writers. Loops over teams
 * are bounded by team_count, not by the raw teamcnt. The forms taking a path open the file and
 * hand it to the FILE* logic, so the checks live in one place. league_sections and
 * check_league_file judge the layout as a whole and write nothing.
 */
#include "formats/league_file.h"

#include <cstring>

#include "formats/field.h"

namespace formats {

using io::check_in_place;
using io::File;
using io::file_length;
using io::read_at;
using io::write_at;

std::string league_file_name(int league) {
  if (league < 0 || league >= kLeagues) return "";
  std::string name = "LEAGUE_A.BLR";
  // Index 7 is the letter after "LEAGUE_", so league 2 gives LEAGUE_C.BLR.
  name[7] = static_cast<char>('A' + league);
  return name;
}

Error parse_league_front(const uint8_t* data, std::size_t size, BB_LEAGUE_HEADER& header,
                         BB_LEAGUE_DATA& leaguedata) {
  if (size < static_cast<std::size_t>(kLeagueFrontSize)) return Error::short_read;
  // Plain copies fit because the structs are packed and their sizes asserted: 50 bytes, then 932.
  // Numbers are taken in the machine's own byte order.
  std::memcpy(&header, data, sizeof header);
  std::memcpy(&leaguedata, data + sizeof header, sizeof leaguedata);
  if (leaguedata.teamcnt < 0 || leaguedata.teamcnt > kMaxLeagueTeams) return Error::invalid_data;
  return Error::none;
}

Error read_league_front(FILE* fp, BB_LEAGUE_HEADER& header, BB_LEAGUE_DATA& leaguedata) {
  uint8_t front[kLeagueFrontSize];
  if (Error e = read_at(fp, 0, front, sizeof front); e != Error::none) return e;
  return parse_league_front(front, sizeof front, header, leaguedata);
}

Error read_league_front(const std::string& path, BB_LEAGUE_HEADER& header,
                        BB_LEAGUE_DATA& leaguedata) {
  File f(path, "rb");
  if (!f) return Error::cannot_open;
  return read_league_front(f.get(), header, leaguedata);
}

bool league_header_valid(const BB_LEAGUE_HEADER& header) {
  // A hdr without its zero reads as 29 characters and so cannot equal the 28-character title.
  return field_string(header.hdr) == kLeagueTitle && header.eof == kLeagueEof;
}

int team_count(const BB_LEAGUE_DATA& leaguedata) {
  int n = leaguedata.teamcnt;
  // A teamcnt of 30 or -1 gives 0, so loops do nothing instead of running past teamdata's 28
  // entries.
  return n >= 0 && n <= kMaxLeagueTeams ? n : 0;
}

std::vector<std::string> team_keys(const BB_LEAGUE_DATA& leaguedata) {
  std::vector<std::string> keys;
  for (int i = 0; i < team_count(leaguedata); ++i)
    keys.push_back(field_string(leaguedata.teamdata[i].fname));
  return keys;
}

int64_t team_block_position(const BB_LEAGUE_HEADER& header, int slot) {
  // Widened before multiplying, so the product cannot overflow an int. With offset[3] = 100000,
  // slot 2 starts at 100000 + 2 * 9263 = 118526. The slot is not checked here; read_record and
  // write_record do that.
  return int64_t{header.offset[3]} + int64_t{slot} * static_cast<int64_t>(sizeof(BB_TFB));
}

int64_t standings_position(const BB_LEAGUE_HEADER& header, int record) {
  return int64_t{header.offset[1]} + int64_t{record} * static_cast<int64_t>(sizeof(STANDINGS));
}

int find_slot_prefix5(const BB_LEAGUE_DATA& leaguedata, std::string_view key) {
  // kept: strncmp over five bytes, so a short key is compared with its NUL.
  auto at = [](std::string_view s, std::size_t i) { return i < s.size() ? s[i] : '\0'; };
  // Slots are tried in order, so the lowest one wins when several agree. Key ATL94 also finds a
  // slot named ATL94_F, because the sixth character is not compared.
  for (int slot = 0; slot < team_count(leaguedata); ++slot) {
    std::string fname = field_string(leaguedata.teamdata[slot].fname);
    bool same = true;
    for (std::size_t i = 0; i < 5; ++i) {
      char a = at(fname, i), b = at(key, i);
      if (a != b) {
        same = false;
        break;
      }
      // Both texts end here together, so they are equal and the remaining positions need no look.
      if (a == '\0') break;
    }
    if (same) return slot;
  }
  return -1;
}

// Returns a list so that the caller can see when a key occurs more than once. Unlike the prefix
// search, ATL94 does not match ATL94_F here.
std::vector<int> find_slots_nocase(const BB_LEAGUE_DATA& leaguedata, std::string_view key) {
  std::vector<int> slots;
  for (int slot = 0; slot < team_count(leaguedata); ++slot)
    if (equal_nocase(field_string(leaguedata.teamdata[slot].fname), key)) slots.push_back(slot);
  return slots;
}

Error find_standings(FILE* fp, const BB_LEAGUE_HEADER& header, const BB_LEAGUE_DATA& leaguedata,
                     std::string_view key, int& index, STANDINGS& sd) {
  for (int j = 0; j < team_count(leaguedata); ++j) {
    // Read into a local record, so sd and index change only on a match. A read error ends the
    // search at once, but a match in an earlier record is returned before the bad one is reached.
    STANDINGS record;
    if (Error e = read_at(fp, standings_position(header, j), &record, sizeof record);
        e != Error::none)
      return e;
    if (equal_nocase(field_string(record.name), key)) {
      index = j;
      sd = record;
      return Error::none;
    }
  }
  return Error::not_found;
}

Error find_standings(const std::string& path, const BB_LEAGUE_HEADER& header,
                     const BB_LEAGUE_DATA& leaguedata, std::string_view key, int& index,
                     STANDINGS& sd) {
  File f(path, "rb");
  if (!f) return Error::cannot_open;
  return find_standings(f.get(), header, leaguedata, key, index, sd);
}

namespace {

bool in_league(int n) {
  return n >= 0 && n < kMaxLeagueTeams;
}

template <typename Record>
Error read_record(FILE* fp, int64_t position, int n, Record& out) {
  // position was already computed from n by the caller; n is passed along just for this range
  // test, which comes before the file is touched.
  if (!in_league(n)) return Error::invalid_data;
  // A read that fails partway spoils this copy and not the caller's record.
  Record scratch;
  if (Error e = read_at(fp, position, &scratch, sizeof scratch); e != Error::none) return e;
  out = scratch;
  return Error::none;
}

template <typename Record>
Error read_record(const std::string& path, int64_t position, int n, Record& out) {
  File f(path, "rb");
  if (!f) return Error::cannot_open;
  return read_record(f.get(), position, n, out);
}

template <typename Record>
Error write_record(FILE* fp, const std::string& name, int64_t position, int n,
                   const Record& record) {
  if (!in_league(n)) return Error::invalid_data;
  // mended: a record is only rewritten where the file already holds one; a
  // header that points past the end never makes the file grow.
  if (Error e = check_in_place(fp, position, sizeof record); e != Error::none) return e;
  return write_at(fp, name, position, &record, sizeof record);
}

template <typename Record>
Error write_record(const std::string& path, int64_t position, int n, const Record& record) {
  // "r+b" needs an existing file and does not empty it, so the other records stay as they are.
  File f(path, "r+b");
  if (!f) return Error::cannot_open;
  if (Error e = write_record(f.get(), path, position, n, record); e != Error::none) return e;
  // Buffered bytes may reach the disk only on closing, so a failure there has to count as a failed
  // write.
  return f.close() ? Error::none : Error::write_failed;
}

}  // namespace

// The number goes in twice, once inside the position and once for the range test. An out-of-range
// number still yields a position, but read_record refuses it before using it; the functions below
// follow the same pattern.
Error read_standings(FILE* fp, const BB_LEAGUE_HEADER& header, int record, STANDINGS& sd) {
  return read_record(fp, standings_position(header, record), record, sd);
}
Error read_standings(const std::string& path, const BB_LEAGUE_HEADER& header, int record,
                     STANDINGS& sd) {
  return read_record(path, standings_position(header, record), record, sd);
}
Error write_standings(FILE* fp, const std::string& name, const BB_LEAGUE_HEADER& header, int record,
                      const STANDINGS& sd) {
  return write_record(fp, name, standings_position(header, record), record, sd);
}
Error write_standings(const std::string& path, const BB_LEAGUE_HEADER& header, int record,
                      const STANDINGS& sd) {
  return write_record(path, standings_position(header, record), record, sd);
}
// Takes a slot, such as find_slot_prefix5 returns, whereas the standings functions take the record
// number that find_standings sets.
Error read_team_block(FILE* fp, const BB_LEAGUE_HEADER& header, int slot, BB_TFB& tfb) {
  return read_record(fp, team_block_position(header, slot), slot, tfb);
}
Error read_team_block(const std::string& path, const BB_LEAGUE_HEADER& header, int slot,
                      BB_TFB& tfb) {
  return read_record(path, team_block_position(header, slot), slot, tfb);
}
Error write_team_block(FILE* fp, const std::string& name, const BB_LEAGUE_HEADER& header, int slot,
                       const BB_TFB& tfb) {
  return write_record(fp, name, team_block_position(header, slot), slot, tfb);
}
Error write_team_block(const std::string& path, const BB_LEAGUE_HEADER& header, int slot,
                       const BB_TFB& tfb) {
  return write_record(path, team_block_position(header, slot), slot, tfb);
}

Error league_sections(const BB_LEAGUE_HEADER& header, const BB_LEAGUE_DATA& leaguedata,
                      LeagueSections& sections) {
  sections = LeagueSections{};
  for (int s = 0; s < 4; ++s) sections.start[s] = header.offset[s];
  // kept: section 0's record count from the low 16-bit words of the offsets.
  uint16_t low_words = static_cast<uint16_t>(static_cast<uint32_t>(header.offset[1]) -
                                             static_cast<uint32_t>(header.offset[0]));
  // Offsets 982 and 1092 differ by 110, giving 10 records. A difference of 115 also gives 10, and
  // one of 65547 keeps only its low word 11 and gives 1; in both cases the computed size no longer
  // reaches offset[1] and the test below fails.
  sections.norecs = low_words / kSection0RecordSize;
  int teams = team_count(leaguedata);
  sections.size[0] = int64_t{kSection0RecordSize} * sections.norecs;
  sections.size[1] = int64_t{teams} * static_cast<int64_t>(sizeof(STANDINGS));
  sections.size[2] = kResultsGridSize;
  sections.size[3] = int64_t{teams} * static_cast<int64_t>(sizeof(BB_TFB));
  sections.end = sections.start[3] + sections.size[3];
  bool back_to_back = sections.start[0] == kLeagueFrontSize;
  // Each section must start where the one before it ends. With 10 records and 2 teams the starts
  // are 982, 1092, 1176 and 82824, and end is 101350.
  for (int s = 0; s < 3; ++s)
    back_to_back = back_to_back && sections.start[s + 1] == sections.start[s] + sections.size[s];
  // Tested on the raw count, because team_count turns a bad one into 0, and sections sized for no
  // teams could still lie back to back.
  bool counted = leaguedata.teamcnt >= 0 && leaguedata.teamcnt <= kMaxLeagueTeams;
  return back_to_back && counted ? Error::none : Error::invalid_data;
}

Error check_league_file(FILE* fp, const BB_LEAGUE_HEADER& header, const BB_LEAGUE_DATA& leaguedata,
                        LeagueSections& sections) {
  // The layout comes first, since sections.end means little until the offsets agree.
  if (Error e = league_sections(header, leaguedata, sections); e != Error::none) return e;
  int64_t length = 0;
  if (Error e = file_length(fp, length); e != Error::none) return e;
  // Bytes beyond the team blocks are allowed; the file just must not be shorter.
  return length >= sections.end ? Error::none : Error::short_read;
}

}  // namespace formats
