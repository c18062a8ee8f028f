// Unsaved edits kept: when the team editor is ended from outside (an end
// signal, a closed terminal, its window destroyed) with changes not saved,
// it writes them to a file of its own in the history folder, so that the
// next start can offer them back and zyrtool can list and export them.
//
// Invariants:
//   - Only the history folder (io::kHistoryDir) of the game directory is
//     written, never a data file. The folder is opened without following a
//     link (a link or a plain file there refuses the write), and the file is
//     written whole under a temporary name, fsynced and renamed into place,
//     so that a kept file is either whole or absent.
//   - One file per team key, KEY.UNS (the key is letters, digits and '_',
//     at most 7 characters): newer edits of the same team replace older ones.
//   - Reading opens each file without following links and without blocking,
//     takes regular files of exactly the format's size only, and checks the
//     magic and the CRC-32 before anything is trusted.
//
// The file: "ZYRUNS01", key (8 bytes, NUL padded), data file name (16),
// offset and time (int64 little-endian each), the record as loaded, the
// edited record (file order), then the CRC-32 of everything before it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/team_record.h"
#include "io/status.h"

namespace formats {

inline constexpr const char* kKeptSuffix = ".UNS";

struct KeptEdits {
  std::string key;     // ATL94, ATL94_F or ATL94_A: as the team was loaded
  std::string file;    // the data file it was loaded from (ZYR_94.BTR); "" for a new team
  int64_t offset = 0;  // its record's place there; -1 for a new team, not yet saved
  int64_t when = 0;    // when the edits were kept, seconds since the epoch
  BB_TFB loaded{};     // the record as it was loaded (or last saved)
  BB_TFB edited{};     // the edited record, in file order
};

// Whether key can name a kept file.
bool kept_key_ok(const std::string& key);

std::vector<uint8_t> encode_kept(const KeptEdits& edits);
// False when the bytes are not a whole kept file (size, magic, checksum, key).
bool decode_kept(const std::vector<uint8_t>& bytes, KeptEdits& edits);

// Writes edits to dir's history folder (made when missing); name receives
// the file's path relative to dir ("ZYRHIST/ATL94.UNS").
io::Status write_kept(const std::string& dir, const KeptEdits& edits, std::string& name);

struct KeptFile {
  std::string name;     // relative to dir
  KeptEdits edits;      // when problem is empty
  std::string problem;  // why the file cannot be used ("" when it can)
};
// Every KEY.UNS of dir's history folder, the newest first (those with a
// problem last); empty when there is no history folder.
std::vector<KeptFile> list_kept(const std::string& dir);

// Removes the kept file of key (nothing when there is none).
io::Status remove_kept(const std::string& dir, const std::string& key);

}  // namespace formats
