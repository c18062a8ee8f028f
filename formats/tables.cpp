/*
 * Holds the position and franchise tables, with lookups from code to entry and from text or team
 * key back to code, and formats averages for display. A key's first three characters give the
 * franchise code, which then indexes the abbreviation, city and both colour tables. Its sixth and
 * seventh characters give the kind of key and the league.
 */
#include "formats/tables.h"

#include <cstdio>
#include <cstring>

namespace formats {

const char* const posname[kPositionCodes] = {"",   "C",  "1B", "2B", "3B", "SS", "LF",
                                             "CF", "RF", "DH", "PH", "PR", ""};

// The four franchise tables run in parallel, so an entry must be added or moved in all of them:
// code 7 is "CHN", "Chicago (N)", colour 1, shadow 15.
const char* const teamabbr[kFranchises + 1] = {
    "ATL", "BAL", "BOA", "BON", "BKN", "CAL", "CHA", "CHN", "CIN", "CLE", "COL", "DET", "FLA",
    "HOU", "KCA", "KCR", "LAA", "LAN", "MLA", "MLN", "MIN", "MON", "NYA", "NYG", "NYM", "OAK",
    "PHA", "PHN", "PIT", "SDN", "SFN", "SEM", "SEP", "SLA", "SLN", "TEX", "TOR", "WAS", ""};

const char* const teamcity[kFranchises + 1] = {
    "Atlanta",          "Baltimore",       "Boston (A)",
    "Boston (N)",       "Brooklyn",        "California",
    "Chicago (A)",      "Chicago (N)",     "Cincinnati",
    "Cleveland",        "Colorado",        "Detroit",
    "Florida",          "Houston",         "Kansas City (A)",
    "Kansas City (R)",  "Los Angeles (A)", "Los Angeles (N)",
    "Milwaukee (A)",    "Milwaukee (N)",   "Minnesota",
    "Montreal",         "New York (A)",    "New York (G)",
    "New York (M)",     "Oakland",         "Philadelphia (A)",
    "Philadelphia (N)", "Pittsburgh",      "San Diego",
    "San Francisco",    "Seattle (M)",     "Seattle (P)",
    "St. Louis (A)",    "St. Louis (N)",   "Texas",
    "Toronto",          "Washington",      ""};

const int titlecolor[kFranchises + 1] = {1,  0, 1, 1, 1, 1,  0, 1,  4, 1, 0, 1, 15,
                                         12, 1, 1, 4, 1, 1,  1, 1,  1, 1, 0, 1, 10,
                                         1,  4, 0, 1, 0, 10, 9, 11, 4, 1, 1, 1, 15};
const int titleshadow[kFranchises + 1] = {4,  12, 4,  4,  15, 4,  15, 15, 15, 4,  15, 15, 0,
                                          1,  14, 15, 1,  15, 14, 4,  4,  4,  15, 12, 12, 14,
                                          15, 15, 14, 15, 12, 1,  14, 15, 15, 4,  15, 4,  8};

const char* posname_of(int code) {
  return code >= 0 && code < kPositionCodes ? posname[code] : "";
}

const char* teamabbr_of(int code) {
  // The bound is inclusive, unlike that of posname_of, because kFranchises does not count the
  // empty end entry.
  return code >= 0 && code <= kFranchises ? teamabbr[code] : "";
}

const char* teamcity_of(int code) {
  return code >= 0 && code <= kFranchises ? teamcity[code] : "";
}

int titlecolor_of(int code) {
  return titlecolor[code >= 0 && code <= kFranchises ? code : kNoFranchise];
}

int titleshadow_of(int code) {
  return titleshadow[code >= 0 && code <= kFranchises ? code : kNoFranchise];
}

int position_code(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  // An all-blank text is handled apart because substr throws when its start is npos.
  text = start == std::string_view::npos ? std::string_view() : text.substr(start);
  text = text.substr(0, text.find(' '));
  // Starting at 1 keeps entry 0 out of the search, so 0 can only mean no match; " 2B x" is cut to
  // "2B" and gives 3.
  for (int code = 1; code < kPositionCodes; ++code)
    if (text == posname[code]) return code;
  return 0;
}

int team_code_of_key(std::string_view key) {
  // kept: the comparison is strncmp over three characters, so a key shorter
  // than three characters matches no abbreviation.
  std::string_view abc = key.substr(0, 3);
  for (int code = 0; code < kFranchises; ++code)
    if (abc == teamabbr[code]) return code;
  return kNoFranchise;
}

KeyKind key_kind(std::string_view key) {
  // The length is tested before key[5] is read. A bare "ATL94_" counts as a league key, though it
  // has no letter.
  if (key.size() < 6 || key[5] != '_') return KeyKind::major;
  return key.size() >= 7 && key[6] == 'F' ? KeyKind::farm : KeyKind::league;
}

int key_league(std::string_view key) {
  // The size test is still needed here, since a six-character league key has no key[6] to read.
  if (key_kind(key) != KeyKind::league || key.size() < 7) return -1;
  char letter = key[6];
  return letter >= 'A' && letter < 'A' + 4 ? letter - 'A' : -1;
}

std::string FormatAvg(int avg) {
  if (avg == 1000) return "1.000";
  char buf[32];
  // The zero padding keeps thousandths in place: 5 gives " .005" and 300 gives " .300", as wide as
  // "1.000".
  std::snprintf(buf, sizeof buf, " .%03d", avg);
  return buf;
}

std::string FormatEra(int era) {
  char buf[32];
  std::snprintf(buf, sizeof buf, " %04d", era);
  // The second character must be saved before the next line overwrites it: " 1234" becomes
  // "11234", then "12234", then "12.34". In " 0345" the leading zero is dropped and the blank
  // stays, giving " 3.45".
  if (buf[1] != '0') buf[0] = buf[1];
  buf[1] = buf[2];
  buf[2] = '.';
  return buf;
}

}  // namespace formats
