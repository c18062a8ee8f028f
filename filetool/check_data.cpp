// check: the team databases, the league files and a journal left by a crash.
#include <cstring>
#include <filesystem>
#include <map>

#include "filetool/check.h"
#include "formats/extract_file.h"
#include "formats/field.h"
#include "formats/league_file.h"
#include "formats/tables.h"
#include "formats/team_database.h"
#include "io/history.h"
#include "io/journal.h"
#include "io/read_whole.h"

namespace filetool {

namespace fs = std::filesystem;

namespace {

// Taken as the size of a record on disk: a change to the layout of BB_TFB would shift the bounds
// and boundary checks in database().
constexpr int64_t kRecord = sizeof(BB_TFB);

std::string base(const std::string& path) {
  return fs::path(path).filename().string();
}

// ABC94, with "_F" after it in the farm database.
bool well_formed_key(const std::string& key, bool farm) {
  // The length is settled first, so that the fixed positions read below exist.
  if (key.size() != (farm ? 7u : 5u)) return false;
  for (int i = 0; i < 3; ++i)
    if (key[i] < 'A' || key[i] > 'Z') return false;
  for (int i = 3; i < 5; ++i)
    if (key[i] < '0' || key[i] > '9') return false;
  return !farm || key.substr(5) == "_F";
}

// Whether dir holds something named name (any letter case) that is not a
// regular file: the programs cannot read it as one.
bool not_a_file(const std::string& dir, const std::string& name) {
  // With an error code passed, a directory that cannot be opened gives an empty range, and the
  // answer is then false.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (formats::equal_nocase(e.path().filename().string(), name) && !e.is_regular_file(ec))
      return true;
  return false;
}

// A key read within its 8 bytes; false when it has no terminator there.
bool terminated(const char (&name)[8]) {
  return std::memchr(name, '\0', sizeof name) != nullptr;
}

// Each public method checks one kind of file or record and appends what it finds; none needs
// another to have run first. The findings go straight into the caller's vector, held by reference,
// which must therefore outlive the object.
class DataCheck {
 public:
  DataCheck(const std::string& dir, std::vector<Finding>& out) : dir_(dir), out_(out) {}

  // Checks an index and its data file as a pair. The index gives a key and a byte offset for each
  // entry; the offset is tested against the data file's size, then the record there is read and
  // its own key compared with the entry's.
  void database(const char* map_name, const char* data_name, bool farm) {
    const std::string map = find_file(dir_, map_name), data = find_file(dir_, data_name);
    if (map.empty() || data.empty()) {
      for (const char* name : {map_name, data_name})
        if (not_a_file(dir_, name)) add("not-a-file", name, "not a file");
      // A farm database may be absent altogether, and that is no finding; one of its two files
      // without the other is. The major database must be there, and with both files gone only the
      // index is named.
      if (!farm || !map.empty() || !data.empty())
        add("missing", map.empty() ? map_name : data_name, "missing");
      return;
    }
    std::error_code ec;
    // Sizes are kept signed so that they compare properly with entry offsets, which can be
    // negative in a damaged index.
    const auto index_size = static_cast<int64_t>(fs::file_size(map, ec));
    const auto data_size = static_cast<int64_t>(fs::file_size(data, ec));
    BB_MAP_HEADER header{};
    std::vector<BB_MAP_RECORD> entries;
    const io::Error e = formats::read_index(map, header, entries);
    const std::string m = base(map), d = base(data);
    // Comes before the messages that quote header.records, since a file this short cannot have
    // supplied a whole header. The problems found after this one do not end the check: the loop
    // below still goes through whatever entries were read.
    if (index_size < static_cast<int64_t>(sizeof header)) {
      add("index-short", m,
          "shorter than its 32-byte header (" + std::to_string(index_size) + " bytes)");
      return;
    }
    if (e == io::Error::invalid_data)
      add("index-count", m, "the header counts " + std::to_string(header.records) + " entries");
    if (e == io::Error::short_read)
      add("index-count-short", m,
          "the header counts " + std::to_string(header.records) + " entries; the file holds " +
              std::to_string(entries.size()));
    // Only asked after a clean read: when the count is wrong or the file ends early, the end
    // position worked out from that count would mean nothing.
    if (e == io::Error::none && index_size > formats::map_entry_position(header.records))
      add("index-trailing-bytes", m,
          std::to_string(index_size - formats::map_entry_position(header.records)) +
              " bytes after the last of its " + std::to_string(header.records) + " entries");
    if (data_size % kRecord != 0)
      add("data-partial-record", d,
          std::to_string(data_size) + " bytes: not a whole number of records");
    // Maps each key to the entry where it first stood. It is new for each call, so a key is
    // compared only within its own index.
    std::map<std::string, std::size_t> seen;
    for (std::size_t k = 0; k < entries.size(); ++k) {
      const BB_MAP_RECORD& r = entries[k];
      const std::string key = formats::field_string(r.name);
      const std::string at = "entry " + std::to_string(k) + " ('" + key + "')";
      key_problems(m, at, key, terminated(r.name), farm, seen, k);
      const int64_t offset = r.offset;
      // The whole record must fit, not just its first byte: in a data file of three records, 2 *
      // kRecord is the last offset that passes. An entry that fails is not read any further.
      if (offset < 0 || offset + kRecord > data_size) {
        team("entry-outside-data", key, "", m,
             at + ": its record at " + std::to_string(offset) + " lies outside " + d + " (" +
                 std::to_string(data_size) + " bytes)");
        continue;
      }
      // Does not skip the entry: the bytes at that offset can still be read, so a key mismatch may
      // be reported for it as well.
      if (offset % kRecord != 0)
        team("entry-off-boundary", key, "", m,
             at + ": its record at " + std::to_string(offset) + " is off a record boundary");
      BB_TFB tfb;
      const io::Error re = formats::read_team(data, offset, tfb);
      if (re != io::Error::none) {
        team("record-unreadable", key, "", d,
             "the record of " + key + " cannot be read: " + io::error_text(re));
        continue;
      }
      // The editor loads a record only when it carries its entry's key (a
      // farm record may carry it without its "_F").
      const std::string carried = formats::field_string(tfb.fname);
      if (carried != key && !(farm && carried + "_F" == key))
        team("record-key-mismatch", key, "fname", m,
             at + ": its record at " + std::to_string(offset) + " carries the key '" + carried +
                 "' (the team editor refuses to load it)");
    }
  }

  // A league file that does not exist is no problem, so an empty path returns quietly unless
  // something other than a file has its name. The checks go from the front of the file inwards:
  // header and league data, section layout, then each team slot.
  void league(int number) {
    const std::string path = find_file(dir_, formats::league_file_name(number));
    if (path.empty() && not_a_file(dir_, formats::league_file_name(number)))
      add("not-a-file", formats::league_file_name(number), "not a file");
    if (path.empty()) return;
    const std::string name = base(path);
    io::File f(path, "rb");
    BB_LEAGUE_HEADER header{};
    BB_LEAGUE_DATA data{};
    const io::Error e =
        f ? formats::read_league_front(f.get(), header, data) : io::Error::cannot_open;
    if (e == io::Error::cannot_open || e == io::Error::short_read) {
      add("league-front-unreadable", name,
          std::string("its header and league data cannot be read: ") + io::error_text(e));
      return;
    }
    if (!formats::league_header_valid(header))
      add("league-header-invalid", name, "the header is not a league header");
    // Ends the check before team_keys() and the reads by slot work from data whose team count is
    // out of range. An invalid header alone, reported just above, does not end it.
    if (e == io::Error::invalid_data) {
      add("league-team-count", name,
          "the league counts " + std::to_string(data.teamcnt) + " teams (0 to 28 allowed)");
      return;
    }
    formats::LeagueSections sections;
    // Neither outcome returns, so the slots are still tried; a file with misplaced or cut sections
    // can bring further findings for single teams.
    const io::Error se = formats::check_league_file(f.get(), header, data, sections);
    if (se == io::Error::invalid_data)
      add("league-sections-apart", name,
          "its sections do not lie back to back (offsets " + offsets(header) + ")");
    else if (se != io::Error::none)
      add("league-short", name,
          "shorter than its header says (" + std::to_string(sections.end) + " bytes)");
    std::map<std::string, std::size_t> seen;
    const std::vector<std::string> keys = formats::team_keys(data);
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const std::string at = "slot " + std::to_string(k) + " ('" + keys[k] + "')";
      // League slots carry the plain five-character form, hence false for farm. Duplicates are
      // sought within this league only; the same key in two league files is not reported.
      key_problems(name, at, keys[k], terminated(data.teamdata[k].fname), false, seen, k);
      int index = 0;
      STANDINGS sd;
      // Only the result of the search counts here; index and sd are just places for it to write
      // to.
      if (formats::find_standings(f.get(), header, data, keys[k], index, sd) != io::Error::none)
        team("league-no-standings", keys[k], "", name, at + ": no standings record");
      BB_TFB tfb;
      const io::Error re = formats::read_team_block(f.get(), header, static_cast<int>(k), tfb);
      if (re != io::Error::none)
        team("league-block-unreadable", keys[k], "", name,
             at + ": its team block cannot be read: " + io::error_text(re));
    }
  }

  // The codes of a readable record that index a table, and its texts.
  void record(const Place& p) {
    BB_TFB t;
    // Passed over without a finding, because database() and league() report the records they
    // cannot read.
    if (read_place(p, t) != io::Error::none) return;
    const std::string file = file_name(p), at = p.key + " (" + where(p) + ")";
    // Both bounds are allowed values. The name in what becomes the finding's field as well as part
    // of its text, so it has to name the field exactly.
    auto code = [&](const std::string& what, long v, long lo, long hi) {
      if (v < lo || v > hi)
        team("code-out-of-range", p.key, what, file,
             at + " " + what + ": " + std::to_string(v) + " is outside " + std::to_string(lo) +
                 " to " + std::to_string(hi));
    };
    // n must be the full size of the array: a text that fills it with no zero byte would run on
    // into the next field when read as a C string.
    auto text = [&](const std::string& what, const char* a, std::size_t n) {
      if (std::memchr(a, '\0', n) == nullptr)
        team("text-unterminated", p.key, what, file,
             at + " " + what + ": fills its " + std::to_string(n) + " bytes without an end");
    };
    text("city", t.city, sizeof t.city);
    text("fname", t.fname, sizeof t.fname);
    std::string problem;
    const std::string key = formats::field_string(t.fname);
    // The name builder serves as the test, and only its result is used; the text it leaves in
    // problem is dropped. An empty key is not reported here.
    if (!key.empty() && formats::extract_file_name(key, problem) != io::Error::none)
      team("key-not-a-file-name", p.key, "fname", file,
           at + " fname: '" + key + "' cannot name a file");
    for (int i = 0; i < count_batters(t); ++i) {
      const std::string who = "batters[" + std::to_string(i) + "]";
      text(who + ".name", t.bd[i].name, sizeof t.bd[i].name);
      // kNoFranchise is itself an accepted code, so it is the upper bound as it stands;
      // kPositionCodes is a count, so the highest position is one less.
      code(who + ".team", t.bd[i].team, 0, formats::kNoFranchise);
      code(who + ".position", t.bd[i].position, 0, formats::kPositionCodes - 1);
    }
    for (int i = 0; i < count_pitchers(t); ++i) {
      const std::string who = "pitchers[" + std::to_string(i) + "]";
      text(who + ".name", t.pd[i].name, sizeof t.pd[i].name);
      code(who + ".team", t.pd[i].team, 0, formats::kNoFranchise);
    }
    int16_t lineup[formats::kLineups][formats::kLineupEntries][2],
        rot[formats::kRotationEntries][3];
    // The destination arrays set how many bytes are copied, so the constants in their dimensions
    // must match the layout of lineup and rot in BB_TFB, or the codes are read from the wrong
    // places.
    std::memcpy(lineup, t.lineup, sizeof lineup);
    std::memcpy(rot, t.rot, sizeof rot);
    for (int n = 0; n < formats::kLineups; ++n) {
      for (int k = 0; k < formats::kLineupEntries; ++k) {
        const std::string e = "lineups[" + std::to_string(n) + "][" + std::to_string(k) + "]";
        // Batters count from 0, and -1 is allowed for an entry without one. The position is looked
        // at only when the batter is not negative: -1 passes, -2 gives one finding, and neither
        // has its position checked.
        code(e + ".batter", lineup[n][k][0], -1, formats::kBatterSlots - 1);
        if (lineup[n][k][0] >= 0)
          code(e + ".position", lineup[n][k][1], 0, formats::kPositionCodes - 1);
      }
    }
    // Pitchers count from 1 here, unlike the batters above, so 0 is reported and kPitcherSlots is
    // still valid. Only the first of each entry's three values is checked.
    for (int i = 0; i < formats::kRotationEntries; ++i)
      code("rotation[" + std::to_string(i) + "].pitcher", rot[i][0], 1, formats::kPitcherSlots);
  }

  // Team extract files: the standings record and the team record, nothing else.
  void extract_files() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_, ec)) {
      const std::string name = e.path().filename().string();
      // The length test must come first: for a name under four characters, size() - 4 would wrap
      // round and substr() would throw.
      if (name.size() < 4 || !formats::equal_nocase(name.substr(name.size() - 4), ".RLD")) continue;
      if (!e.is_regular_file(ec)) {
        add("not-a-file", name, "not a file");
        continue;
      }
      // Only the size is compared; the contents are not read. If the size cannot be had,
      // file_size() gives the largest value of its type, and the file is reported as well.
      const auto size = fs::file_size(e.path(), ec);
      if (size != formats::kExtractSize)
        add("extract-size", name,
            "not a complete team extract file (" + std::to_string(size) + " bytes, " +
                std::to_string(formats::kExtractSize) + " wanted)");
    }
  }

  // What the next program does with a journal left in the directory.
  void journal() {
    // Only tells what would happen, and changes nothing. Each step needs the one before it to have
    // passed, and the first that fails returns, so a journal brings one finding at most.
    const std::string j = find_file(dir_, io::kJournalName);
    if (j.empty()) return;
    std::vector<uint8_t> bytes;
    io::JournalRecord record;
    std::error_code ec;
    // symlink_status() does not follow links, so a link counts as not a plain file even when it
    // leads to one.
    if (!fs::is_regular_file(fs::symlink_status(j, ec)))
      return add("journal-not-a-file", base(j),
                 "a journal that is not a plain file; the next program sets it aside "
                 "and applies nothing of it");
    const io::Status s = io::read_whole(j, io::kMaxJournalSize, bytes);
    if (!s.ok())
      return add("journal-unreadable", base(j),
                 "a journal that cannot be read (" + s.reason() +
                     "); the next program sets it aside and applies nothing of it");
    if (!io::decode_journal(bytes, record))
      return add("journal-cut", base(j),
                 "a journal cut before it was whole (no data byte was written from it); "
                 "the next program removes it");
    // One foreign name condemns the whole journal, and only the first is told. Past this loop the
    // journal is whole and names nothing but data files of the game.
    for (const io::JournalFile& f : record.files)
      if (!io::data_file_name(f.name))
        return add("journal-foreign-file", base(j),
                   "a journal naming '" + f.name +
                       "', which is no data file of the game; the next program sets it "
                       "aside and applies nothing of it");
    add("journal-pending", base(j),
        "a journal left by a change that did not finish; the next program to start "
        "rolls it back");
  }

  // Every entry of the history: one that cannot be read is named (history
  // and undo leave it out).
  void history() {
    std::vector<io::HistoryEntry> entries;
    std::vector<int> damaged;
    // A history that cannot be listed gives no finding; only the damaged entries that
    // list_history() reports are passed on.
    if (!io::list_history(dir_, entries, &damaged).ok()) return;
    for (int n : damaged)
      add("history-entry-damaged", std::string(io::kHistoryDir) + "/" + io::history_file_name(n),
          "change " + std::to_string(n) +
              " of the history is damaged or not a plain file (history and undo leave it out)");
  }

 private:
  void add(const char* code, const std::string& file, const std::string& problem) {
    // The values go by position into Finding (file, problem, note, code, key, field). Most are
    // strings, so reordering those members would still compile and put texts in the wrong places,
    // here and in team().
    out_.push_back({file, problem, false, code, "", ""});
  }
  void team(const char* code, const std::string& key, const std::string& field,
            const std::string& file, const std::string& problem) {
    out_.push_back({file, problem, false, code, key, field});
  }

  static std::string offsets(const BB_LEAGUE_HEADER& h) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += (i ? ", " : "") + std::to_string(h.offset[i]);
    return s;
  }

  // Shared by the databases and the leagues. A key without an end is not tested for its form too,
  // but a duplicate is reported besides either fault. An empty key counts as malformed.
  void key_problems(const std::string& file, const std::string& at, const std::string& key,
                    bool has_end, bool farm, std::map<std::string, std::size_t>& seen,
                    std::size_t k) {
    if (!has_end)
      team("key-unterminated", key, "", file, at + ": the key fills its 8 bytes without an end");
    else if (!well_formed_key(key, farm))
      team("key-malformed", key, "", file,
           at + ": the key is not of the form " + (farm ? "ABC94_F" : "ABC94"));
    // emplace() keeps the first position when the key is already there: a key at entries 2, 5 and
    // 9 gives two findings, both pointing back to 2.
    const auto [it, fresh] = seen.emplace(key, k);
    if (!fresh)
      team("key-duplicate", key, "", file,
           at + ": the key is also at " + std::to_string(it->second));
  }

  std::string dir_;
  std::vector<Finding>& out_;
};

}  // namespace

// The order of the calls is the order of the findings, which are added after whatever out already
// holds. The databases and league files are found by name in dir, while the records whose codes
// are checked are those listed in teams.
void check_data(const std::string& dir, const Teams& teams, std::vector<Finding>& out) {
  DataCheck c(dir, out);
  c.database(formats::kMajorIndex, formats::kMajorData, false);
  c.database(formats::kFarmIndex, formats::kFarmData, true);
  for (int l = 0; l < formats::kLeagues; ++l) c.league(l);
  for (const Place& p : teams.places) c.record(p);
  c.extract_files();
  c.journal();
  c.history();
}

}  // namespace filetool
