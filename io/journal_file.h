// The bytes of a journal file: what a transaction is about to change, the
// old bytes it will change and a digest of the new ones, with a checksum
// over all of it. A history entry is the same file, kept after its commit.
//
// Layout of version 2 (little-endian): "ZYRJNL02"; u32 n, the length of the
// body; the body; u32 CRC-32 of the magic, n and the body. The body: i64 time
// (seconds since 1970); program, command and key as strings (u16 length,
// bytes); u32 the number of the change an undo took back (0 for any other
// change); u32 file count, and per file its base name (a string), i64 old
// length, i64 new length, u32 range count and per range: i64 offset, u32
// old-byte count and the old bytes, u32 new-byte count, u32 digest count
// and one u64 digest of the new bytes per piece (see kDigestBlock).
//
// A range is a run of bytes the change really changes (bytes it wrote over
// with their own value are left out): the old bytes are the part that lay
// inside the old length; the new-byte count is the part that lies inside the
// new length. The pieces of a range are its cuts at the multiples of
// kDigestBlock of the file's offsets, so that a sector a crash tore is a
// piece of its own.
//
// Version 1 ("ZYRJNL01", an earlier release) has no undo number, no new
// length and no new bytes per range: its ranges are the old bytes of whole
// writes. It is still read, and rolled back by the rule it was made for.
//
// Invariants: encoding and decoding are pure (no I/O, nothing durable); a
// decoded journal is one whose checksum matched, so a torn or damaged file
// is never taken for a journal. Where the file is written and fsynced is
// the journal's business (journal.h).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace io {

// The size of the pieces whose new bytes are digested.
inline constexpr int64_t kDigestBlock = 64;
// The largest data file of the game: the index's offsets are signed 32-bit,
// and one team record (9263 bytes) may start at the last of them. No journal
// range or length may reach past it.
inline constexpr int64_t kMaxDataFileLength = 0x7FFFFFFFLL + 9263;
// The largest journal or history entry a transaction of ours can make (the
// old bytes of every team of a directory at the format's limit, with their
// digests, fit many times over). Anything larger is not read.
inline constexpr int64_t kMaxJournalSize = 128LL << 20;

struct JournalRange {
  int64_t offset = 0;
  std::vector<uint8_t> old_bytes;  // the bytes there before the change
  // Version 2: how many bytes from offset the change left (inside its new
  // length), and a digest of them per piece; version 1: -1 and none.
  int64_t new_size = -1;
  std::vector<uint64_t> new_digests;
};

struct JournalFile {
  std::string name;         // base name in the game directory
  int64_t old_length = 0;   // the file's length before the change
  int64_t new_length = -1;  // version 2: its length after it; version 1: -1
  std::vector<JournalRange> ranges;
};

// What a transaction is, for the user and the history: the program that
// made it, its command ("save", "new team", "overwrite", "undo") and the team
// key it concerns; for an undo, the number of the change it took back.
struct Change {
  std::string program;
  std::string command;
  std::string key;
  int undoes = 0;
};

struct JournalRecord {
  int64_t time = 0;
  Change change;
  std::vector<JournalFile> files;
  int version = 2;  // what encode_journal writes and decode_journal found
};

// Encodes in the record's version (1 only for tests of the older rule).
std::vector<uint8_t> encode_journal(const JournalRecord& record);
// False when the bytes are cut short, carry another magic or fail the
// checksum (record is then unspecified). Counts are checked against the
// bytes left before anything is allocated.
bool decode_journal(const std::vector<uint8_t>& bytes, JournalRecord& record);

uint32_t crc32(const uint8_t* data, std::size_t size);

// The digest of one piece of new bytes.
uint64_t piece_digest(const uint8_t* data, std::size_t size);
// The pieces of [offset, offset + size): each call gets a piece's start and
// length (offset-relative start, so bytes + start is its first byte).
template <typename F>
void for_each_piece(int64_t offset, int64_t size, F&& f) {
  int64_t at = 0;
  while (at < size) {
    const int64_t abs = offset + at;
    const int64_t end = std::min<int64_t>(size, at + (kDigestBlock - abs % kDigestBlock));
    f(at, end - at);
    at = end;
  }
}
// The number of pieces of a range of size bytes at offset.
int64_t piece_count(int64_t offset, int64_t size);
// The digests of the new bytes of a range at offset.
std::vector<uint64_t> piece_digests(int64_t offset, const uint8_t* bytes, std::size_t size);

// Whether name is one of the files a transaction of ours may write: the
// team databases ZYR_94.BTR and .MAP, the farm databases ZYR_94FS.BTR and
// .MAP, and the league files LEAGUE_A.BLR to LEAGUE_D.BLR, in any letter case.
bool data_file_name(const std::string& name);

}  // namespace io
