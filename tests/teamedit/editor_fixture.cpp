/*
 * Builds a team record in memory, puts it on disk as a one-team database, and composes the script
 * lines that drive the editor over it; the rest reads the saved record back and inspects
 * screenshots. Scripts are plain vectors of lines, so nothing runs until a test hands the joined
 * result to a runner. The setters index straight into the record, so callers must keep slots and
 * indexes in range.
 */
#include "tests/teamedit/editor_fixture.h"

#include <cstring>

#include "tests/teamedit/run.h"

namespace edfix {

BB_TFB Team(int batters, int pitchers) {
  BB_TFB t = fixture::Team("ATL94", batters, pitchers, 0);
  // All 25 slots are cleared, not just the used ones, so no statistic from the base fixture
  // remains.
  for (int b = 0; b < 25; ++b) {
    std::memset(t.bd[b].pstat, 0, sizeof t.bd[b].pstat);
    if (b < batters) {
      // Positions cycle through 1 to 8: slot 7 gets 8 and slot 8 gets 1 again.
      t.bd[b].position = static_cast<signed char>(1 + b % 8);
      SetBatterStat(t, b, 42, 100 + b);
    }
  }
  for (int p = 0; p < 15; ++p) {
    std::memset(t.pd[p].pstat, 0, sizeof t.pd[p].pstat);
    if (p < pitchers) SetPitcherStat(t, p, 30, 200 + p);
  }
  return t;
}

void SetBatterStat(BB_TFB& t, int slot, int file_index, int value) {
  t.bd[slot].pstat[file_index] = static_cast<int16_t>(value);
}

void SetPitcherStat(BB_TFB& t, int slot, int file_index, int value) {
  t.pd[slot].pstat[file_index] = static_cast<int16_t>(value);
}

void SetLineup(BB_TFB& t, int n, const std::vector<std::pair<int, int>>& entries) {
  for (int k = 0; k < 9; ++k) {
    const bool set = k < static_cast<int>(entries.size());
    // Batter slot 0 is valid, so an unused place is marked -1; entries beyond the ninth are
    // ignored.
    t.lineup[n][k][0] = static_cast<int16_t>(set ? entries[k].first : -1);
    t.lineup[n][k][1] = static_cast<int16_t>(set ? entries[k].second : 0);
  }
}

std::string Dir(const std::string& name, const BB_TFB& team) {
  std::string dir = te::FixtureDir(name);
  fixture::WriteDatabase(dir, "ZYR_94.MAP", "ZYR_94.BTR", {team});
  return dir;
}

std::vector<std::string> Open(const std::vector<std::string>& then) {
  std::vector<std::string> s = te::LoadTeam(0, 0);
  s.insert(s.end(), then.begin(), then.end());
  return s;
}

std::vector<std::string> Quit() {
  return {"key Esc", "key Enter"};
}
std::vector<std::string> SaveAndQuit() {
  return {"key Esc", "key Enter", "key Enter"};
}

std::vector<std::string> Click(int x, int y) {
  return {"click " + std::to_string(x) + " " + std::to_string(y)};
}

std::vector<std::string> EditMenu(int item) {
  // Items count from 0: item 3 sends three Downs before Enter.
  std::vector<std::string> s = {"key A-E"};
  for (int i = 0; i < item; ++i) s.push_back("key Down");
  s.push_back("key Enter");
  return s;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

BB_TFB SavedTeam(const std::string& dir, const std::string& btr) {
  BB_TFB t;
  std::memset(&t, 0, sizeof t);
  auto bytes = scenario::read_bytes(dir + "/" + btr);
  // A file shorter than one record leaves the result all zero.
  if (bytes.size() >= sizeof t) std::memcpy(&t, bytes.data(), sizeof t);
  return t;
}

std::vector<int> HighlightedRows(const scenario::Png& p, int box_x, int bar_x, int top, int rows) {
  std::vector<int> out;
  for (int r = 0; r < rows; ++r) {
    // Samples mid-row: with top 121, row 3 is read at y = 170.
    const int y = top + 14 * r + 7;
    if (p.at(bar_x + 2, y) != p.at(box_x + 1, y)) out.push_back(r);
  }
  return out;
}

bool SameArea(const scenario::Png& a, const scenario::Png& b, int x1, int y1, int x2, int y2) {
  if (a.width != 640 || b.width != 640) return false;
  // Both corners are inclusive, so 0, 0, 639, 479 covers a 640 by 480 screen.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (a.at(x, y) != b.at(x, y)) return false;
  return true;
}

int PixelsOtherThan(const scenario::Png& p, uint32_t bg, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += p.at(x, y) != bg;
  return n;
}

}  // namespace edfix
