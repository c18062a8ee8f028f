// Small team databases and league files written straight into a game
// directory, so a test knows exactly which seasons each source holds.
#pragma once
#include <string>
#include <vector>

#include "formats/team_record.h"

namespace fixture {

// A team of `batters` and `pitchers` named players ("Batter 3", "Pitcher 0")
// with team byte `code`. Batter b's file statistic k is 1000 + 50 * b + k,
// pitcher p's is 3000 + 40 * p + k; photo numbers (file 42 / 30) are 100 + b
// and 200 + p.
BB_TFB Team(const std::string& key, int batters, int pitchers, int code);

// Index and data file of a database, records in the given order.
// Index names are the records' fname unless keys gives them.
void WriteDatabase(const std::string& dir, const std::string& map, const std::string& btr,
                   const std::vector<BB_TFB>& teams, const std::vector<std::string>& keys = {});
// LEAGUE_<letter>.BLR holding the teams in slot order.
void WriteLeague(const std::string& dir, char letter, const std::vector<BB_TFB>& teams);

// A scenario script from lines.
std::string Script(const std::vector<std::string>& lines);

}  // namespace fixture
