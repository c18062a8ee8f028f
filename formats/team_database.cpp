#include "formats/team_database.h"

#include <algorithm>
#include <cstring>

#include "formats/field.h"
#include "io/read_whole.h"

namespace formats {

using io::failure;
using io::File;
using io::file_length;
using io::read_at;

Error parse_index(const uint8_t* data, std::size_t size, BB_MAP_HEADER& header,
                  std::vector<BB_MAP_RECORD>& entries) {
  entries.clear();
  if (size < sizeof header) return Error::short_read;
  std::memcpy(&header, data, sizeof header);
  if (header.records < 0) return Error::invalid_data;
  for (int k = 0; k < header.records; ++k) {
    std::size_t at = static_cast<std::size_t>(map_entry_position(k));
    if (at + sizeof(BB_MAP_RECORD) > size) return Error::short_read;
    BB_MAP_RECORD entry;
    std::memcpy(&entry, data + at, sizeof entry);
    entries.push_back(entry);
  }
  return Error::none;
}

Error read_index(const std::string& map_path, BB_MAP_HEADER& header,
                 std::vector<BB_MAP_RECORD>& entries) {
  entries.clear();
  // Far beyond the largest index the header's 16-bit count can describe
  // (384 KB), so that bytes after the entries stay harmless as they are.
  constexpr std::size_t kIndexBound = 16u << 20;
  std::vector<uint8_t> bytes;
  if (io::Status s = io::read_whole(map_path, kIndexBound, bytes); !s.ok())
    return s.error == Error::too_large     ? Error::invalid_data
           : s.error == Error::not_regular ? Error::cannot_open
                                           : s.error;
  return parse_index(bytes.data(), bytes.size(), header, entries);
}

Error list_keys(const std::string& map_path, std::string_view abc, std::vector<std::string>& keys,
                std::size_t max_keys) {
  keys.clear();
  BB_MAP_HEADER header;
  std::vector<BB_MAP_RECORD> entries;
  Error e = read_index(map_path, header, entries);
  if (e != Error::none && e != Error::short_read) return e;
  std::string_view franchise = abc.substr(0, 3);
  for (const BB_MAP_RECORD& entry : entries) {
    if (keys.size() >= max_keys) break;
    std::string name = field_string(entry.name);
    if (std::string_view(name).substr(0, 3) == franchise) keys.push_back(name);
  }
  return e;
}

Error find_key(const std::string& map_path, std::string_view key, int32_t& offset) {
  BB_MAP_HEADER header;
  std::vector<BB_MAP_RECORD> entries;
  Error e = read_index(map_path, header, entries);
  if (e != Error::none && e != Error::short_read) return e;
  for (const BB_MAP_RECORD& entry : entries) {
    if (field_string(entry.name) == key) {
      offset = entry.offset;
      return Error::none;
    }
  }
  return e == Error::short_read ? e : Error::not_found;
}

Error read_team(const std::string& data_path, int64_t offset, BB_TFB& tfb) {
  File f(data_path, "rb");
  if (!f) return Error::cannot_open;
  BB_TFB scratch;
  if (Error e = read_at(f.get(), offset, &scratch, sizeof scratch); e != Error::none) return e;
  tfb = scratch;
  return Error::none;
}

Status write_team(Transaction& t, int data, int64_t offset, const BB_TFB& read, const BB_TFB& next,
                  BB_TFB* there) {
  int64_t length = 0;
  if (Status s = t.length(data, length); !s.ok()) return s;
  const std::string& name = t.name(data);
  // mended: a write in place never grows the file; an offset that names no
  // whole record there is refused instead of leaving a gap or a torn record.
  if (offset < 0) return failure(Error::seek_failed, name);
  if (offset + static_cast<int64_t>(sizeof next) > length)
    return failure(Error::invalid_data, name);
  // mended: the record there must be the one that was read, byte for byte,
  // so that a save never silently undoes another program's change of the
  // team, nor lands on another team through a damaged index entry.
  BB_TFB now;
  if (Status s = t.read(data, offset, &now, sizeof now); !s.ok()) return s;
  if (std::memcmp(&now, &read, sizeof now) != 0) {
    if (there) *there = now;
    return failure(Error::changed, name);
  }
  t.write(data, offset, &next, sizeof next);
  return {};
}

Status append_team(Transaction& t, int data, int map, const BB_TFB& tfb, int32_t& new_offset) {
  const std::string& map_name = t.name(map);
  int64_t map_length = 0;
  if (Status s = t.length(map, map_length); !s.ok()) return s;
  std::vector<uint8_t> bytes(static_cast<std::size_t>(map_length));
  if (Status s = t.read(map, 0, bytes.data(), bytes.size()); !s.ok()) return s;
  BB_MAP_HEADER header;
  std::vector<BB_MAP_RECORD> entries;
  if (Error e = parse_index(bytes.data(), bytes.size(), header, entries); e != Error::none)
    return failure(e, map_name);
  if (header.records == INT16_MAX) return failure(Error::invalid_data, map_name);

  int64_t length = 0;
  if (Status s = t.length(data, length); !s.ok()) return s;
  // mended: a data file that is not whole records would give the new team a
  // place off every record boundary.
  if (length % static_cast<int64_t>(sizeof tfb) != 0 ||
      length > INT32_MAX - static_cast<int64_t>(sizeof tfb))
    return failure(Error::invalid_data, t.name(data));

  BB_MAP_RECORD entry;
  std::memset(&entry, 0, sizeof entry);
  set_field(entry.name, field_string(tfb.fname));
  entry.offset = static_cast<int32_t>(length);
  // Mended order: the record, then the entry at the end of the entries, and
  // last the header, which is the step that makes the team visible.
  t.write(data, length, &tfb, sizeof tfb);
  t.write(map, map_entry_position(header.records), &entry, sizeof entry);
  ++header.records;
  t.write(map, 0, &header, sizeof header);
  new_offset = entry.offset;
  return {};
}

}  // namespace formats
