// zyrtool show: a team on the terminal, its statistics in the order and under
// the captions of the roster pages, lineups and rotation below.
#include <cstdio>
#include <cstring>

#include "filetool/code_page.h"
#include "filetool/commands.h"
#include "filetool/stat_map_file.h"
#include "filetool/stat_names.h"
#include "formats/field.h"
#include "formats/tables.h"

namespace filetool {

namespace {

// Prints one team as a heading, two tables of statistics, the lineups and the rotation. run_show
// loads the team and the map that gives column order and captions, or builds a map in file order
// when loading that fails. It then makes Player rows whose statistics stay in the loaded record,
// and table draws both rosters with the same code, where kind 'b' or 'p' chooses the extra columns
// and the number formats.
constexpr int kColumnsPerBlock = 10;  // as the pages' rows of ten fields

// How the report writes a statistic: averages and the ERA in their formats.
std::string stat_text(char kind, int file_index, int value) {
  // file_index is the statistic's place in the record, not its column, so the format follows the
  // statistic wherever the map puts it.
  if (kind == 'p' && file_index == 11) return formats::FormatEra(value);
  const bool average = kind == 'b' ? (file_index >= 22 && file_index <= 25) || file_index == 27
                                   : file_index >= 14 && file_index <= 16;
  return average ? formats::FormatAvg(value) : std::to_string(value);
}

// Copies the bytes, so the address need not be aligned for int16_t. Index 3 reads bytes 6 and 7.
int16_t stat_of(const void* pstat, int index) {
  int16_t v;
  std::memcpy(&v, static_cast<const char*>(pstat) + 2 * index, 2);
  return v;
}

std::string padded(std::string s, std::size_t width) {
  // Widths count characters; the names are UTF-8.
  std::size_t chars = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted: é is C3 A9, two bytes but
  // one character.
  for (char ch : s) chars += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  // Text that is already wide enough comes back whole, never cut.
  if (chars < width) s.append(width - chars, ' ');
  return s;
}

// pstat is borrowed from the team record, so that record must outlive the rows.
struct Player {
  std::string name, team, bats, throws, position;
  const void* pstat;
};

// order[j] is the record index of the statistic in column j and labels[j] its caption, so both
// need at least stats entries. Every block repeats all the players.
void table(const Context& c, const char* title, char kind, const std::vector<Player>& players,
           const int16_t* order, const char (*labels)[statorder::kCaptionBytes], int stats) {
  c.out << "\n" << title << "\n";
  for (int first = 0; first < stats; first += kColumnsPerBlock) {
    // With 28 statistics, for example, the blocks would be 0 to 9, 10 to 19 and 20 to 27.
    const int last = std::min(first + kColumnsPerBlock, stats);
    // The 24 columns are the 4 of the player number and the 20 of the name in the rows below.
    std::string head = padded(" #  Name", 24) + (first == 0 ? "TEAM B T " : "");
    if (first == 0 && kind == 'b') head += "POS ";
    for (int j = first; j < last; ++j) head += padded("", 7 - std::strlen(labels[j])) + labels[j];
    c.out << head << "\n";
    for (std::size_t i = 0; i < players.size(); ++i) {
      const Player& p = players[i];
      char num[16];
      std::snprintf(num, sizeof num, "%2d  ", static_cast<int>(i));
      std::string line = num + padded(p.name, 20);
      if (first == 0) {
        line += padded(p.team, 5) + padded(p.bats, 2) + padded(p.throws, 2);
        if (kind == 'b') line += padded(p.position, 4);
      }
      for (int j = first; j < last; ++j) {
        const std::string v = stat_text(kind, order[j], stat_of(p.pstat, order[j]));
        // Values are set right in seven columns; one of seven or more characters still gets a
        // space, so neighbours do not run together.
        line += padded("", v.size() < 7 ? 7 - v.size() : 1) + v;
      }
      c.out << line << "\n";
    }
    if (last < stats) c.out << "\n";
  }
}

// A zero byte becomes empty text, as otherwise a NUL character would reach the terminal.
std::string letter(char ch) {
  return ch == '\0' ? std::string() : to_utf8(std::string(1, ch));
}

void lineups(const Context& c, const BB_TFB& tfb) {
  c.out << "\nLineups\n";
  for (int n = 0; n < formats::kLineups; ++n) {
    // The first two entries are enough to tell the state: -1 leading means empty, and batter slot
    // 0 in both means never set. Slot 0 in the first alone is an ordinary lineup.
    int16_t first[2][2];
    std::memcpy(first, tfb.lineup[n], sizeof first);
    std::string line = "  " + std::to_string(n + 1) + ":";
    if (first[0][0] == -1) {
      line += " (empty)";
    } else if (first[0][0] == 0 && first[1][0] == 0) {
      line += " (never set)";
    } else {
      for (int k = 0; k < formats::kLineupEntries; ++k) {
        int16_t e[2];
        std::memcpy(e, tfb.lineup[n][k], sizeof e);
        // An unused entry is skipped but keeps its number, so the printed places can run 1, 2, 4.
        if (e[0] < 0) continue;
        // A slot past the batter table is printed as a number instead of being used as an index.
        const std::string who = e[0] < formats::kBatterSlots
                                    ? to_utf8(formats::field_string(tfb.bd[e[0]].name))
                                    : "? (slot " + std::to_string(e[0]) + ")";
        const std::string pos = formats::posname_of(e[1]);
        // A line still ending in its colon has no player yet, so the comma is left out.
        line += std::string(line.back() == ':' ? " " : ", ") + std::to_string(k + 1) + ". " + who +
                (pos.empty() ? "" : " " + pos);
      }
    }
    c.out << line << "\n";
  }
}

void rotation(const Context& c, const BB_TFB& tfb) {
  c.out << "\nRotation (pitcher, GS, AG)\n";
  for (int i = 0; i < formats::kRotationEntries; ++i) {
    int16_t e[3];
    std::memcpy(e, tfb.rot[i], sizeof e);
    // Pitchers are numbered from 1, unlike the batter slots of a lineup: number 1 is pd[0], and 0
    // is shown as unknown.
    const std::string who = e[0] >= 1 && e[0] <= formats::kPitcherSlots
                                ? to_utf8(formats::field_string(tfb.pd[e[0] - 1].name))
                                : "? (pitcher " + std::to_string(e[0]) + ")";
    char line[96];
    std::snprintf(line, sizeof line, "  %2d. ", i + 1);
    c.out << line << padded(who, 20);
    std::snprintf(line, sizeof line, " %3d %3d\n", e[1], e[2]);
    c.out << line;
  }
}

}  // namespace

int run_show(const Context& c, const std::string& key) {
  Teams teams;
  Place place;
  BB_TFB tfb;
  note_pending_journal(c);
  if (!open_teams(c, teams) || !load_team(c, teams, key, place, tfb)) return 1;
  int status = 0;
  statorder::StatMap map;
  std::string problem;
  if (!load_stat_map(c.dir, map, problem)) {
    // Without the map the statistics stand in file order under our names.
    c.err << "zyrtool: " << problem << "; statistics shown in file order\n";
    // The team is still shown in full, but the status reports that the map was not used.
    status = 1;
    for (int j = 0; j < formats::kBatterStats; ++j) {
      // Column j shows statistic j; snprintf cuts a long name to the caption size and ends it with
      // a zero.
      map.batmap[j] = static_cast<int16_t>(j);
      std::snprintf(map.batlabel[j], statorder::kCaptionBytes, "%s", batter_stat(j).csv.c_str());
    }
    for (int j = 0; j < formats::kPitcherStats; ++j) {
      map.pitmap[j] = static_cast<int16_t>(j);
      std::snprintf(map.pitlabel[j], statorder::kCaptionBytes, "%s", pitcher_stat(j).csv.c_str());
    }
  }
  const int batters = count_batters(tfb), pitchers = count_pitchers(tfb);
  c.out << place.key << "  " << to_utf8(formats::field_string(tfb.city)) << "  (" << where(place)
        << ", " << file_name(place) << " at " << place.offset << ")  " << batters << " batters, "
        << pitchers << " pitchers\n";
  std::vector<Player> bs, ps;
  for (int i = 0; i < batters; ++i) {
    const BATTERDATA& b = tfb.bd[i];
    // tfb lives to the end of run_show, so the pointers into it stay good while the tables are
    // drawn.
    bs.push_back({to_utf8(formats::field_string(b.name)), formats::teamabbr_of(b.team),
                  letter(b.bats), letter(b.throws), formats::posname_of(b.position),
                  reinterpret_cast<const char*>(&b) + offsetof(BATTERDATA, pstat)});
  }
  for (int i = 0; i < pitchers; ++i) {
    const PITCHERDATA& p = tfb.pd[i];
    ps.push_back({to_utf8(formats::field_string(p.name)), formats::teamabbr_of(p.team),
                  letter(p.bats), letter(p.throws), "",
                  reinterpret_cast<const char*>(&p) + offsetof(PITCHERDATA, pstat)});
  }
  table(c, "Batters", 'b', bs, map.batmap, map.batlabel, formats::kBatterStats);
  table(c, "Pitchers", 'p', ps, map.pitmap, map.pitlabel, formats::kPitcherStats);
  lineups(c, tfb);
  rotation(c, tfb);
  return status;
}

}  // namespace filetool
