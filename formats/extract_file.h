// The team extract file (.RLD): one team carried out of a league file, its
// standings record (42 bytes) followed by its team record (9263 bytes), no
// header. Paths are already resolved by the caller.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/league_file.h"
#include "formats/team_record.h"
#include "io/file_io.h"
#include "io/status.h"

namespace formats {

using io::Error;
using io::Status;

constexpr std::size_t kExtractSize = sizeof(STANDINGS) + sizeof(BB_TFB);  // 9305

// The extract file's name: the key up to its first space, then ".RLD" (the
// key AB 94 with a space gives AB.RLD). Mended: the name never leaves the
// working directory, so a key holding '/', '\\', "..", or a control
// character, or one that leaves nothing before its first space or starts with
// '.' (a hidden file), is refused with invalid_data and name is cleared.
Error extract_file_name(std::string_view key, std::string& name);

// Whether an extract file may replace a league slot: the first three
// characters of the file name and of the slot's key agree, letter case
// ignored (the season may differ). Names shorter than three never match.
bool extract_matches_slot(std::string_view file_name, std::string_view slot_key);

// Writes the file: the standings record then the team record. Mended: the
// bytes go to a temporary file beside it that is renamed over the target only
// when complete, so a failed write keeps any earlier file of that name. The
// observer sees two writes under the target's base name (offset 0 length 42,
// offset 42 length 9263).
// The status names the file (its base name) and the system's reason.
Status write_extract(const std::string& path, const STANDINGS& sd, const BB_TFB& tfb);

// Parses an extract file's bytes. Mended: fewer than 9305 bytes is short_read
// and sd and tfb are left unchanged. Longer files are read as their first
// 9305 bytes; nothing in the records is checked.
Error parse_extract(const uint8_t* data, std::size_t size, STANDINGS& sd, BB_TFB& tfb);
// Reads an extract file (opened read-only).
Error read_extract(const std::string& path, STANDINGS& sd, BB_TFB& tfb);

}  // namespace formats
