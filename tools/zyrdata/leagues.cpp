// League files: the front (header and league data), section 0, standings
// worked out from a played results grid, the team blocks and a small fifth
// section of the game's own, all back to back as the header says.
#include <algorithm>
#include <cstring>
#include <map>

#include "formats/field.h"
#include "formats/league_file.h"
#include "formats/tables.h"
#include "tools/zyrdata/databases.h"
#include "tools/zyrdata/names.h"

namespace zyrdata {
namespace {

void append(Bytes& out, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}

const Team* find_team(const Databases& db, const std::string& key) {
  for (const Team& t : db.major)
    if (t.key == key) return &t;
  return nullptr;
}

struct Place {
  int conference = 0;
  int division = 0;
};

// A few players of some clubs are on the injured list; the club in the
// first slot always has one.
void add_injuries(BB_TFB& t, Rng& rng, bool always) {
  if (!rng.chance(60) && !always) return;
  const int hurt = rng.range(1, 3);
  for (int n = 0; n < hurt; ++n) {
    const int out_for = rng.range(1, 30);
    const int missed = rng.range(1, 40);
    if (rng.chance(65)) {
      BATTERDATA& b = t.bd[rng.range(0, 13)];
      if (!b.name[0]) continue;
      b.sstat[formats::kBatterInjuryStat] = 1;
      b.sstat[formats::kBatterInjuryStat + 1] = static_cast<int16_t>(out_for);
      b.sstat[formats::kBatterInjuryStat + 2] = static_cast<int16_t>(missed);
    } else {
      PITCHERDATA& p = t.pd[rng.range(0, 9)];
      if (!p.name[0]) continue;
      p.sstat[formats::kPitcherInjuryStat] = 1;
      p.sstat[formats::kPitcherInjuryStat + 1] = static_cast<int16_t>(out_for);
      p.sstat[formats::kPitcherInjuryStat + 2] = static_cast<int16_t>(missed);
    }
  }
}

// Pairings of day d for n teams (n even), the circle method: team n-1 stays,
// the others turn. Home and away alternate from one turn to the next.
std::vector<std::pair<int, int>> pairings(int n, int d) {
  std::vector<std::pair<int, int>> games;
  const int r = d % (n - 1);
  const bool flip = (d / (n - 1)) % 2 == 1;
  for (int k = 0; k < n / 2; ++k) {
    int a = k == 0 ? n - 1 : (r + k) % (n - 1);
    int b = (r - k + n - 1) % (n - 1);
    if ((k + r) % 2 == 1) std::swap(a, b);
    if (flip) std::swap(a, b);
    games.emplace_back(a, b);  // visitor, home
  }
  return games;
}

struct Record {
  STANDINGS sd;
  int wins = 0;
  int last_results = 0;  // streak: positive wins, negative losses
};

}  // namespace

Bytes league_file(const Databases& db, const LeagueSpec& plan, uint64_t seed) {
  Rng rng(seed);
  const int n = static_cast<int>(plan.slots.size());
  std::map<std::string, Place> place;
  for (size_t c = 0; c < plan.conferences.size(); ++c)
    for (size_t d = 0; d < plan.conferences[c].divisions.size(); ++d)
      for (const std::string& k : plan.conferences[c].divisions[d].keys)
        place[k] = {static_cast<int>(c), static_cast<int>(d)};

  BB_LEAGUE_DATA data;
  std::memset(&data, 0, sizeof data);
  data.teamcnt = static_cast<int16_t>(n);
  data.conferences = static_cast<int16_t>(plan.conferences.size());
  for (size_t c = 0; c < plan.conferences.size(); ++c) {
    BB_CONFERENCE_DATA& cd = data.condata[c];
    formats::set_field(cd.name, plan.conferences[c].name);
    cd.divisions = static_cast<int16_t>(plan.conferences[c].divisions.size());
    for (size_t d = 0; d < plan.conferences[c].divisions.size(); ++d) {
      cd.teams[d] = static_cast<int16_t>(plan.conferences[c].divisions[d].keys.size());
      formats::set_field(cd.dname[d], plan.conferences[c].divisions[d].name);
    }
  }
  std::vector<BB_TFB> blocks;
  for (int i = 0; i < n; ++i) {
    const Team* team = find_team(db, plan.slots[i]);
    BB_TEAM_DATA& td = data.teamdata[i];
    formats::set_field(td.tname, team_nickname(team->franchise));
    formats::set_field(td.fname, plan.slots[i]);
    td.conference = static_cast<int16_t>(place[plan.slots[i]].conference);
    td.division = static_cast<int16_t>(place[plan.slots[i]].division);
    BB_TFB tfb = team->tfb;
    add_injuries(tfb, rng, i == 0);
    blocks.push_back(tfb);
  }

  // Section 0: the game's 11-byte records, two per club.
  Bytes section0;
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 2; ++k) {
      uint8_t rec[11] = {};
      std::memcpy(rec, data.teamdata[i].fname, 8);
      rec[8] = static_cast<uint8_t>(k);
      rec[9] = static_cast<uint8_t>(rng.range(0, 25));
      rec[10] = static_cast<uint8_t>(rng.range(0, 9));
      append(section0, rec, sizeof rec);
    }
  }

  // Results grid and the standings it gives.
  std::vector<Record> records(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    STANDINGS& sd = records[i].sd;
    std::memset(&sd, 0, sizeof sd);
    formats::set_field(sd.name, plan.slots[i]);
    sd.conference = data.teamdata[i].conference;
    sd.division = data.teamdata[i].division;
  }
  Bytes grid;
  for (int row = 0; row < formats::kWeeklyRows; ++row) {
    const auto games = pairings(n, row);
    for (int g = 0; g < formats::kWeeklyPerRow; ++g) {
      WEEKLY w;
      std::memset(&w, 0, sizeof w);
      if (g < static_cast<int>(games.size())) {
        const auto [v, h] = games[g];
        formats::set_field(w.visitor, plan.slots[v]);
        formats::set_field(w.home, plan.slots[h]);
        if (row < plan.played_days) {
          // One draw per statement: the order of operands is unspecified.
          int vs = rng.range(0, 3);
          vs += rng.range(0, 4);
          vs += rng.range(0, 4);
          int hs = rng.range(0, 3);
          hs += rng.range(0, 4);
          hs += rng.range(0, 5);
          if (vs == hs) (rng.chance(50) ? vs : hs) += 1;
          w.vs = static_cast<int16_t>(vs);
          w.hs = static_cast<int16_t>(hs);
          Record& rv = records[v];
          Record& rh = records[h];
          const bool home_won = hs > vs;
          const bool same_division =
              rv.sd.conference == rh.sd.conference && rv.sd.division == rh.sd.division;
          rh.sd.hw += home_won;
          rh.sd.hl += !home_won;
          rv.sd.rw += !home_won;
          rv.sd.rl += home_won;
          if (same_division) {
            rh.sd.dw += home_won;
            rh.sd.dl += !home_won;
            rv.sd.dw += !home_won;
            rv.sd.dl += home_won;
          }
          rh.sd.ps += hs;
          rh.sd.pa += vs;
          rv.sd.ps += vs;
          rv.sd.pa += hs;
          for (auto [r, won] : {std::pair<Record*, bool>{&rh, home_won}, {&rv, !home_won}}) {
            r->wins += won;
            if (won)
              r->last_results = r->last_results > 0 ? r->last_results + 1 : 1;
            else
              r->last_results = r->last_results < 0 ? r->last_results - 1 : -1;
          }
        } else {
          w.vs = -1;  // not played yet
          w.hs = -1;
        }
      }
      append(grid, &w, sizeof w);
    }
  }
  // cs: the current streak; x2, x3: games played and the last-decade mark
  // the game keeps (ours: wins in the last ten rows played).
  for (Record& r : records) {
    r.sd.cs = static_cast<int16_t>(r.last_results);
    r.sd.x2 = static_cast<int16_t>(r.sd.hw + r.sd.hl + r.sd.rw + r.sd.rl);
    r.sd.x3 = static_cast<int16_t>(rng.range(3, 7));
  }
  // Standings are kept by conference, division and wins, not in slot order.
  std::vector<Record> ordered = records;
  std::stable_sort(ordered.begin(), ordered.end(), [](const Record& a, const Record& b) {
    if (a.sd.conference != b.sd.conference) return a.sd.conference < b.sd.conference;
    if (a.sd.division != b.sd.division) return a.sd.division < b.sd.division;
    return a.wins > b.wins;
  });

  BB_LEAGUE_HEADER header;
  std::memset(&header, 0, sizeof header);
  formats::set_field(header.hdr, formats::kLeagueTitle);
  header.eof = formats::kLeagueEof;
  header.offset[0] = static_cast<int32_t>(formats::kLeagueFrontSize);
  header.offset[1] = header.offset[0] + static_cast<int32_t>(section0.size());
  header.offset[2] = header.offset[1] + static_cast<int32_t>(sizeof(STANDINGS)) * n;
  header.offset[3] = header.offset[2] + static_cast<int32_t>(formats::kResultsGridSize);
  header.offset[4] = header.offset[3] + static_cast<int32_t>(sizeof(BB_TFB)) * n;

  Bytes out;
  append(out, &header, sizeof header);
  append(out, &data, sizeof data);
  append(out, section0.data(), section0.size());
  for (const Record& r : ordered) append(out, &r.sd, sizeof r.sd);
  append(out, grid.data(), grid.size());
  for (const BB_TFB& t : blocks) append(out, &t, sizeof t);
  // The game's fifth section: per club its key and won-lost mark.
  for (int i = 0; i < n; ++i) {
    uint8_t rec[16] = {};
    std::memcpy(rec, data.teamdata[i].fname, 8);
    const int16_t w = static_cast<int16_t>(records[i].wins);
    const int16_t l = static_cast<int16_t>(records[i].sd.x2 - records[i].wins);
    std::memcpy(rec + 8, &w, 2);
    std::memcpy(rec + 10, &l, 2);
    append(out, rec, sizeof rec);
  }
  return out;
}

LeagueSpec league_a() {
  LeagueSpec s;
  s.conferences = {
      {"Meridian",
       {{"East", {"BAL94", "BOA94", "DET94", "NYA94", "TOR94"}},
        {"Central", {"CHA94", "CLE94", "KCR94", "MIN94", "MLA94"}},
        {"West", {"CAL94", "OAK94", "SEM94", "TEX94"}}}},
      {"Summit",
       {{"East", {"ATL94", "FLA94", "MON94", "NYM94", "PHN94"}},
        {"Central", {"CHN94", "CIN94", "HOU94", "PIT94", "SLN94"}},
        {"West", {"COL94", "LAN94", "SDN94", "SFN94"}}}},
  };
  // Slots in franchise order.
  for (int f = 0; f < formats::kFranchises; ++f) {
    const std::string key = std::string(formats::teamabbr_of(f)) + "94";
    for (const Conference& c : s.conferences)
      for (const Division& d : c.divisions)
        if (std::find(d.keys.begin(), d.keys.end(), key) != d.keys.end()) s.slots.push_back(key);
  }
  s.played_days = 114;
  return s;
}

// A smaller league of great clubs of the past; it holds two seasons of one
// franchise (NYA) and shares ATL94 with league A.
LeagueSpec league_b() {
  LeagueSpec s;
  s.conferences = {
      {"Golden Age", {{"Classic", {"NYA27", "PHA29", "BKN55", "NYA61"}}}},
      {"Modern Era", {{"Expansion", {"SLN67", "BAL70", "CIN75", "ATL94"}}}},
  };
  s.slots = {"NYA27", "PHA29", "BKN55", "NYA61", "SLN67", "BAL70", "CIN75", "ATL94"};
  s.played_days = 56;
  return s;
}

}  // namespace zyrdata
