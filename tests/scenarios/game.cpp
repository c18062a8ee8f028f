/*
 * Builds a two-team game directory from bytes laid out by hand, and gives tests the means to
 * damage its files and see what a run changed. GameDir takes two team records from the data tool's
 * directory, then writes its own databases and league over the old ones. A League holds the whole
 * file in bytes plus typed copies of its front, so an edit to header or data reaches the disk only
 * after store() and then WriteLeague. Take and Compare work on whole directories, before and after
 * a run.
 */
#include "tests/scenarios/game.h"

#include <cstring>
#include <filesystem>

#include "formats/field.h"
#include "formats/team_database.h"
#include "platform/library.h"
#include "tests/support/scenario.h"

namespace damage {

namespace fs = std::filesystem;

namespace {

// Copies the object's memory as it lies, padding included, so T must be a plain record without
// pointers or owning members.
template <typename T>
void Append(std::vector<uint8_t>& out, const T& record) {
  const auto* p = reinterpret_cast<const uint8_t*>(&record);
  out.insert(out.end(), p, p + sizeof record);
}

// Looks the key up in the map file for its byte offset, then reads the record there from the BTR
// file. Either failure throws, so a broken fixture stops the test early.
BB_TFB RecordOf(const std::string& dir, const std::string& key) {
  int32_t offset = -1;
  if (formats::find_key(dir + "/ZYR_94.MAP", key, offset) != io::Error::none)
    throw std::runtime_error("the data tool wrote no " + key);
  BB_TFB t;
  if (formats::read_team(dir + "/ZYR_94.BTR", offset, t) != io::Error::none)
    throw std::runtime_error("cannot read " + key);
  return t;
}

}  // namespace

std::string GameDir(const std::string& name) {
  std::string dir = scenario::make_game_dir(name);
  // Both records must be read now, while the data tool's MAP and BTR still exist; the same two
  // files are overwritten below.
  const BB_TFB teams[2] = {RecordOf(dir, "ATL94"), RecordOf(dir, "BAL94")};
  for (const char* f :
       {"ZYR_94FS.MAP", "ZYR_94FS.BTR", "LEAGUE_B.BLR", "LEAGUE_C.BLR", "LEAGUE_D.BLR"})
    fs::remove(dir + "/" + f);

  std::vector<uint8_t> map, btr;
  BB_MAP_HEADER mh{};
  std::memcpy(mh.hdr, "RELIABILITY TEAM INDEX", 22);
  mh.eof = 0x1A;
  mh.records = 2;
  Append(map, mh);
  for (int i = 0; i < 2; ++i) {
    BB_MAP_RECORD e{};
    formats::set_field(e.name, formats::field_string(teams[i].fname));
    // Taken before the record is appended, so it is the record's own start: 0 for the first team,
    // sizeof(BB_TFB) for the second.
    e.offset = static_cast<int32_t>(btr.size());
    Append(map, e);
    Append(btr, teams[i]);
  }
  scenario::write_bytes(dir + "/ZYR_94.MAP", map);
  scenario::write_bytes(dir + "/ZYR_94.BTR", btr);

  League l;
  std::memcpy(l.header.hdr, formats::kLeagueTitle, std::strlen(formats::kLeagueTitle) + 1);
  l.header.eof = formats::kLeagueEof;
  const int norecs = 3;
  // Each offset is the one before plus that section's size, so these sums must match the order and
  // sizes of the appends below. Section 0 has 3 records of 11 bytes, which puts section 1 33 bytes
  // after it.
  l.header.offset[0] = static_cast<int32_t>(formats::kLeagueFrontSize);
  l.header.offset[1] = l.header.offset[0] + 11 * norecs;
  l.header.offset[2] = l.header.offset[1] + 2 * static_cast<int32_t>(sizeof(STANDINGS));
  l.header.offset[3] = l.header.offset[2] + static_cast<int32_t>(formats::kResultsGridSize);
  l.header.offset[4] = l.header.offset[3] + 2 * static_cast<int32_t>(sizeof(BB_TFB));
  l.data.teamcnt = 2;
  l.data.conferences = 1;
  formats::set_field(l.data.condata[0].name, "Eastern");
  l.data.condata[0].divisions = 1;
  l.data.condata[0].teams[0] = 2;
  for (int i = 0; i < 2; ++i) {
    formats::set_field(l.data.teamdata[i].tname, formats::field_string(teams[i].tname));
    formats::set_field(l.data.teamdata[i].fname, formats::field_string(teams[i].fname));
  }
  // Must run before the sections are appended: it grows the empty bytes to the front's size, so
  // that section 0 lands at offset[0].
  l.store();
  for (int i = 0; i < 11 * norecs; ++i) l.bytes.push_back(static_cast<uint8_t>(i));
  // Slot 1 is written first with hw 11, then slot 0 with hw 10, so a reader that matches by
  // position instead of by name gets the wrong count.
  for (int i = 1; i >= 0; --i) {  // standings need not follow the slots
    STANDINGS sd{};
    formats::set_field(sd.name, formats::field_string(teams[i].fname));
    sd.hw = static_cast<int16_t>(10 + i);
    Append(l.bytes, sd);
  }
  l.bytes.resize(l.bytes.size() + formats::kResultsGridSize, 0x20);
  for (const BB_TFB& t : teams) Append(l.bytes, t);
  for (int i = 0; i < 16; ++i) l.bytes.push_back(0xEE);
  WriteLeague(dir + "/LEAGUE_A.BLR", l);
  scenario::write_stub_program(dir, "ZYRGM.EXE");
  scenario::write_stub_program(dir, "ZYRTE.EXE");
  return dir;
}

// Grows bytes when they are shorter than the front but never cuts them, and leaves everything
// behind header and data as it was.
void League::store() {
  if (bytes.size() < formats::kLeagueFrontSize) bytes.resize(formats::kLeagueFrontSize);
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, &data, sizeof data);
}

League ReadLeague(const std::string& path) {
  League l;
  l.bytes = scenario::read_bytes(path);
  // Checked before the copies below, which would otherwise read past the end of a short file.
  if (l.bytes.size() < formats::kLeagueFrontSize) throw std::runtime_error("short league");
  std::memcpy(&l.header, l.bytes.data(), sizeof l.header);
  std::memcpy(&l.data, l.bytes.data() + sizeof l.header, sizeof l.data);
  return l;
}

void WriteLeague(const std::string& path, const League& league) {
  scenario::write_bytes(path, league.bytes);
}

// The offset counts bytes from the start of the file, and a whole BB_TFB must fit behind it. The
// record is edited in an aligned copy and put back, so the file's size stays the same.
void EditTeam(const std::string& path, int64_t offset, void (*f)(BB_TFB&)) {
  std::vector<uint8_t> bytes = scenario::read_bytes(path);
  BB_TFB t;
  std::memcpy(&t, bytes.data() + offset, sizeof t);
  f(t);
  std::memcpy(bytes.data() + offset, &t, sizeof t);
  scenario::write_bytes(path, bytes);
}

Snapshot Take(const std::string& dir) {
  Snapshot s;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().extension() == ".args") continue;
    s[fs::relative(e.path(), dir).string()] = scenario::read_bytes(e.path().string());
  }
  return s;
}

// The allowed names excuse new files only: one that existed before and was changed or removed is
// still reported.
std::string Compare(const Snapshot& before, const Snapshot& after,
                    const std::vector<std::string>& allowed) {
  std::string out;
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    if (it == after.end())
      out += name + " removed\n";
    else if (it->second != bytes)
      out += name + " changed\n";
  }
  for (const auto& [name, bytes] : after) {
    if (before.count(name)) continue;
    bool ok = false;
    for (const auto& a : allowed) ok = ok || a == name;
    if (!ok) out += name + " created\n";
  }
  return out;
}

// Rebuilds the whole library from its parsed entries, keeping their order. Names match without
// regard to case and a replaced entry keeps its stored spelling; with no match the new entry goes
// last.
void ReplaceEntry(const std::string& lib, const std::string& entry,
                  const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> data = scenario::read_bytes(lib);
  std::vector<library::Entry> entries;
  if (library::parse(data.data(), data.size(), entries) != 0)
    throw std::runtime_error("cannot read " + lib);
  std::vector<library::NewEntry> out;
  bool replaced = false;
  for (const auto& e : entries) {
    if (formats::equal_nocase(e.name, entry)) {
      out.push_back({e.name, bytes});
      replaced = true;
    } else {
      out.push_back({e.name, std::vector<uint8_t>(data.begin() + e.offset,
                                                  data.begin() + e.offset + e.size)});
    }
  }
  if (!replaced) out.push_back({entry, bytes});
  if (library::write(lib, out) != 0) throw std::runtime_error("cannot write " + lib);
}

}  // namespace damage
