// The league file: up to 28 teams of one league in one binary file.
//
// Layout: BB_LEAGUE_HEADER at 0, BB_LEAGUE_DATA at 50, then sections 0..3 back
// to back from offset[0] = 982: 11-byte records, one STANDINGS per team, the
// results grid (162 rows of 14 WEEKLY), one BB_TFB per slot. This system only
// ever rewrites a standings record or a team block in place. Paths are
// already resolved by the caller; FILE* forms exist for a caller that keeps
// one file open through a command.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "formats/team_record.h"
#include "io/file_io.h"

#pragma pack(push, 1)

struct BB_LEAGUE_HEADER {
  char hdr[29];       // "QUARNELBROOK LEAGUE RESOURCE" and a NUL
  char eof;           // 0x1A
  int32_t offset[5];  // file offsets of sections 0..4
};

struct BB_CONFERENCE_DATA {
  char name[16];
  int16_t divisions;  // at most 3
  int16_t teams[3];   // one entry per division
  char dname[3][16];  // division names
};

struct BB_TEAM_DATA {
  char tname[16];  // team name
  char fname[8];   // team key, at most 7 characters
  int16_t conference;
  int16_t division;
};

struct BB_LEAGUE_DATA {
  int16_t teamcnt;      // 0..28
  int16_t conferences;  // at most 2
  BB_CONFERENCE_DATA condata[2];
  BB_TEAM_DATA teamdata[28];  // slot order; from teamcnt on unused
};

struct STANDINGS {
  char name[16];  // the team's key
  int16_t hw, hl, rw, rl, dw, dl, cs, x2, x3, ps, pa, conference, division;
};

struct WEEKLY {
  char visitor[16];
  char home[16];
  int16_t vs;
  int16_t hs;
};

#pragma pack(pop)

static_assert(sizeof(BB_LEAGUE_HEADER) == 50);
static_assert(offsetof(BB_LEAGUE_HEADER, hdr) == 0);
static_assert(offsetof(BB_LEAGUE_HEADER, eof) == 29);
static_assert(offsetof(BB_LEAGUE_HEADER, offset) == 30);
static_assert(sizeof(BB_CONFERENCE_DATA) == 72);
static_assert(offsetof(BB_CONFERENCE_DATA, name) == 0);
static_assert(offsetof(BB_CONFERENCE_DATA, divisions) == 16);
static_assert(offsetof(BB_CONFERENCE_DATA, teams) == 18);
static_assert(offsetof(BB_CONFERENCE_DATA, dname) == 24);
static_assert(sizeof(BB_TEAM_DATA) == 28);
static_assert(offsetof(BB_TEAM_DATA, tname) == 0);
static_assert(offsetof(BB_TEAM_DATA, fname) == 16);
static_assert(offsetof(BB_TEAM_DATA, conference) == 24);
static_assert(offsetof(BB_TEAM_DATA, division) == 26);
static_assert(sizeof(BB_LEAGUE_DATA) == 932);
static_assert(offsetof(BB_LEAGUE_DATA, teamcnt) == 0);
static_assert(offsetof(BB_LEAGUE_DATA, conferences) == 2);
static_assert(offsetof(BB_LEAGUE_DATA, condata) == 4);
static_assert(offsetof(BB_LEAGUE_DATA, teamdata) == 148);
static_assert(sizeof(STANDINGS) == 42);
static_assert(offsetof(STANDINGS, name) == 0);
static_assert(offsetof(STANDINGS, hw) == 16);
static_assert(offsetof(STANDINGS, hl) == 18);
static_assert(offsetof(STANDINGS, rw) == 20);
static_assert(offsetof(STANDINGS, rl) == 22);
static_assert(offsetof(STANDINGS, dw) == 24);
static_assert(offsetof(STANDINGS, dl) == 26);
static_assert(offsetof(STANDINGS, cs) == 28);
static_assert(offsetof(STANDINGS, x2) == 30);
static_assert(offsetof(STANDINGS, x3) == 32);
static_assert(offsetof(STANDINGS, ps) == 34);
static_assert(offsetof(STANDINGS, pa) == 36);
static_assert(offsetof(STANDINGS, conference) == 38);
static_assert(offsetof(STANDINGS, division) == 40);
static_assert(sizeof(WEEKLY) == 36);
static_assert(offsetof(WEEKLY, visitor) == 0);
static_assert(offsetof(WEEKLY, home) == 16);
static_assert(offsetof(WEEKLY, vs) == 32);
static_assert(offsetof(WEEKLY, hs) == 34);

namespace formats {

using io::Error;

inline constexpr const char* kLeagueTitle = "QUARNELBROOK LEAGUE RESOURCE";
constexpr char kLeagueEof = 0x1A;
constexpr int kMaxLeagueTeams = 28;
constexpr int kLeagues = 4;
constexpr int64_t kLeagueFrontSize = sizeof(BB_LEAGUE_HEADER) + sizeof(BB_LEAGUE_DATA);  // 982
constexpr int kSection0RecordSize = 11;
constexpr int kWeeklyRows = 162;
constexpr int kWeeklyPerRow = 14;
constexpr int64_t kResultsGridSize =
    int64_t{kWeeklyRows} * kWeeklyPerRow * sizeof(WEEKLY);  // 81648

// "LEAGUE_%c.BLR" for league 0..3 (A..D); "" for any other number.
std::string league_file_name(int league);

// The front of a league file: the header and the league data, read from
// offset 0. parse_league_front takes the file's first bytes from memory.
// invalid_data when teamcnt is outside 0..28 (both records are still filled
// in, so a caller may show what it read); short_read when the front is cut.
Error parse_league_front(const uint8_t* data, std::size_t size, BB_LEAGUE_HEADER& header,
                         BB_LEAGUE_DATA& leaguedata);
Error read_league_front(FILE* fp, BB_LEAGUE_HEADER& header, BB_LEAGUE_DATA& leaguedata);
Error read_league_front(const std::string& path, BB_LEAGUE_HEADER& header,
                        BB_LEAGUE_DATA& leaguedata);

// The stats keeper's validity test: hdr, read within its array, equals the
// title exactly (letter case included) and eof is 0x1A.
bool league_header_valid(const BB_LEAGUE_HEADER& header);

// teamcnt when it is within 0..28, else 0: a count that is safe to loop over.
int team_count(const BB_LEAGUE_DATA& leaguedata);

// The keys of the slots 0..teamcnt-1, each read within its 8-byte field.
std::vector<std::string> team_keys(const BB_LEAGUE_DATA& leaguedata);

// Positions, computed exactly in 64 bits (the game computes them in 32).
int64_t team_block_position(const BB_LEAGUE_HEADER& header, int slot);
int64_t standings_position(const BB_LEAGUE_HEADER& header, int record);

// The team editor's slot search: the first slot i < teamcnt whose fname
// agrees with key in its first five bytes, case-sensitively, as strncmp
// compares them (a key shorter than five characters is compared with its
// terminating NUL, so AB matches AB but not ABC94). -1 when none agrees.
int find_slot_prefix5(const BB_LEAGUE_DATA& leaguedata, std::string_view key);

// The stats keeper's slot search: every slot i < teamcnt whose whole fname
// equals key, letter case ignored, in slot order.
std::vector<int> find_slots_nocase(const BB_LEAGUE_DATA& leaguedata, std::string_view key);

// The standings search: reads section 1 from its start, at most teamcnt
// records, until one whose name equals key as a whole, letter case ignored.
// On Error::none, index is that record's number and sd the record; not_found
// when no record matches (sd is then left unchanged).
Error find_standings(FILE* fp, const BB_LEAGUE_HEADER& header, const BB_LEAGUE_DATA& leaguedata,
                     std::string_view key, int& index, STANDINGS& sd);
Error find_standings(const std::string& path, const BB_LEAGUE_HEADER& header,
                     const BB_LEAGUE_DATA& leaguedata, std::string_view key, int& index,
                     STANDINGS& sd);

// Standings record `record` and team block `slot`, read or written whole in
// place. Reads leave the output unchanged on error. Writes open the file
// "r+b" (path forms) and report to the write observer. The slot or record
// number must be within 0..teamcnt-1 of the league data the caller holds;
// these functions only check that it is within 0..27 (invalid_data).
Error read_standings(FILE* fp, const BB_LEAGUE_HEADER& header, int record, STANDINGS& sd);
Error read_standings(const std::string& path, const BB_LEAGUE_HEADER& header, int record,
                     STANDINGS& sd);
Error write_standings(FILE* fp, const std::string& name, const BB_LEAGUE_HEADER& header, int record,
                      const STANDINGS& sd);
Error write_standings(const std::string& path, const BB_LEAGUE_HEADER& header, int record,
                      const STANDINGS& sd);
Error read_team_block(FILE* fp, const BB_LEAGUE_HEADER& header, int slot, BB_TFB& tfb);
Error read_team_block(const std::string& path, const BB_LEAGUE_HEADER& header, int slot,
                      BB_TFB& tfb);
Error write_team_block(FILE* fp, const std::string& name, const BB_LEAGUE_HEADER& header, int slot,
                       const BB_TFB& tfb);
Error write_team_block(const std::string& path, const BB_LEAGUE_HEADER& header, int slot,
                       const BB_TFB& tfb);

// The sections a back-up copies, by the header's offsets.
struct LeagueSections {
  int norecs = 0;      // section 0 records: low-word difference of offset[1], offset[0], / 11
  int64_t start[4]{};  // offset[0..3]
  int64_t size[4]{};   // 11 * norecs, 42 * teamcnt, 81648, 9263 * teamcnt
  int64_t end = 0;     // offset[3] + size[3]: the first byte after the team blocks
};

// Computes the sections and checks that they lie back to back as the back-up
// needs: offset[0] = 982, offset[1] = offset[0] + 11 * norecs exactly (section
// 0 a whole number of records, shorter than 65536 bytes), offset[2] =
// offset[1] + 42 * teamcnt, offset[3] = offset[2] + 81648. invalid_data when
// they do not (or teamcnt is out of range); sections is filled either way.
Error league_sections(const BB_LEAGUE_HEADER& header, const BB_LEAGUE_DATA& leaguedata,
                      LeagueSections& sections);

// league_sections, and then that the file really holds every byte up to
// sections.end (short_read when it is shorter than its header says).
Error check_league_file(FILE* fp, const BB_LEAGUE_HEADER& header, const BB_LEAGUE_DATA& leaguedata,
                        LeagueSections& sections);

}  // namespace formats
