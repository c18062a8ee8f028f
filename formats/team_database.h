// The team databases: an index file (.MAP) naming every team record of a data
// file (.BTR) by its key and byte position.
//
// Index layout: one BB_MAP_HEADER, then `records` BB_MAP_RECORD entries back
// to back from byte 32. Data file: whole BB_TFB records at the positions the
// index names, nothing else. Every function opens, uses and closes its files;
// paths are already resolved by the caller (dos::resolve).
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "formats/team_record.h"
#include "io/file_io.h"
#include "io/journal.h"
#include "io/status.h"

#pragma pack(push, 1)

struct BB_MAP_HEADER {
  char hdr[29];     // title text, not interpreted, kept when rewritten
  char eof;         // not interpreted, kept
  int16_t records;  // number of entries that follow
};

struct BB_MAP_RECORD {
  char name[8];    // team key, NUL-terminated, at most 7 characters
  int32_t offset;  // byte position of the team's BB_TFB in the data file
};

#pragma pack(pop)

static_assert(sizeof(BB_MAP_HEADER) == 32);
static_assert(offsetof(BB_MAP_HEADER, hdr) == 0);
static_assert(offsetof(BB_MAP_HEADER, eof) == 29);
static_assert(offsetof(BB_MAP_HEADER, records) == 30);
static_assert(sizeof(BB_MAP_RECORD) == 12);
static_assert(offsetof(BB_MAP_RECORD, name) == 0);
static_assert(offsetof(BB_MAP_RECORD, offset) == 8);

namespace formats {

using io::Error;
using io::Status;
using io::Transaction;

// The files of the two databases, as the programs name them (DOS names; the
// caller resolves them).
inline constexpr const char* kMajorIndex = "ZYR_94.MAP";
inline constexpr const char* kMajorData = "ZYR_94.BTR";
inline constexpr const char* kFarmIndex = "ZYR_94FS.MAP";
inline constexpr const char* kFarmData = "ZYR_94FS.BTR";

// Byte position of index entry k in a well-formed index.
constexpr int64_t map_entry_position(int k) {
  return static_cast<int64_t>(sizeof(BB_MAP_HEADER)) + 12 * static_cast<int64_t>(k);
}

// Parses an index held in memory (the whole file's bytes). On Error::none,
// header and entries hold the header and its `records` entries in file order.
// A negative `records` is invalid_data; fewer bytes than the header promises
// is short_read (entries then holds the whole entries that were there).
Error parse_index(const uint8_t* data, std::size_t size, BB_MAP_HEADER& header,
                  std::vector<BB_MAP_RECORD>& entries);
// Reads and parses an index file.
Error read_index(const std::string& map_path, BB_MAP_HEADER& header,
                 std::vector<BB_MAP_RECORD>& entries);

// Listing by franchise: the keys of every entry whose first three name
// characters equal abc (case-sensitively), in file order, at most max_keys.
// On short_read the keys of the entries that were read are still returned.
Error list_keys(const std::string& map_path, std::string_view abc, std::vector<std::string>& keys,
                std::size_t max_keys = std::numeric_limits<std::size_t>::max());

// Finding a key: the offset of the first entry whose whole name equals key
// (case-sensitively). not_found when no entry of the index equals it;
// short_read when the index ends early without a match.
Error find_key(const std::string& map_path, std::string_view key, int32_t& offset);

// Reads the 9263-byte record at offset. On any error tfb is left unchanged.
Error read_team(const std::string& data_path, int64_t offset, BB_TFB& tfb);

// The writes of a team, planned in a transaction that has the files open
// (see journal.h); the caller commits. Paths are plain names of the
// transaction's directory.
//
// The one write of a team record in place, for every program that saves a
// team where it lives: the record at offset of the data file becomes next,
// but only while the file still holds there exactly the bytes `read` that the
// caller read (its load). The check runs under the transaction's exclusive
// locks, so no other writer comes between it and the write. Refused, with
// nothing planned:
//   seek_failed   offset is negative;
//   invalid_data  the record does not lie wholly inside the file (a write in
//                 place never grows a file);
//   changed       the bytes there are not `read`: another program changed
//                 the team since, or the place holds another team now;
//                 `there` (when given) receives those bytes, so that the
//                 caller can tell which and ask.
Status write_team(Transaction& t, int data, int64_t offset, const BB_TFB& read, const BB_TFB& next,
                  BB_TFB* there = nullptr);

// A new team: the record at the end of the data file and a new index entry
// {name = tfb.fname, offset = the data file's old length}, with the header's
// `records` one higher; new_offset receives the record's position. Refused
// when the index is not sound (a header, `records` >= 0 and < 32767, all its
// entries present) or the data file is not whole records. The writes go in
// the order record, entry at 32 + 12 * records, header.
Status append_team(Transaction& t, int data, int map, const BB_TFB& tfb, int32_t& new_offset);

}  // namespace formats
