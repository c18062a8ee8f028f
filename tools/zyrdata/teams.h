// Team records with fictional players and plausible statistics, every
// statistic at its file index (the files always hold file order).
#pragma once
#include <string>

#include "formats/team_record.h"
#include "tools/zyrdata/rng.h"

namespace zyrdata {

struct TeamSpec {
  std::string key;    // the record's fname as stored
  int franchise = 0;  // team code 0..37
  int year = 94;      // two digits
  int batters = 17;   // named batter slots, at most 25
  int pitchers = 11;  // named pitcher slots, at most 15
  bool dh = false;    // the roster carries a designated hitter
};

// Hands out player (photo) numbers; some players get none (-1).
class PhotoNumbers {
 public:
  explicit PhotoNumbers(int first) : next_(first) {}
  int take(Rng& rng) { return rng.chance(92) ? next_++ : -1; }
  int next() const { return next_; }

 private:
  int next_;
};

// Games in a season of that two-digit year (1994 was cut short).
int season_games(int year);
// True for the clubs of the league that plays with a designated hitter.
bool designated_hitter_club(int franchise, int year);

BB_TFB make_team(const TeamSpec& plan, Rng& rng, PhotoNumbers& photos);

// "Atlanta '94": the title the team editor builds, cut to the 16-byte field.
std::string team_title(int franchise, const std::string& key);

}  // namespace zyrdata
