// The image library: a file of named pictures and fonts, kept as an
// uncompressed POSIX (ustar) tar archive. Entry names match case-insensitively.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace library {

struct Entry {
  std::string name;
  uint64_t offset = 0;  // of the data within the archive file
  uint64_t size = 0;
};

struct Library {
  std::string path;  // resolved file path
  std::vector<Entry> entries;
  // Lower-case name to the index in entries of the entry find() answers.
  std::unordered_map<std::string, size_t> index;
};

// The archive at a file path (platform/library.h opens one by DOS name).
// 0 on success; negative when the file is missing (-1) or not a valid archive (-2).
// Only regular files become entries, named without a leading "./". A damaged
// header or an entry whose data runs past the end of the file ends the listing
// there; when that happens at the very first header the file is refused.
int open_path(const std::string& path, Library& lib);
void close(Library& lib);
// 0 when the entry is present. When an archive holds a name twice (tar -r
// appends a replacement), the later entry is the one found.
int find(const Library& lib, const std::string& name);
// Reads a whole entry; 0 on success, negative when missing (-1) or unreadable (-2).
int read(const Library& lib, const std::string& name, std::vector<uint8_t>& out);

// The listing of an archive held in memory, with the rules of open():
// 0, or -2 when the data is not an archive.
int parse(const uint8_t* data, size_t size, std::vector<Entry>& entries);

// Writing (the game data tool): entries in the given order. The archive is
// written beside path and renamed over it only when complete. 0 on success;
// -1 when a name cannot be stored (empty, or too long for a ustar header) or
// the file cannot be written.
struct NewEntry {
  std::string name;
  std::vector<uint8_t> data;
};
int write(const std::string& path, const std::vector<NewEntry>& entries);

}  // namespace library
