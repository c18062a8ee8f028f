/*
 * Relates stretches of the data files to the teams and fields lying there. teams_touched finds the
 * records a change overlaps and reads them as they are now; lay_old_bytes can then put the
 * change's old bytes over such a record. field_names turns a stretch into names. Files are matched
 * by name without regard to case, not by path.
 */
#include "filetool/history_view.h"

#include <algorithm>
#include <cstring>

#include "filetool/record_fields.h"
#include "formats/field.h"

namespace filetool {

namespace {

// Both stretches exclude their end: 20 old bytes at offset 100 touch a record starting at 119, but
// not one at 120.
bool overlaps(const Place& p, const io::JournalFile& f, const io::JournalRange& r) {
  const int64_t end = r.offset + static_cast<int64_t>(r.old_bytes.size());
  return formats::equal_nocase(f.name, file_name(p)) &&
         r.offset < p.offset + int64_t{sizeof(BB_TFB)} && end > p.offset;
}

}  // namespace

std::vector<TouchedTeam> teams_touched(const Teams& teams, const io::JournalRecord& change) {
  std::vector<TouchedTeam> out;
  for (const Place& p : teams.places) {
    bool touched = false;
    for (const io::JournalFile& f : change.files)
      for (const io::JournalRange& r : f.ranges) touched = touched || overlaps(p, f, r);
    TouchedTeam t{p, {}};
    // A touched team whose record cannot be read is left out.
    if (touched && read_place(p, t.record) == io::Error::none) out.push_back(t);
  }
  return out;
}

void lay_old_bytes(const Place& place, const io::JournalRecord& change, BB_TFB& tfb) {
  auto* bytes = reinterpret_cast<uint8_t*>(&tfb);
  const int64_t size = sizeof(BB_TFB);
  for (const io::JournalFile& f : change.files) {
    for (const io::JournalRange& r : f.ranges) {
      if (!overlaps(place, f, r)) continue;
      // Cuts the range to the part inside the record. With the record at 1000 and 30 old bytes at
      // 990, the copy runs from 1000 to 1020: 20 bytes, from old_bytes + 10 to the record's front.
      const int64_t from = std::max(r.offset, place.offset);
      const int64_t to =
          std::min(r.offset + static_cast<int64_t>(r.old_bytes.size()), place.offset + size);
      std::memcpy(bytes + (from - place.offset), r.old_bytes.data() + (from - r.offset),
                  static_cast<std::size_t>(to - from));
    }
  }
}

std::vector<std::string> field_names(const Teams& teams, const io::ByteRange& range) {
  std::vector<std::string> out;
  const int64_t size = sizeof(BB_TFB);
  // An empty range counts as one byte, so it still gets a name.
  const int64_t end = range.offset + std::max<int64_t>(range.length, 1);
  int64_t covered = range.offset;  // bytes before this are named
  auto name_bytes = [&](int64_t from, int64_t to) {
    if (to > from)
      out.push_back(range.file + " bytes " + std::to_string(from) + " to " +
                    std::to_string(to - 1));
  };
  for (const Place& p : teams.places) {
    if (!formats::equal_nocase(range.file, file_name(p))) continue;
    if (p.offset >= end || p.offset + size <= range.offset) continue;
    // Adds nothing when the record starts at or before covered.
    name_bytes(covered, p.offset);
    for (const Field& f : record_fields()) {
      const int64_t from = p.offset + static_cast<int64_t>(f.offset);
      if (from < end && from + static_cast<int64_t>(f.size) > range.offset)
        out.push_back(p.key + " " + std::string(f.name));
    }
    covered = std::max(covered, p.offset + size);
  }
  name_bytes(covered, end);
  if (out.empty()) name_bytes(range.offset, end);  // bytes between the fields
  return out;
}

}  // namespace filetool
