/*
 * Builds the sample teams from one seed and turns them into index and data bytes. make_databases
 * walks the franchises, picks the years of each and has make fill one team per year, then adds the
 * farm clubs; one master generator and one PhotoNumbers object serve them all, major teams first.
 * database_files lays out a finished list of teams as two buffers, and photo_candidates gathers
 * photo numbers from the finished 1994 major teams.
 */
#include "tools/zyrdata/databases.h"

#include <cstdio>
#include <cstring>

#include "formats/field.h"
#include "formats/tables.h"
#include "formats/team_database.h"
#include "tools/zyrdata/teams.h"

namespace zyrdata {
namespace {

// Seasons beyond 1994 for some clubs; the clubs of other times have only
// their own years. SEP is left out: it has farm years only.
struct ExtraYears {
  const char* abbr;
  std::vector<int> years;
};

// 27, 61 and the 23 years 71 to 93; with the 94 added in make_databases that makes 26 seasons.
std::vector<int> nya_years() {
  std::vector<int> years = {27, 61};
  for (int y = 71; y <= 93; ++y) years.push_back(y);
  return years;
}

const std::vector<ExtraYears>& extra_years() {
  static const std::vector<ExtraYears> extra = {
      {"ATL", {91, 92, 93}}, {"BAL", {70, 83}}, {"CIN", {75, 76}}, {"LAN", {88}},
      {"NYA", nya_years()},  {"OAK", {89}},     {"SLN", {67}},     {"TOR", {92, 93}},
  };
  return extra;
}

const std::vector<ExtraYears>& past_clubs() {
  static const std::vector<ExtraYears> past = {
      {"BON", {48}}, {"BKN", {53, 55}}, {"KCA", {55}}, {"LAA", {62}}, {"MLN", {57}},
      {"NYG", {54}}, {"PHA", {29, 31}}, {"SEP", {}},   {"SLA", {44}}, {"WAS", {24}},
  };
  return past;
}

const ExtraYears* find(const std::vector<ExtraYears>& list, const char* abbr) {
  for (const ExtraYears& e : list)
    if (std::strcmp(e.abbr, abbr) == 0) return &e;
  return nullptr;
}

std::string major_key(int franchise, int year) {
  char key[8];
  std::snprintf(key, sizeof key, "%s%02d", formats::teamabbr_of(franchise), year);
  return key;
}

uint64_t key_salt(const std::string& key) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The generator is forked with a salt hashed from the whole key, so ATL94 and ATL94_F do not share
// a salt.
Team make(const std::string& key, int franchise, int year, Rng& master, PhotoNumbers& photos) {
  Rng rng = master.fork(key_salt(key));
  TeamSpec plan;
  plan.key = key;
  plan.franchise = franchise;
  plan.year = year;
  plan.dh = designated_hitter_club(franchise, year);
  // Both counts are drawn even for the rosters fixed below, so an override replaces a number
  // without shifting the later draws from this rng.
  plan.batters = rng.range(15, 19);
  plan.pitchers = rng.range(10, 13);
  // A few rosters at the edges: every batter slot named (the editor lists 24
  // of them), a full 24-man bench, full pitching staffs.
  if (key == "CIN94") plan.batters = 25;
  if (key == "TOR94") plan.batters = 24;
  if (key == "ATL94" || key == "NYA94") plan.pitchers = 15;
  Team t;
  t.key = key;
  t.franchise = franchise;
  t.year = year;
  t.tfb = make_team(plan, rng, photos);
  return t;
}

void append(Bytes& out, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}

}  // namespace

Databases make_databases(uint64_t seed) {
  Rng master(seed);
  PhotoNumbers photos(1001);
  Databases db;
  for (int f = 0; f < formats::kFranchises; ++f) {
    const char* abbr = formats::teamabbr_of(f);
    std::vector<int> years;
    // Being listed is what counts, not having years: SEP is found with an empty list and so gets
    // no major team, where an unlisted club would get 94.
    if (const ExtraYears* past = find(past_clubs(), abbr)) {
      years = past->years;
    } else {
      if (const ExtraYears* extra = find(extra_years(), abbr)) years = extra->years;
      years.push_back(94);
    }
    for (int y : years) db.major.push_back(make(major_key(f, y), f, y, master, photos));
  }
  // Farm clubs: a few 1994 systems and the farm-only SEP. The LAN record
  // keeps the five-character key in fname, as old files do; the editor adds
  // "_F" when it loads it.
  const struct {
    const char* abbr;
    int year;
    bool short_fname;
  } farm[] = {{"ATL", 94, false}, {"LAN", 94, true},  {"NYA", 94, false},
              {"SEP", 68, false}, {"SEP", 69, false}, {"TOR", 94, false}};
  for (const auto& f : farm) {
    const int code = formats::team_code_of_key(f.abbr);
    const std::string key = major_key(code, f.year) + "_F";
    Team t = make(key, code, f.year, master, photos);
    // Only the record's own field is cut, LAN94_F to LAN94; t.key keeps the full key, which
    // database_files writes to the index.
    if (f.short_fname) formats::set_field(t.tfb.fname, key.substr(0, 5));
    db.farm.push_back(std::move(t));
  }
  return db;
}

void database_files(const std::vector<Team>& teams, const char* title, Bytes& map, Bytes& btr) {
  BB_MAP_HEADER header;
  std::memset(&header, 0, sizeof header);
  formats::set_field(header.hdr, title);
  header.eof = 0x1A;
  header.records = static_cast<int16_t>(teams.size());
  map.clear();
  btr.clear();
  append(map, &header, sizeof header);
  for (const Team& t : teams) {
    BB_MAP_RECORD rec;
    // Zeroed whole so that bytes no field sets do not carry stray memory into the index.
    std::memset(&rec, 0, sizeof rec);
    formats::set_field(rec.name, t.key);
    // Taken before the team is appended, so it is where the record starts: 0 for the first team,
    // sizeof t.tfb for the second.
    rec.offset = static_cast<int32_t>(btr.size());
    append(map, &rec, sizeof rec);
    append(btr, &t.tfb, sizeof t.tfb);
  }
}

// Teams keep database order, batters before pitchers; a slot with an empty name or a photo number
// of 0 or less is skipped, and a number met twice stays twice.
std::vector<PhotoSubject> photo_candidates(const Databases& db) {
  std::vector<PhotoSubject> numbers;
  for (const Team& t : db.major) {
    if (t.year != 94) continue;
    for (const BATTERDATA& b : t.tfb.bd)
      if (b.name[0] && b.pstat[formats::kBatterPhotoStat] > 0)
        numbers.push_back({b.pstat[formats::kBatterPhotoStat], t.franchise});
    for (const PITCHERDATA& p : t.tfb.pd)
      if (p.name[0] && p.pstat[formats::kPitcherPhotoStat] > 0)
        numbers.push_back({p.pstat[formats::kPitcherPhotoStat], t.franchise});
  }
  return numbers;
}

}  // namespace zyrdata
