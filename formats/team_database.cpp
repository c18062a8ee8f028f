#include "formats/team_database.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "formats/field.h"

namespace formats {

namespace {

Error read_whole(FILE* fp, std::vector<uint8_t>& bytes) {
  int64_t length = 0;
  if (Error e = file_length(fp, length); e != Error::none) return e;
  bytes.resize(static_cast<std::size_t>(length));
  return read_at(fp, 0, bytes.data(), bytes.size());
}

// Undoes a failed append: both files cut back to their old lengths (which
// needs no room on the disk), then the old bytes written back over whatever
// of the index's old length the append may have touched (its header, and
// the entry's place when the index ran on past its last entry).
void undo_append(const std::string& data_path, int64_t data_length, const std::string& map_path,
                 const std::vector<uint8_t>& index, int64_t entry_at, bool header_touched) {
  std::error_code ec;
  std::filesystem::resize_file(data_path, static_cast<std::uintmax_t>(data_length), ec);
  std::filesystem::resize_file(map_path, index.size(), ec);
  const int64_t old_length = static_cast<int64_t>(index.size());
  const bool entry_inside = entry_at >= 0 && entry_at < old_length;
  if (!header_touched && !entry_inside) return;
  File map(map_path, "r+b");
  if (!map) return;
  if (entry_inside) {
    int64_t n = std::min<int64_t>(sizeof(BB_MAP_RECORD), old_length - entry_at);
    write_at(map.get(), map_path, entry_at, index.data() + entry_at, static_cast<std::size_t>(n));
  }
  if (header_touched) write_at(map.get(), map_path, 0, index.data(), sizeof(BB_MAP_HEADER));
}

}  // namespace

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
  File f(map_path, "rb");
  if (!f) return Error::cannot_open;
  std::vector<uint8_t> bytes;
  if (Error e = read_whole(f.get(), bytes); e != Error::none) return e;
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

Error write_team(const std::string& data_path, int64_t offset, const BB_TFB& tfb) {
  File f(data_path, "r+b");
  if (!f) return Error::cannot_open;
  // mended: a write in place never grows the file; an offset that names no
  // whole record there is refused instead of leaving a gap or a torn record.
  if (Error e = check_in_place(f.get(), offset, sizeof tfb); e != Error::none) return e;
  BB_TFB old;
  if (Error e = read_at(f.get(), offset, &old, sizeof old); e != Error::none) return e;
  Error e = write_at(f.get(), data_path, offset, &tfb, sizeof tfb);
  if (f.close() && e == Error::none) return Error::none;
  // mended: a write that fails (a torn record included) is undone by writing
  // the old record back through a fresh handle, so the file never keeps a
  // half-written record when the disk lets the old one be put back.
  File again(data_path, "r+b");
  if (again) write_at(again.get(), data_path, offset, &old, sizeof old);
  return e == Error::none ? Error::write_failed : e;
}

Error append_team(const std::string& data_path, const std::string& map_path, const BB_TFB& tfb,
                  int32_t& new_offset) {
  File map(map_path, "r+b");
  if (!map) return Error::cannot_open;
  std::vector<uint8_t> bytes;
  if (Error e = read_whole(map.get(), bytes); e != Error::none) return e;
  BB_MAP_HEADER header;
  std::vector<BB_MAP_RECORD> entries;
  if (Error e = parse_index(bytes.data(), bytes.size(), header, entries); e != Error::none)
    return e;
  if (header.records == INT16_MAX) return Error::invalid_data;

  File data(data_path, "r+b");
  if (!data) return Error::cannot_open;
  int64_t length = 0;
  if (Error e = file_length(data.get(), length); e != Error::none) return e;
  if (length > INT32_MAX - static_cast<int64_t>(sizeof tfb)) return Error::invalid_data;
  Error e = write_at(data.get(), data_path, length, &tfb, sizeof tfb);
  if (!data.close() && e == Error::none) e = Error::write_failed;

  BB_MAP_RECORD entry;
  std::memset(&entry, 0, sizeof entry);
  set_field(entry.name, field_string(tfb.fname));
  entry.offset = static_cast<int32_t>(length);
  // -1: the index was not touched.
  const int64_t entry_at = e == Error::none ? map_entry_position(header.records) : -1;
  if (e == Error::none) e = write_at(map.get(), map_path, entry_at, &entry, sizeof entry);
  const bool header_touched = e == Error::none;
  if (header_touched) {
    ++header.records;
    e = write_at(map.get(), map_path, 0, &header, sizeof header);
  }
  if (!map.close() && e == Error::none) e = Error::write_failed;
  if (e != Error::none) {
    // mended: a failed append leaves both files as they were.
    undo_append(data_path, length, map_path, bytes, entry_at, header_touched);
    return e;
  }
  new_offset = entry.offset;
  return Error::none;
}

}  // namespace formats
