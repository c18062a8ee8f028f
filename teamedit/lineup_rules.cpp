/*
 * The lineup rules, free of any screen code: loading a stored lineup into a working copy, storing
 * it back, listing who may still be chosen, and judging the result. An entry is a batter slot with
 * a position; -1 stands for an empty slot in the working copy.
 */
#include "teamedit/lineup_rules.h"

#include <cstdio>
#include <cstring>

#include "formats/tables.h"

namespace lineup {
namespace {

constexpr int kCodes = 12;  // counted codes 1..11

bool ValidSlot(int slot) {
  return slot >= 0 && slot < kBatterSlots;
}

}  // namespace

// One designated hitter among the team's batters is enough for nine entries; otherwise there are
// eight.
int Length(const BB_TFB& t, int actualbatters) {
  for (int i = 0; i < actualbatters && i < kBatterSlots; ++i)
    if (t.bd[i].position == kDesignatedHitter) return 9;
  return 8;
}

void CopyUnsetLineup(BB_TFB& t, int n) {
  // Slot 0 in both of the first two entries marks a lineup as unset, since one batter cannot bat
  // twice. Lineup 0 is the source and is never replaced.
  if (n >= 1 && n <= 5 && t.lineup[n][0][0] == 0 && t.lineup[n][1][0] == 0)
    std::memcpy(t.lineup[n], t.lineup[0], sizeof t.lineup[0]);
}

Working Load(const BB_TFB& t, int n) {
  Working w{};
  for (int k = 0; k < kEntries; ++k) {
    const int slot = t.lineup[n][k][0];
    // Any slot number outside the roster becomes -1, so later code needs to test only for a
    // negative value.
    w.player[k] = ValidSlot(slot) ? slot : -1;
    const int code = t.lineup[n][k][1];
    if (code != 0)
      std::snprintf(w.posname[k], sizeof w.posname[k], "%s", formats::posname_of(code));
  }
  return w;
}

void Store(BB_TFB& t, int n, const Working& w) {
  for (int k = 0; k < kEntries; ++k) {
    t.lineup[n][k][0] = static_cast<int16_t>(w.player[k]);
    // At most three characters are read, so the name need not be terminated within them.
    t.lineup[n][k][1] = static_cast<int16_t>(
        formats::position_code(std::string(w.posname[k], strnlen(w.posname[k], 3))));
  }
}

std::vector<int> Eligible(const BB_TFB& t, const Working& w, int filled) {
  std::vector<int> out;
  for (int slot = 0; slot < kBatterSlots; ++slot) {
    const unsigned char c = static_cast<unsigned char>(t.bd[slot].name[0]);
    // A first byte outside 65..127 means a blank slot; 65 is 'A'. The cast keeps bytes above 127
    // from turning negative.
    if (c < 65 || c > 127) continue;
    bool taken = false;
    for (int k = 0; k < filled && k < kEntries; ++k) taken = taken || w.player[k] == slot;
    // A designated hitter in the ninth entry stays off the list even when fewer than nine entries
    // count as filled.
    if (t.bd[slot].position == kDesignatedHitter && w.player[8] == slot) taken = true;
    if (!taken) out.push_back(slot);
  }
  return out;
}

// Returns one message per broken rule, and nothing for a legal lineup. Positions are counted from
// the roster records, not from the names in the working copy.
std::vector<std::vector<std::string>> Judge(const BB_TFB& t, const Working& w, int length) {
  int count[kCodes] = {};
  for (int k = 0; k < length && k < kEntries; ++k) {
    if (!ValidSlot(w.player[k])) continue;  // mended: an empty entry is no batter
    const int code = t.bd[w.player[k]].position;
    if (code >= 1 && code < kCodes) ++count[code];
  }
  std::vector<std::vector<std::string>> out;
  if (length == 9 && count[kDesignatedHitter] == 0)
    out.push_back({"You have selected to use", "'Designated Hitters' in your",
                   "pregame setup; therefore, you", "must include a 'Designated",
                   "Hitter' in this lineup."});
  if (count[kDesignatedHitter] > 0 && length == 8)
    out.push_back({"You have selected not to use", "'Designated Hitters' in your",
                   "pregame setup; therefore, all", "'Designated Hitters' must be",
                   "removed from this lineup."});

  std::vector<std::string> lines = {"** ILLEGAL LINEUP **", "You have not covered all of the",
                                    "positions.  You have assigned:", " "};
  const size_t fixed = lines.size();
  char line[16];
  auto add = [&](int n, int code) {
    std::snprintf(line, sizeof line, "%d %-2s", n, formats::posname_of(code));
    lines.push_back(line);
  };
  for (int code = 1; code <= length; ++code)
    if (count[code] == 0) add(0, code);
  // No missing position means no doubles either: at most `length` batters were counted, so
  // covering `length` codes uses each of them once.
  if (lines.size() == fixed) return out;
  lines.push_back("and");
  // With code 4 uncovered and code 3 held twice, the message lists 0 for code 4, then "and", then
  // 2 for code 3. Codes above the length follow whenever anyone holds them.
  for (int code = 1; code <= length; ++code)
    if (count[code] > 1) add(count[code], code);
  for (int code = length + 1; code < kCodes; ++code)
    if (count[code] > 0) add(count[code], code);
  out.push_back(lines);
  return out;
}

}  // namespace lineup
