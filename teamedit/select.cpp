#include "teamedit/select.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/field.h"
#include "formats/league_file.h"
#include "formats/tables.h"
#include "formats/team_database.h"
#include "io/lock.h"
#include "platform/dos.h"
#include "teamedit/menus.h"
#include "teamedit/startup.h"
#include "teamedit/state.h"
#include "teamedit/statmap.h"
#include "ui/boxes.h"
#include "ui/host.h"
#include "ui/message.h"
#include "ui/pulldown.h"

namespace {

constexpr size_t kMaxYears = 23;

// The year question: the keys in the order found and the button texts.
struct YearList {
  std::vector<std::string> keys;
  std::string buttons;
  bool full() const { return keys.size() >= kMaxYears; }
  void add(const std::string& key, const std::string& label) {
    if (full()) return;
    keys.push_back(key);
    buttons += label + "|";
  }
};

// A league file's header and league data, the file opened with OpenFile's
// fatal check (code).
io::Error ReadLeagueFront(const char* name, int code, BB_LEAGUE_HEADER& header,
                          BB_LEAGUE_DATA& data) {
  FILE* f = OpenFile(name, "rb", code);
  // Read under the league's shared lock: never while a save writes it.
  io::Error e = io::Lock::take_fd(fileno(f), name, io::Lock::Kind::shared).ok()
                    ? formats::read_league_front(f, header, data)
                    : io::Error::locked;
  std::fclose(f);
  return e;
}

void ListDatabaseYears(YearList& years, const std::string& abc) {
  std::vector<std::string> keys;
  formats::list_keys(CheckedPath(formats::kMajorIndex, "rb", 0), abc, keys, kMaxYears);
  for (const auto& k : keys) years.add(k, k);
  keys.clear();
  if (!years.full() && dos::exists(formats::kFarmIndex))
    formats::list_keys(dos::resolve(formats::kFarmIndex), abc, keys, kMaxYears);
  for (const auto& k : keys) years.add(k, k + "ARM");
}

void ListLeagueYears(YearList& years, const std::string& abc) {
  for (int l = 0; l < formats::kLeagues && !years.full(); ++l) {
    std::string name = formats::league_file_name(l);
    if (!dos::exists(name)) continue;
    BB_LEAGUE_HEADER header;
    BB_LEAGUE_DATA data;
    // mended: a cut front is not listed
    io::Error front = ReadLeagueFront(name.c_str(), 7500, header, data);
    if (front == io::Error::short_read || front == io::Error::locked) continue;
    for (const std::string& k : formats::team_keys(data)) {
      if (k.compare(0, 3, abc) != 0) continue;
      // Only the first five characters of a league key take part in loading,
      // so a longer key is listed by them; a shorter one cannot be named.
      if (k.size() >= 5) {
        std::string key = k.substr(0, 5) + "_" + static_cast<char>('A' + l);
        years.add(key, key);
      }
      break;
    }
  }
}

// What a successful read gives, committed only when the record is in hand.
struct Source {
  std::string file;  // DOS name of the data file
  int64_t offset = 0;
  formats::KeyKind kind = formats::KeyKind::major;
  int league = 0;
};

[[noreturn]] void NoMatch(const std::string& key) {
  restartself = 1;
  std::snprintf(ebuf, sizeof ebuf, "Can't match '%s'", key.c_str());
  errorexit(ebuf);
}

// mended: an index entry whose offset is not on a record boundary, or whose
// record does not carry its key, would let a save overwrite a neighbouring
// team. (A farm record may carry the key without its "_F".)
bool RecordFitsEntry(const Source& src, const BB_TFB& record, const std::string& key) {
  if (src.kind == formats::KeyKind::league) return true;
  if (src.offset % static_cast<int64_t>(sizeof(BB_TFB)) != 0) return false;
  const std::string carried = formats::field_string(record.fname);
  return carried == key || (src.kind == formats::KeyKind::farm && carried + "_F" == key);
}

// A record that cannot be loaded now: the team in memory stays, or without
// one the program starts again.
void NotLoaded(const std::string& text) {
  removemessage();
  dialog(text.c_str());
  if (teamloaded) return;
  restartself = 1;
  errorexit("No team loaded.");
}

bool found_busy = false;

// mended: a file another program is writing is told with this text and is
// never fatal, not even at the first load (the first question comes again).
void Busy(const std::string& file) {
  removemessage();
  dialog((file + " is being changed by another program. It could not be read now.").c_str());
  found_busy = true;
}

void WaitBox(const std::string& file) {
  std::snprintf(ebuf, sizeof ebuf, "(%s)", file.c_str());
  ShowMessage({"Loading team file ...", ebuf}, "Please Wait", "");
}

// The record is tidied for editing (none of this counts as a change).
void TidyTeam(const Source& src) {
  if (src.kind == formats::KeyKind::farm && formats::field_string(tfb.fname).size() == 5)
    formats::set_field(tfb.fname, formats::field_string(tfb.fname) + "_F");
  int batters = 0;
  while (batters < 24 && formats::field_string(tfb.bd[batters].name).size() > 2) ++batters;
  int pitchers = 0;
  while (pitchers < 15 && formats::field_string(tfb.pd[pitchers].name).size() > 2) ++pitchers;
  std::memset(&tfb.bd[24], 0, sizeof(BATTERDATA));
  teamcode = static_cast<uint8_t>(tfb.bd[0].team);
  for (auto& b : tfb.bd) b.team = static_cast<signed char>(teamcode);
  for (auto& p : tfb.pd) p.team = static_cast<signed char>(teamcode);
  actualbatters = batters;
  actualpitchers = pitchers;
  const int16_t none = -1;
  for (int k = batters; k < 25; ++k) {
    if (k < 24) std::memset(&tfb.bd[k], 0, sizeof(BATTERDATA));
    tfb.bd[k].team = static_cast<signed char>(teamcode);
    std::memcpy(reinterpret_cast<char*>(&tfb.bd[k]) + offsetof(BATTERDATA, pstat) +
                    2 * formats::kBatterPhotoStat,
                &none, 2);
  }
  for (int k = pitchers; k < 15; ++k) {
    std::memset(&tfb.pd[k], 0, sizeof(PITCHERDATA));
    tfb.pd[k].team = static_cast<signed char>(teamcode);
    std::memcpy(reinterpret_cast<char*>(&tfb.pd[k]) + offsetof(PITCHERDATA, pstat) +
                    2 * formats::kPitcherPhotoStat,
                &none, 2);
  }
  totalbatters = 25;
  totalpitchers = 15;
  curbatter = 0;
  curpitcher = 0;
}

}  // namespace

std::string SelectFranchise() {
  int i = ShowListBox(formats::teamcity, "Select A Team");
  return i < 0 ? std::string() : formats::teamabbr_of(i);
}

std::string SelectTeamYear() {
  for (;;) {
    int i = ShowListBox(formats::teamcity, "Select A Team");
    if (i < 0) return {};
    std::string abc = formats::teamabbr_of(i);
    YearList years;
    ListDatabaseYears(years, abc);
    if (years.keys.empty()) {
      dialog("No years for that team.");
      continue;
    }
    ListLeagueYears(years, abc);
    int b = ShowAlert({"Select a team year."}, "Year Selection", years.buttons + "Cancel");
    return b >= 0 && b < static_cast<int>(years.keys.size()) ? years.keys[b] : std::string();
  }
}

bool LoadFoundBusy() {
  return found_busy;
}

void LoadTeam(const std::string& key) {
  found_busy = false;
  if (key.empty()) {
    if (teamloaded) return;
    restartself = 1;
    errorexit("No team loaded.");
  }
  Source src;
  src.kind = formats::key_kind(key);
  if (src.kind == formats::KeyKind::league) {
    src.league = formats::key_league(key);
    src.file = "LEAGUE_" + std::string(1, key[6]) + ".BLR";
    WaitBox(src.file);
    BB_LEAGUE_HEADER header;
    BB_LEAGUE_DATA data;
    io::Error e = ReadLeagueFront(src.file.c_str(), 6000, header, data);
    if (e == io::Error::locked) return Busy(src.file);
    // mended: a league whose sections do not lie back to back would have its
    // standings torn by the save of a block read where its header puts it.
    formats::LeagueSections sections;
    int slot = e == io::Error::short_read || src.league < 0 ||
                       formats::league_sections(header, data, sections) != io::Error::none
                   ? -1
                   : formats::find_slot_prefix5(data, key);
    if (slot < 0) {
      removemessage();
      std::snprintf(ebuf, sizeof ebuf, "Can't find '%s' in '%s'", key.c_str(), src.file.c_str());
      dialog(ebuf);
      return;
    }
    src.offset = formats::team_block_position(header, slot);
  } else {
    bool farm = src.kind == formats::KeyKind::farm;
    src.file = farm ? formats::kFarmData : formats::kMajorData;
    WaitBox(src.file);
    int32_t offset = 0;
    const char* index = farm ? formats::kFarmIndex : formats::kMajorIndex;
    if (formats::find_key(CheckedPath(index, "rb", 0), key, offset) != io::Error::none)
      NoMatch(key);
    src.offset = offset;
  }
  BB_TFB record;
  const std::string data_path = CheckedPath(src.file.c_str(), "rb", 1);
  io::Lock reading;
  if (!io::Lock::take(data_path, io::Lock::Kind::shared, reading).ok()) return Busy(src.file);
  io::Error e = formats::read_team(data_path, src.offset, record);
  reading.release();
  if (e != io::Error::none) {
    // mended: a record cut short is refused; the team in memory stays.
    std::snprintf(ebuf, sizeof ebuf, "Can't read '%s' from '%s'", key.c_str(), src.file.c_str());
    return NotLoaded(ebuf);
  }
  if (!RecordFitsEntry(src, record, key))
    return NotLoaded("The index entry of '" + key + "' does not point at its record\nin '" +
                     src.file + "'. The team was not loaded.");
  std::memcpy(&tfb, &record, sizeof tfb);
  loaded_record = record;
  loaded_key = key;
  teamoffset = static_cast<int32_t>(src.offset);
  leagueteam = src.kind == formats::KeyKind::league;
  farmteam = src.kind == formats::KeyKind::farm;
  if (leagueteam) league = src.league;
  SetInjuryItem(leagueteam);
  TidyTeam(src);
  ToWorkingOrder();
  removemessage();
  teamchanged = 0;
  std::snprintf(teamfile, sizeof teamfile, "%s", src.file.c_str());
  colorindex = formats::team_code_of_key(key);
  std::snprintf(teamtitle, sizeof teamtitle, "%s '%s", formats::teamcity_of(colorindex),
                key.size() > 3 ? key.c_str() + 3 : "");
  newteam = 0;
  teamloaded = 1;
}
