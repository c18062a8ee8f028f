/*
 * Checks reading and changing a team data file and its index through small files built byte by
 * byte in a scratch directory. The index is a 32-byte header followed by 12-byte entries that map
 * a key to an offset, and the data file is a plain run of 9263-byte team records. Lookups read the
 * files directly, while saves and appends go through a Transaction whose commit writes the bytes.
 * The tests then compare whole files, and the scratch directory's list of writes shows what was
 * written and in which order.
 */
#include "formats/team_database.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "formats/field.h"
#include "tests/support/scratch_dir.h"

using namespace formats;
using namespace io;

namespace {

// Builds the header and then one record per entry. Passing `records` changes only the count stored
// in the header, so an index can promise more entries than it holds, or a negative number.
std::vector<uint8_t> make_index(const std::vector<std::pair<std::string, int32_t>>& entries,
                                std::optional<int> records = std::nullopt) {
  BB_MAP_HEADER header;
  // Zeroed first so that bytes no field assignment reaches have a fixed value; the tests compare
  // whole index files.
  std::memset(&header, 0, sizeof header);
  set_field(header.hdr, "TEAM INDEX");
  header.eof = 0x1A;
  header.records = static_cast<int16_t>(records.value_or(static_cast<int>(entries.size())));
  std::vector<uint8_t> bytes;
  append_bytes(bytes, header);
  for (const auto& [name, offset] : entries) {
    BB_MAP_RECORD r;
    std::memset(&r, 0, sizeof r);
    set_field(r.name, name);
    r.offset = offset;
    append_bytes(bytes, r);
  }
  return bytes;
}

// Every byte outside the key field is `fill`, so two records with the same key can still differ,
// as ATL94 filled with 1 and with 7 do below.
BB_TFB team(const std::string& key, char fill) {
  BB_TFB tfb;
  std::memset(&tfb, fill, sizeof tfb);
  set_field(tfb.fname, key);
  return tfb;
}

// Records follow each other with no header, so team n starts at n * 9263: 0, 9263, 18526.
std::vector<uint8_t> data_of(std::initializer_list<BB_TFB> teams) {
  std::vector<uint8_t> bytes;
  for (const BB_TFB& t : teams) append_bytes(bytes, t);
  return bytes;
}

}  // namespace

TEST(TeamIndex, EmptyIndexListsAndFindsNothing) {
  ScratchDir d;
  d.write("ZYR_94.MAP", make_index({}));
  // Starts with an entry so that an empty result shows the list was cleared, not just left alone.
  std::vector<std::string> keys{"stale"};
  EXPECT_EQ(list_keys(d.path("ZYR_94.MAP"), "ATL", keys), Error::none);
  EXPECT_TRUE(keys.empty());
  // A value no lookup here would give: a key that is not found must leave the caller's offset as
  // it was.
  int32_t offset = -7;
  EXPECT_EQ(find_key(d.path("ZYR_94.MAP"), "ATL94", offset), Error::not_found);
  EXPECT_EQ(offset, -7);
}

TEST(TeamIndex, ListingIsByFranchiseCaseSensitiveInFileOrder) {
  ScratchDir d;
  d.write(
      "ZYR_94.MAP",
      make_index(
          {{"ATL94", 0}, {"atl95", 9263}, {"BAL94", 18526}, {"ATL27", 27789}, {"ATL94_F", 37052}}));
  std::vector<std::string> keys;
  EXPECT_EQ(list_keys(d.path("ZYR_94.MAP"), "ATL", keys), Error::none);
  EXPECT_EQ(keys, (std::vector<std::string>{"ATL94", "ATL27", "ATL94_F"}));
  // The vector still holds three keys from the call before. Ending with two shows both that the
  // limit is kept and that old contents are replaced.
  EXPECT_EQ(list_keys(d.path("ZYR_94.MAP"), "ATL", keys, 2), Error::none);
  EXPECT_EQ(keys.size(), 2u);
}

TEST(TeamIndex, FindIsWholeKeyFirstEntryWins) {
  ScratchDir d;
  // The longer key comes first to catch a prefix match, which would give 100; the duplicate comes
  // last to catch a later entry winning, which would give 300.
  d.write("ZYR_94.MAP", make_index({{"ATL94_F", 100}, {"ATL94", 200}, {"ATL94", 300}}));
  int32_t offset = 0;
  EXPECT_EQ(find_key(d.path("ZYR_94.MAP"), "ATL94", offset), Error::none);
  EXPECT_EQ(offset, 200);
  EXPECT_EQ(find_key(d.path("ZYR_94.MAP"), "ATL9", offset), Error::not_found);
  EXPECT_EQ(find_key(d.path("ZYR_94.MAP"), "atl94", offset), Error::not_found);
}

TEST(TeamIndex, TruncatedOrBadIndexIsReported) {
  ScratchDir d;
  // The header promises 5 entries, which need 32 + 5 * 12 = 92 bytes, but the file ends after 2,
  // at 56.
  d.write("SHORT.MAP", make_index({{"ATL94", 1}, {"ATL95", 2}}, 5));
  std::vector<std::string> keys;
  EXPECT_EQ(list_keys(d.path("SHORT.MAP"), "ATL", keys), Error::short_read);
  EXPECT_EQ(keys.size(), 2u);  // what was there is still listed
  int32_t offset = 0;
  // ATL95 is met before the file runs out, so the damage does not matter. ATL96 is not among the
  // entries present, and the missing ones leave the answer open, so the result is short_read
  // rather than not_found.
  EXPECT_EQ(find_key(d.path("SHORT.MAP"), "ATL95", offset), Error::none);
  EXPECT_EQ(find_key(d.path("SHORT.MAP"), "ATL96", offset), Error::short_read);

  d.write("NEG.MAP", make_index({{"ATL94", 1}}, -3));
  EXPECT_EQ(list_keys(d.path("NEG.MAP"), "ATL", keys), Error::invalid_data);
  d.write("TINY.MAP", {1, 2, 3});
  EXPECT_EQ(find_key(d.path("TINY.MAP"), "ATL94", offset), Error::short_read);
  EXPECT_EQ(find_key(d.path("NONE.MAP"), "ATL94", offset), Error::cannot_open);
}

namespace {

// A save in place of X.BTR as one transaction of the scratch directory:
// `read` is what the caller loaded from there.
Status save_in_place(ScratchDir& d, int64_t offset, const BB_TFB& read, const BB_TFB& tfb,
                     BB_TFB* there = nullptr) {
  Transaction t(d.dir.string(), Change{"test", "save", field_string(read.fname)});
  int data = 0;
  // Each failure returns before commit, so a refused save leaves the data file as it was.
  if (Status s = t.open("ZYR_94.BTR", data); !s.ok()) return s;
  if (Status s = write_team(t, data, offset, read, tfb, there); !s.ok()) return s;
  return t.commit();
}

// Opens data and index in one transaction, so the new record and the entry pointing to it are
// committed together. `offset` receives the place of the new record.
Status append(ScratchDir& d, const std::string& stem, const BB_TFB& tfb, int32_t& offset) {
  Transaction t(d.dir.string(), Change{"test", "new team", field_string(tfb.fname)});
  int data = 0, map = 0;
  if (Status s = t.open(stem + ".BTR", data); !s.ok()) return s;
  if (Status s = t.open(stem + ".MAP", map); !s.ok()) return s;
  if (Status s = append_team(t, data, map, tfb, offset); !s.ok()) return s;
  return t.commit();
}

}  // namespace

TEST(TeamData, ReadAndWriteInPlace) {
  ScratchDir d;
  d.write("ZYR_94.BTR", data_of({team("ATL94", 1), team("BAL94", 2), team("CAL94", 3)}));
  BB_TFB tfb;
  ASSERT_EQ(read_team(d.path("ZYR_94.BTR"), 9263, tfb), Error::none);
  EXPECT_EQ(field_string(tfb.fname), "BAL94");

  // The copy must be taken before the edit: write_team compares it with the bytes in the file, and
  // the edited record would not match them.
  const BB_TFB loaded = tfb;
  tfb.bd[3].pstat[7] = 321;
  ASSERT_TRUE(save_in_place(d, 9263, loaded, tfb).ok());
  std::vector<uint8_t> expected = data_of({team("ATL94", 1), tfb, team("CAL94", 3)});
  EXPECT_EQ(d.read("ZYR_94.BTR"), expected);
  // Each line gives file, offset and length. One changed statistic still writes the whole record.
  EXPECT_EQ(d.writes, (std::vector<std::string>{"ZYR_94.BTR 9263 9263"}));
}

TEST(TeamData, ShortReadAndWritePastEndAreRefused) {
  ScratchDir d;
  d.write("ZYR_94.BTR", data_of({team("ATL94", 1)}));
  BB_TFB tfb = team("KEEP1", 9);
  // From offset 100 only 9163 of the 9263 bytes needed are left.
  EXPECT_EQ(read_team(d.path("ZYR_94.BTR"), 100, tfb), Error::short_read);
  EXPECT_EQ(field_string(tfb.fname), "KEEP1");  // nothing from the partial buffer
  EXPECT_EQ(tfb.bd[0].name[0], 9);
  EXPECT_EQ(read_team(d.path("ZYR_94.BTR"), -1, tfb), Error::seek_failed);
  EXPECT_EQ(read_team(d.path("NONE.BTR"), 0, tfb), Error::cannot_open);

  // A record at 100 would end at 9363, past the file's 9263 bytes, and a save in place may not
  // grow the file.
  EXPECT_EQ(save_in_place(d, 100, tfb, tfb).error, Error::invalid_data);
  EXPECT_EQ(save_in_place(d, -5, tfb, tfb).error, Error::seek_failed);
  EXPECT_EQ(d.read("ZYR_94.BTR").size(), 9263u);
  EXPECT_TRUE(d.writes.empty());
}

// The record at the place of the save must be, byte for byte, the one that
// was read: neither another team (a damaged index entry) nor the same team
// changed since by another program is written over, and the caller is given
// the bytes there to tell which.
TEST(TeamData, WriteInPlaceRefusesWhenTheBytesThereAreNotThoseRead) {
  // The key is the same as in the file and only one statistic differs, so comparing keys alone
  // would miss this case.
  BB_TFB changed_since = team("ATL94", 1);
  changed_since.bd[0].pstat[3] = 99;
  const struct {
    const char* name;
    BB_TFB read;
  } rows[] = {
      {"another team there", team("BAL94", 2)},
      {"the team changed since the load", changed_since},
  };
  for (const auto& row : rows) {
    ScratchDir d;
    const std::vector<uint8_t> before = data_of({team("ATL94", 1), team("BAL94", 2)});
    d.write("ZYR_94.BTR", before);
    BB_TFB there{};
    Status s = save_in_place(d, 0, row.read, team("ATL94", 7), &there);
    EXPECT_EQ(s.error, Error::changed) << row.name;
    EXPECT_EQ(s.file, "ZYR_94.BTR") << row.name;
    EXPECT_EQ(std::memcmp(&there, before.data(), sizeof there), 0) << row.name;
    EXPECT_EQ(d.read("ZYR_94.BTR"), before) << row.name;
    EXPECT_TRUE(d.writes.empty()) << row.name;
  }
}

TEST(TeamData, AppendAddsRecordAndIndexEntry) {
  ScratchDir d;
  d.write("ZYR_94.MAP", make_index({{"ATL94", 0}, {"BAL94", 9263}, {"CAL94", 18526}}));
  d.write("ZYR_94.BTR", data_of({team("ATL94", 1), team("BAL94", 2), team("CAL94", 3)}));
  std::vector<uint8_t> old_index = d.read("ZYR_94.MAP");
  BB_TFB fresh = team("NYA27", 0);

  int32_t offset = 0;
  ASSERT_TRUE(append(d, "ZYR_94", fresh, offset).ok());
  EXPECT_EQ(offset, 3 * 9263);

  std::vector<uint8_t> index = d.read("ZYR_94.MAP");
  // 32 bytes of header and 4 entries of 12.
  ASSERT_EQ(index.size(), 80u);
  // The count is stored low byte first in bytes 30 and 31, the only bytes of the old index that
  // may change.
  EXPECT_EQ(index[30] | (index[31] << 8), 4);                                         // records
  EXPECT_TRUE(std::equal(old_index.begin(), old_index.begin() + 30, index.begin()));  // hdr, eof
  EXPECT_TRUE(std::equal(old_index.begin() + 32, old_index.end(), index.begin() + 32));
  BB_MAP_RECORD entry;
  std::memcpy(&entry, index.data() + 68, sizeof entry);
  EXPECT_EQ(std::memcmp(entry.name, "NYA27\0\0\0", 8), 0);
  EXPECT_EQ(int{entry.offset}, 3 * 9263);

  EXPECT_EQ(d.read("ZYR_94.BTR"),
            data_of({team("ATL94", 1), team("BAL94", 2), team("CAL94", 3), fresh}));
  // The order matters: record, then entry at 32 + 3 * 12 = 68, then the header with the new count.
  // Until that last write the old count of 3 does not cover the new entry.
  EXPECT_EQ(d.writes, (std::vector<std::string>{"ZYR_94.BTR 27789 9263", "ZYR_94.MAP 68 12",
                                                "ZYR_94.MAP 0 32"}));
  EXPECT_EQ(find_key(d.path("ZYR_94.MAP"), "NYA27", offset), Error::none);
  EXPECT_EQ(offset, 27789);
}

TEST(TeamData, AppendToUnsoundIndexWritesNothing) {
  ScratchDir d;
  d.write("ZYR_94.MAP", make_index({{"ATL94", 0}}, 3));  // promises 3, holds 1
  d.write("ZYR_94.BTR", data_of({team("ATL94", 1)}));
  int32_t offset = -1;
  EXPECT_EQ(append(d, "ZYR_94", team("NYA27", 0), offset).error, Error::short_read);
  EXPECT_EQ(d.read("ZYR_94.BTR").size(), 9263u);
  EXPECT_EQ(d.read("ZYR_94.MAP"), make_index({{"ATL94", 0}}, 3));
  EXPECT_EQ(offset, -1);
  EXPECT_EQ(append(d, "ZYR_94FS", team("NYA27", 0), offset).error, Error::cannot_open);
  // A data file that is not whole records takes no new team.
  d.write("ZYR_94.MAP", make_index({{"ATL94", 0}}));
  // One whole record and 2572 bytes over. The index was made sound just before, so the refusal
  // comes from the data file's length.
  d.write("ZYR_94.BTR", std::vector<uint8_t>(9263 + 2572));
  EXPECT_EQ(append(d, "ZYR_94", team("NYA27", 0), offset).error, Error::invalid_data);
  EXPECT_EQ(d.read("ZYR_94.BTR").size(), 9263u + 2572u);
  EXPECT_TRUE(d.writes.empty());
}
