// The game's constant tables (positions, franchises, title colours), the
// three forms of team key, and the display formats of averages.
//
// Codes read from a file are never used as a table index without a check:
// the *_of helpers below return "" (or a fallback) for any code out of range.
#pragma once
#include <string>
#include <string_view>

namespace formats {

constexpr int kPositionCodes = 13;  // 0 (no position) .. 12 ("")
constexpr int kFranchises = 38;     // team codes 0..37
constexpr int kNoFranchise = 38;    // the empty end entry of teamabbr/teamcity

// Position names by code: [0] is "" (no position), 1 "C" .. 11 "PR", 12 "".
extern const char* const posname[kPositionCodes];
// Franchise abbreviations and cities by team code, each ended by an empty
// entry at index 38 (which ends list boxes and searches).
extern const char* const teamabbr[kFranchises + 1];
extern const char* const teamcity[kFranchises + 1];
// Title and shadow colour per franchise (palette indexes). Index 38, for a key
// whose abbreviation is in no entry, holds our own choice: white on dark grey.
extern const int titlecolor[kFranchises + 1];
extern const int titleshadow[kFranchises + 1];

// posname[code] for 0..12, "" for any other code.
const char* posname_of(int code);
// teamabbr[code] / teamcity[code] for 0..38, "" for any other code.
const char* teamabbr_of(int code);
const char* teamcity_of(int code);
// Colours for 0..38; any other code gets the colours of index 38.
int titlecolor_of(int code);
int titleshadow_of(int code);

// A position name typed or read as text turned into its code: leading blanks
// skipped, the text cut at its first blank, then compared exactly with
// posname[1..12] in code order. A match gives 1..12 (so an empty text gives
// 12); anything else gives 0.
int position_code(std::string_view text);

// The team code of a key: the first franchise whose abbreviation equals the
// key's first three characters (case-sensitive), or kNoFranchise (38).
int team_code_of_key(std::string_view key);

// The three forms of team key, told apart by the sixth and seventh
// characters: "_" and "F" is a farm key (ATL94_F), "_" and anything else a
// league key (ATL94_A), every other key a major key (ATL94).
enum class KeyKind { major, farm, league };
KeyKind key_kind(std::string_view key);
// The league number 0..3 of a league key's letter (A..D); -1 when the key is
// not a league key or its letter is outside A..D.
int key_league(std::string_view key);

// An average in thousandths: "1.000" for exactly 1000, else " .%03d".
std::string FormatAvg(int avg);
// An ERA in hundredths, from " %04d": a second character other than '0' is
// copied to the first, the third moves to the second and a point takes the
// third (345 " 3.45", 1234 "12.34", -345 "-3.45", 0 " 0.00").
std::string FormatEra(int era);

}  // namespace formats
