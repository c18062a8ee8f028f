/*
 * Invents a whole team record from a plan and a random generator. Players are first drawn into
 * roomy working structs, where related statistics are derived from each other so that they add up,
 * and are then clamped into the fixed record. Lineups, rotation and team totals come last because
 * they are computed from the finished players. All draws come from one generator in sequence, so
 * adding, removing or reordering a draw changes everything drawn after it.
 */
#include "tools/zyrdata/teams.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "formats/field.h"
#include "formats/tables.h"
#include "tools/zyrdata/names.h"

namespace zyrdata {
namespace {

// Position codes.
constexpr int C = 1, B1 = 2, B2 = 3, B3 = 4, SS = 5, LF = 6, CF = 7, RF = 8, DH = 9;

// Batter file indices.
enum BatterStat {
  bGP = 0,
  bGS = 1,
  // First of nine counters of games by position; code p is counted at bPOS + p - 1, so catcher (1)
  // is index 2 and designated hitter (9) is index 10.
  bPOS = 2,
  bAB = 11,
  bR = 12,
  bH = 13,
  b2B = 14,
  b3B = 15,
  bHR = 16,
  bRBI = 17,
  bBB = 18,
  bSO = 19,
  bSB = 20,
  bCS = 21,
  // This and the other averages up to bFPCT are whole thousandths: 272 stands for .272.
  bBAVG = 22,
  bLAVG = 23,
  bRAVG = 24,
  bSAVG = 25,
  bOBP = 26,
  bFPCT = 27,
  bE = 28,
  bPO = 29,
  bA = 30,
  bDL = 31,
  bHA = 32,
  bRA = 33,
  bDA = 34,
  bNA = 35,
  bAR = 36,
  bSP = 37,
  bHBP = 38,
  bSH = 39,
  bSF = 40,
  bGDP = 41,
  bPHOTO = 42,
  bAGE = 43,
  bYRS = 44,
  bHT = 45,
  bWT = 46,
  bCON = 47,
  bPOW = 48,
  bEYE = 49
};
// Pitcher file indices.
enum PitcherStat {
  pW = 0,
  pL = 1,
  pSV = 2,
  pGP = 3,
  pGS = 4,
  pCG = 5,
  pIP = 6,
  pHA = 7,
  pBB = 8,
  pSO = 9,
  pSH = 10,
  // Held in hundredths: 385 is an earned run average of 3.85.
  pERA = 11,
  pGF = 12,
  pHR = 13,
  pBAVG = 14,
  pLAVG = 15,
  pRAVG = 16,
  pER = 17,
  pR = 18,
  pHB = 19,
  pWP = 20,
  pBK = 21,
  pBF = 22,
  pIBB = 23,
  pSVO = 24,
  pBS = 25,
  pHLD = 26,
  pQS = 27,
  pPK = 28,
  pFPCT = 29,
  pPHOTO = 30,
  pSTA = 31,
  pCTL = 32,
  pVEL = 33,
  pMOV = 34,
  pFLD = 35,
  pDUR = 36,
  pAGE = 37,
  pYRS = 38,
  pWT = 39
};

// A bare cast to 16 bits would wrap large values around; this pins them at the limit, so 40000
// becomes 32767.
int clamp16(long v) {
  return static_cast<int>(std::clamp<long>(v, -32768, 32767));
}
// Thousandths, cut off rather than rounded: 150 hits in 550 at bats give 272. An empty denominator
// gives 0.
int ratio(long num, long den) {
  return den > 0 ? static_cast<int>(num * 1000 / den) : 0;
}
// Needed where a random offset is added to an average that may lie near 0 or 1000.
int per_mille(int v) {
  return std::clamp(v, 0, 1000);
}

// Working form of a batter, with s indexed by BatterStat. The regular flag is not copied into the
// record; it serves make_lineups.
struct Batter {
  std::string name;
  char bats = 'R', throws = 'R';
  int position = 0;
  bool regular = false;
  int s[50] = {};
};

// Working form of a pitcher, with s indexed by PitcherStat; entries that a role does not set stay
// 0.
struct Pitcher {
  std::string name;
  char bats = 'R', throws = 'R';
  int s[40] = {};
};

// Fielding chances per game and the usual fielding percentage by position.
struct Glove {
  int chances_x10;  // per game, times ten
  int assist_pct;   // share of chances that are assists
  int fpct_lo, fpct_hi;
};
// The three outfield positions share the default row. The designated hitter has no chances, which
// gives him no errors and a percentage of 1000.
Glove glove(int pos) {
  switch (pos) {
    case C:
      return {70, 10, 984, 997};
    case B1:
      return {95, 7, 988, 998};
    case B2:
      return {50, 58, 972, 990};
    case B3:
      return {30, 68, 942, 972};
    case SS:
      return {48, 62, 955, 982};
    case DH:
      return {0, 0, 1000, 1000};
    default:
      return {22, 4, 975, 995};
  }
}

// Draws playing time first, then at bats from games, hits from at bats and extra-base hits from
// hits, so that the line is consistent. The averages are computed from the resulting counts, not
// drawn separately.
Batter make_batter(Rng& rng, int pos, bool regular, int games, PhotoNumbers& photos) {
  Batter b;
  b.name = player_name(rng);
  b.position = pos;
  b.regular = regular;
  const bool infield_right = pos == C || pos == B2 || pos == B3 || pos == SS;
  // Catchers, second basemen, third basemen and shortstops always throw right; the short circuit
  // means that no number is drawn for them.
  b.throws = infield_right || rng.chance(80) ? 'R' : 'L';
  b.bats = rng.chance(12) ? 'S' : (rng.chance(b.throws == 'L' ? 75 : 25) ? 'L' : 'R');
  int* s = b.s;

  // In a 162-game season a regular plays 132 to 162 games, a bench man 32 to 97.
  const int gp = regular ? rng.range(games * 82 / 100, games) : rng.range(games / 5, games * 3 / 5);
  s[bGP] = gp;
  s[bGS] = regular ? std::max(0, gp - rng.range(0, 8)) : gp * rng.range(15, 55) / 100;
  const int ab = gp * (regular ? rng.range(330, 405) : rng.range(140, 290)) / 100;
  const int avg = std::clamp(rng.near(regular ? 272 : 245, 50), 150, 360);
  const int power = rng.range(4, regular ? 62 : 35);  // home runs per 1000 at bats
  const int speed = rng.range(1, 9);
  const int hits = ab * avg / 1000;
  // Each kind of extra-base hit is capped by the hits still left, so singles cannot go negative.
  // For example, 149 hits with 16 homers, 29 doubles and 3 triples leave 101 singles, and total
  // bases come to 232.
  const int hr = std::min(hits / 3, ab * power / 1000);
  const int doubles = std::min(hits - hr, hits * rng.range(13, 24) / 100);
  const int triples = std::min(hits - hr - doubles, hits * speed * rng.range(0, 10) / 1000);
  const int singles = hits - hr - doubles - triples;
  const int bb = ab * rng.range(5, 14) / 100;
  const int hbp = ab * rng.range(0, 12) / 1000;
  const int sf = ab * rng.range(0, 15) / 1000;
  s[bAB] = ab;
  s[bH] = hits;
  s[b2B] = doubles;
  s[b3B] = triples;
  s[bHR] = hr;
  s[bBB] = bb;
  s[bSO] = ab * rng.range(9, 25) / 100;
  s[bSB] = gp * speed * rng.range(0, 12) / 250;
  s[bCS] = s[bSB] * rng.range(20, 42) / 100;
  s[bR] = (hits + bb) * rng.range(30, 42) / 100 + hr / 2;
  s[bRBI] = hr + hits * rng.range(18, 32) / 100 + hr / 2;
  s[bHBP] = hbp;
  s[bSH] = rng.range(0, regular ? 8 : 4);
  s[bSF] = sf;
  s[bGDP] = ab * rng.range(5, 25) / 1000;

  const int total_bases = singles + 2 * doubles + 3 * triples + 4 * hr;
  s[bBAVG] = ratio(hits, ab);
  s[bSAVG] = ratio(total_bases, ab);
  s[bLAVG] = ab ? per_mille(s[bBAVG] + rng.range(-38, 30)) : 0;
  s[bRAVG] = ab ? per_mille(s[bBAVG] + rng.range(-18, 18)) : 0;
  // Sacrifice flies count in the denominator, but sacrifice hits do not.
  s[bOBP] = ratio(hits + bb + hbp, ab + bb + hbp + sf);

  // Games by position: most at the roster position, a few elsewhere.
  const int field_pos = pos == DH ? B1 : pos;
  // A designated hitter spends 70 to 95 percent of his games in that role and the rest at first
  // base: 150 games at 80 percent are 120 and 30.
  int at_pos = pos == DH ? gp * rng.range(70, 95) / 100 : gp;
  // Some bench men get a second position. Its games are taken from the first, so the sum stays the
  // same: 60 games at 25 percent become 45 and 15. Drawing the roster position itself moves
  // nothing.
  if (!regular && rng.chance(60)) {
    const int other = rng.range(B1, RF);
    const int there = at_pos * rng.range(10, 45) / 100;
    if (other != pos) {
      s[bPOS + other - 1] += there;
      at_pos -= there;
    }
  }
  s[bPOS + pos - 1] += at_pos;
  if (pos == DH) s[bPOS + field_pos - 1] += gp - at_pos;

  const Glove g = glove(pos);
  const int fpct = rng.range(g.fpct_lo, g.fpct_hi);
  // Errors, assists and putouts are split from the chances and add up to them again. A shortstop
  // with 150 games has 720 chances; at 970 that makes 21 errors, 433 assists and 266 putouts.
  const int chances = (gp - (pos == DH ? at_pos : 0)) * g.chances_x10 / 10;
  s[bFPCT] = chances > 0 ? fpct : 1000;
  s[bE] = chances * (1000 - fpct) / 1000;
  s[bA] = (chances - s[bE]) * g.assist_pct / 100;
  s[bPO] = chances - s[bE] - s[bA];

  s[bDL] = rng.range(45, 99);
  s[bHA] = std::clamp((avg - 180) * 99 / 170, 5, 99);
  s[bRA] = std::clamp(speed * 11 + rng.range(-6, 6), 1, 99);
  // Places the percentage within the range for the position, giving 15 at the bottom and 95 at the
  // top. The designated hitter's range has zero width, so the divisor is kept at 1 or more.
  s[bDA] = std::clamp((fpct - g.fpct_lo) * 80 / std::max(1, g.fpct_hi - g.fpct_lo) + 15, 1, 99);
  s[bNA] = rng.range(20, 95);
  s[bAR] = rng.range(pos == RF || pos == C || pos == SS ? 5 : 2, 9);
  s[bSP] = speed;
  s[bPHOTO] = photos.take(rng);
  const int age = rng.range(21, 38);
  s[bAGE] = age;
  // The limit ties service to age: a man of 21 has at most one year.
  s[bYRS] = rng.range(0, age - 20);
  s[bHT] = rng.range(68, 77);
  s[bWT] = rng.range(165, 235);
  s[bCON] = std::clamp(avg * 99 / 340, 10, 99);
  s[bPOW] = std::clamp(power * 99 / 62, 5, 99);
  s[bEYE] = std::clamp(rng.range(20, 99), 10, 99);
  return b;
}

// The role decides starts, games and innings, and the remaining statistics scale with those
// innings.
Pitcher make_pitcher(Rng& rng, int role, int games, PhotoNumbers& photos) {
  // role: 0 starter, 1 closer, 2 set-up, 3 long relief and spot starts
  Pitcher p;
  p.name = player_name(rng);
  p.throws = rng.chance(72) ? 'R' : 'L';
  p.bats = rng.chance(8) ? 'S' : (rng.chance(p.throws == 'L' ? 70 : 15) ? 'L' : 'R');
  int* s = p.s;
  int gs = 0, gp = 0, ip = 0;
  if (role == 0) {
    // One start in every five games, give or take: 28 to 34 in a season of 162. The floor of 1
    // covers very short seasons.
    gs = std::max(1, games / 5 + rng.range(-4, 2));
    gp = gs + rng.range(0, 2);
    ip = gs * rng.range(55, 72) / 10;
    s[pCG] = gs * rng.range(0, 16) / 100;
    // Shutouts are drawn as a share of the complete games and so cannot exceed them.
    s[pSH] = s[pCG] * rng.range(0, 50) / 100;
    s[pQS] = gs * rng.range(38, 66) / 100;
    s[pGF] = gp - gs;
  } else {
    gp = games * rng.range(role == 3 ? 18 : 28, role == 3 ? 32 : 48) / 100;
    gs = role == 3 ? rng.range(0, 5) : 0;
    ip = gp * rng.range(role == 3 ? 14 : 9, role == 3 ? 20 : 13) / 10;
    s[pGF] = role == 1 ? gp * rng.range(70, 90) / 100 : gp * rng.range(10, 35) / 100;
  }
  const int era = std::clamp(rng.near(role == 1 ? 330 : 385, 110), 150, 720);
  // Earned runs are cut to a whole number, and the stored average is later recomputed from them so
  // that the two agree. A drawn 385 over 208 innings gives 88 earned runs and a stored average of
  // 380.
  const int er = era * ip / 900;
  const int ha = ip * rng.range(84, 112) / 100;
  const int bb = ip * rng.range(24, 46) / 100;
  const int hb = ip * rng.range(0, 4) / 100;
  // Three outs per inning plus everyone who reached by a hit, a walk or a pitch. Taking walks and
  // hit batsmen off again gives the at bats behind the opponents' average.
  const int bf = ip * 3 + ha + bb + hb;
  s[pGP] = gp;
  s[pGS] = gs;
  s[pIP] = ip;
  s[pER] = er;
  s[pR] = er * rng.range(104, 116) / 100;
  s[pERA] = ip ? er * 900 / ip : 0;
  s[pHA] = ha;
  s[pBB] = bb;
  s[pSO] = ip * rng.range(48, role == 1 ? 115 : 95) / 100;
  s[pHR] = ip * rng.range(5, 14) / 100;
  s[pHB] = hb;
  s[pWP] = rng.range(0, ip / 20 + 1);
  s[pBK] = rng.range(0, 2);
  s[pBF] = bf;
  s[pIBB] = rng.range(0, 8);
  const int opp_ab = bf - bb - hb;
  s[pBAVG] = ratio(ha, opp_ab);
  s[pLAVG] = opp_ab ? per_mille(s[pBAVG] + rng.range(-30, 30)) : 0;
  s[pRAVG] = opp_ab ? per_mille(s[pBAVG] + rng.range(-20, 20)) : 0;
  if (role == 0) {
    const int decisions = gs * rng.range(60, 85) / 100;
    // A low earned run average raises the share of wins: 340 adds 20 thousandths, 460 takes 20
    // away. With 24 decisions at 520 the result is 12 wins, and losses are the remainder, so both
    // always sum to the decisions.
    const int win_pct = std::clamp(rng.near(500, 40) + (400 - era) / 3, 150, 850);
    s[pW] = decisions * win_pct / 1000;
    s[pL] = decisions - s[pW];
  } else {
    s[pW] = rng.range(0, gp / 10 + 1);
    s[pL] = rng.range(0, gp / 12 + 1);
  }
  if (role == 1) {
    s[pSV] = games * rng.range(14, 30) / 100;
    s[pBS] = rng.range(1, 7);
    // Opportunities are always saves plus blown saves, never a draw of their own.
    s[pSVO] = s[pSV] + s[pBS];
  } else if (role == 2) {
    s[pSV] = rng.range(0, 4);
    s[pBS] = rng.range(0, 4);
    s[pSVO] = s[pSV] + s[pBS];
    s[pHLD] = gp * rng.range(15, 35) / 100;
  }
  s[pPK] = rng.range(0, p.throws == 'L' ? 6 : 3);
  s[pFPCT] = rng.range(920, 1000);
  s[pPHOTO] = photos.take(rng);
  s[pSTA] = role == 0 ? rng.range(62, 96) : rng.range(18, 52);
  s[pCTL] = rng.range(30, 95);
  s[pVEL] = rng.range(35, 99);
  s[pMOV] = rng.range(30, 95);
  s[pFLD] = rng.range(25, 90);
  s[pDUR] = rng.range(40, 99);
  const int age = rng.range(21, 39);
  s[pAGE] = age;
  s[pYRS] = rng.range(0, age - 20);
  s[pWT] = rng.range(170, 240);
  return p;
}

// Roster positions: the regulars, then the bench, as many as asked.
std::vector<int> roster_positions(int count, bool dh) {
  // The regulars must come first and one per position, because make_team marks the first 8 or 9
  // entries as regulars. The bench list then repeats as needed: 14 men with a designated hitter
  // add C, SS, CF, B1 and B2.
  std::vector<int> pos = {C, B1, B2, B3, SS, LF, CF, RF};
  if (dh) pos.push_back(DH);
  const int bench[] = {C, SS, CF, B1, B2, LF, RF, B3, C, SS, LF, B1, CF, B2, RF, B3, C};
  for (int i = 0; static_cast<int>(pos.size()) < count; ++i) pos.push_back(bench[i % 17]);
  // Cuts the list when fewer men are asked for than there are regulars.
  pos.resize(static_cast<size_t>(count));
  return pos;
}

void store_batter(BATTERDATA& d, const Batter& b, int team) {
  formats::set_field(d.name, b.name);
  d.team = static_cast<signed char>(team);
  d.bats = b.bats;
  d.throws = b.throws;
  d.position = static_cast<signed char>(b.position);
  // b.s holds 50 values, so kBatterStats must not be larger.
  for (int i = 0; i < formats::kBatterStats; ++i)
    d.pstat[i] = static_cast<int16_t>(clamp16(b.s[i]));
}

void store_pitcher(PITCHERDATA& d, const Pitcher& p, int team) {
  formats::set_field(d.name, p.name);
  d.team = static_cast<signed char>(team);
  d.bats = p.bats;
  d.throws = p.throws;
  for (int i = 0; i < formats::kPitcherStats; ++i)
    d.pstat[i] = static_cast<int16_t>(clamp16(p.s[i]));
}

// A batting order from the regulars: the best on-base men first, the
// sluggers in the middle.
std::vector<int> batting_order(const std::vector<Batter>& bats, std::vector<int> slots) {
  // Ranks by slugging plus on-base percentage, highest first; equal men keep their roster order.
  // The list is a copy, so the caller's stays as it was.
  std::stable_sort(slots.begin(), slots.end(), [&](int a, int b) {
    return bats[a].s[bSAVG] + bats[a].s[bOBP] > bats[b].s[bSAVG] + bats[b].s[bOBP];
  });
  // Each number is a rank, and its place in the list is the batting spot: the best man (0) bats
  // fourth, the second best third, and the fourth best leads off. Ranks beyond the list are
  // skipped, so eight men give eight spots.
  const int shape[] = {3, 4, 1, 0, 2, 5, 6, 7, 8};
  std::vector<int> order;
  for (int k : shape)
    if (k < static_cast<int>(slots.size())) order.push_back(slots[k]);
  return order;
}

void store_lineup(BB_TFB& t, int n, const std::vector<Batter>& bats,
                  const std::vector<int>& order) {
  // Each entry pairs an index into the batters with a position code. Unused entries need the -1,
  // since 0 is a valid batter.
  for (int k = 0; k < formats::kLineupEntries; ++k) {
    const bool used = k < static_cast<int>(order.size());
    t.lineup[n][k][0] = static_cast<int16_t>(used ? order[k] : -1);
    t.lineup[n][k][1] = static_cast<int16_t>(used ? bats[order[k]].position : 0);
  }
}

void make_lineups(BB_TFB& t, const std::vector<Batter>& bats, bool dh, Rng& rng) {
  std::vector<int> regulars;
  for (size_t i = 0; i < bats.size(); ++i)
    if (bats[i].regular) regulars.push_back(static_cast<int>(i));
  store_lineup(t, 0, bats, batting_order(bats, regulars));
  // Against left-handers a bench man takes the place of a left-handed regular
  // at his position when there is one.
  std::vector<int> vs_left = regulars;
  // r is a reference, so the swap changes vs_left in place. Regulars have distinct positions, so
  // no bench man can be picked twice. Switch hitters stay in.
  for (int& r : vs_left) {
    if (bats[r].bats != 'L') continue;
    for (size_t i = 0; i < bats.size(); ++i) {
      if (!bats[i].regular && bats[i].position == bats[r].position && bats[i].bats == 'R') {
        r = static_cast<int>(i);
        break;
      }
    }
  }
  store_lineup(t, 1, bats, batting_order(bats, vs_left));
  // One more for the day game after a night game; the rest were never set.
  if (dh || rng.chance(50)) {
    std::vector<int> rest = regulars;
    // Regulars fill the first indices, so their count is the index of the first bench man. He is a
    // catcher, as is the regular he replaces at index 0.
    if (bats.size() > regulars.size()) rest[0] = static_cast<int>(regulars.size());
    store_lineup(t, 2, bats, batting_order(bats, rest));
  }
}

// Every rotation entry gets a pitcher number counted from 1, with zero starts where no pitcher
// exists. The limit of 5 separates spot starters, who have at most 5 starts, from the rotation.
// Sorting has to wait until all entries are filled.
void make_rotation(BB_TFB& t, const std::vector<Pitcher>& pits) {
  for (int i = 0; i < formats::kRotationEntries; ++i) {
    const int gs = i < static_cast<int>(pits.size()) ? pits[i].s[pGS] : 0;
    t.rot[i][0] = static_cast<int16_t>(i + 1);
    t.rot[i][1] = static_cast<int16_t>(gs);
    t.rot[i][2] = static_cast<int16_t>(gs > 5 ? 4 : 0);
  }
  formats::SortRotation(t);
}

// Team totals carried in the record: sums of the counting statistics.
void make_totals(BB_TFB& t, const std::vector<Batter>& bats, const std::vector<Pitcher>& pits,
                 int year, Rng& rng) {
  // Summed in long and clamped only when stored, so no total wraps on the way.
  long bsum[50] = {}, psum[40] = {};
  for (const Batter& b : bats)
    for (int i = 0; i < 50; ++i) bsum[i] += b.s[i];
  for (const Pitcher& p : pits)
    for (int i = 0; i < 40; ++i) psum[i] += p.s[i];
  // A sum of averages means nothing, so the team's batting average is worked out from its total
  // hits and at bats, and its earned run average from total runs and innings.
  bsum[bBAVG] = ratio(bsum[bH], bsum[bAB]);
  psum[pERA] = psum[pIP] ? psum[pER] * 900 / psum[pIP] : 0;
  for (int i = 0; i < 50; ++i) t.batstat[i] = static_cast<int16_t>(clamp16(bsum[i]));
  for (int i = 0; i < 40; ++i) t.pitstat[i] = static_cast<int16_t>(clamp16(psum[i]));
  t.misc[0] = static_cast<int16_t>(clamp16(psum[pW]));
  t.misc[1] = static_cast<int16_t>(clamp16(psum[pL]));
  // The plan carries a two-digit year; 94 is stored as 1994.
  t.misc[2] = static_cast<int16_t>(1900 + year);
  for (int i = 3; i < 36; ++i) t.misc[i] = static_cast<int16_t>(rng.range(0, 99));
}

}  // namespace

int season_games(int year) {
  // The strike-shortened season must be tested first, or the rule for 61 and later would return
  // 162 for it.
  if (year == 94) return 114;
  return year >= 61 ? 162 : 154;
}

bool designated_hitter_club(int franchise, int year) {
  static const char* const kClubs[] = {"BAL", "BOA", "CAL", "CHA", "CLE", "DET", "KCR",
                                       "MIN", "NYA", "OAK", "SEM", "TEX", "TOR", "MLA"};
  // The American League introduced the designated hitter in 1973, so earlier years have none
  // whatever the club.
  if (year < 73) return false;
  for (const char* c : kClubs)
    if (std::strcmp(c, formats::teamabbr_of(franchise)) == 0) return true;
  return false;
}

// The year is taken from characters 4 and 5 of the key, and substr throws if the key is shorter
// than three. The suffix takes four characters, so a city of up to 11 letters fits and a longer
// one falls back to the abbreviation.
std::string team_title(int franchise, const std::string& key) {
  std::string title = std::string(formats::teamcity_of(franchise)) + " '" + key.substr(3, 2);
  return title.size() > 15 ? std::string(formats::teamabbr_of(franchise)) + " '" + key.substr(3, 2)
                           : title;
}

BB_TFB make_team(const TeamSpec& plan, Rng& rng, PhotoNumbers& photos) {
  BB_TFB t;
  // Later steps write only the fields they know, so everything else, such as the names in unused
  // slots, depends on being zero here.
  std::memset(&t, 0, sizeof t);
  formats::set_field(t.city, team_title(plan.franchise, plan.key));
  formats::set_field(t.tname, team_nickname(plan.franchise));
  formats::set_field(t.fname, plan.key);
  const int games = season_games(plan.year);

  std::vector<Batter> bats;
  const std::vector<int> positions = roster_positions(plan.batters, plan.dh);
  // Must match the number of regulars that roster_positions puts at the front.
  const int regulars = plan.dh ? 9 : 8;
  for (int i = 0; i < plan.batters; ++i)
    bats.push_back(make_batter(rng, positions[i], i < regulars, games, photos));
  std::vector<Pitcher> pits;
  for (int i = 0; i < plan.pitchers; ++i) {
    // By index: 0 to 4 start, 5 closes, 6 to 8 set up, and the rest are long relievers.
    const int role = i < 5 ? 0 : i == 5 ? 1 : i < 9 ? 2 : 3;
    pits.push_back(make_pitcher(rng, role, games, photos));
  }

  for (int i = 0; i < formats::kBatterSlots; ++i) {
    if (i < plan.batters) {
      store_batter(t.bd[i], bats[i], plan.franchise);
    } else {
      t.bd[i].team = static_cast<signed char>(plan.franchise);
      // A photo number of 0 would be left by the clearing above, so an empty slot is given -1
      // explicitly. It still carries the franchise code.
      t.bd[i].pstat[formats::kBatterPhotoStat] = -1;
    }
    t.bd[i].salary = static_cast<int16_t>(i < plan.batters ? rng.range(109, 5200) : 0);
  }
  for (int i = 0; i < formats::kPitcherSlots; ++i) {
    if (i < plan.pitchers) {
      store_pitcher(t.pd[i], pits[i], plan.franchise);
    } else {
      t.pd[i].team = static_cast<signed char>(plan.franchise);
      t.pd[i].pstat[formats::kPitcherPhotoStat] = -1;
    }
    t.pd[i].salary = static_cast<int16_t>(i < plan.pitchers ? rng.range(109, 4800) : 0);
  }
  // make_lineups may draw from the generator and make_totals does so afterwards, so swapping them
  // would change the output.
  make_lineups(t, bats, plan.dh, rng);
  make_rotation(t, pits);
  make_totals(t, bats, pits, plan.year, rng);
  return t;
}

}  // namespace zyrdata
