// The image library: a file of named pictures and fonts, kept as an
// uncompressed POSIX (ustar) tar archive. Entry names match case-insensitively.
#pragma once
#include <cstdint>
#include <string>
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
};

// 0 on success; negative when the file is missing (-1) or not a valid archive (-2).
int open(const std::string& dosname, Library& lib);
void close(Library& lib);
// 0 when the entry is present.
int find(const Library& lib, const std::string& name);
// Reads a whole entry; 0 on success, negative when missing or unreadable.
int read(const Library& lib, const std::string& name, std::vector<uint8_t>& out);

// Writing (the game data tool): entries in the given order.
struct NewEntry {
  std::string name;
  std::vector<uint8_t> data;
};
int write(const std::string& path, const std::vector<NewEntry>& entries);

}  // namespace library
