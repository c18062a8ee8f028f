// The bytes of a journal file: what a transaction is about to change and the
// old bytes it will change, with a checksum over all of it.
//
// Layout (little-endian): "ZYRJNL01"; u32 n, the length of the body; the
// body; u32 CRC-32 of the magic, n and the body. The body: i64 time (seconds
// since 1970), then program, command and key as strings (u16 length, bytes),
// u32 file count, and per file its base name (a string), i64 old length,
// u32 range count and per range i64 offset, u32 length and the old bytes.
// A history entry is the same file, kept after its commit.
//
// Invariants: encoding and decoding are pure (no I/O, nothing durable); a
// decoded journal is one whose checksum matched, so a torn or damaged file
// is never taken for a journal. Where the file is written and fsynced is
// the journal's business (journal.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace io {

struct JournalRange {
  int64_t offset = 0;
  std::vector<uint8_t> old_bytes;  // the bytes there before the change
};

struct JournalFile {
  std::string name;        // base name in the game directory
  int64_t old_length = 0;  // the file's length before the change
  std::vector<JournalRange> ranges;
};

// What a transaction is, for the user and the history: the program that
// made it, its command ("save", "new team", "overwrite", "restore") and the
// team key it concerns.
struct Change {
  std::string program;
  std::string command;
  std::string key;
};

struct JournalRecord {
  int64_t time = 0;
  Change change;
  std::vector<JournalFile> files;
};

std::vector<uint8_t> encode_journal(const JournalRecord& record);
// False when the bytes are cut short, carry another magic or fail the
// checksum (record is then unspecified).
bool decode_journal(const std::vector<uint8_t>& bytes, JournalRecord& record);

uint32_t crc32(const uint8_t* data, std::size_t size);

}  // namespace io
