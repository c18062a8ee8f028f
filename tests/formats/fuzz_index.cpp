// Index files (.MAP) from arbitrary bytes: parsing and the listing's key
// comparison must stay within the input and the entry fields.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "formats/field.h"
#include "formats/team_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BB_MAP_HEADER header;
  std::vector<BB_MAP_RECORD> entries;
  formats::parse_index(data, size, header, entries);
  // Only entries wholly inside the input are returned.
  if (!entries.empty() && 32 + 12 * entries.size() > size) std::abort();
  for (const BB_MAP_RECORD& entry : entries)
    if (formats::field_string(entry.name).size() > sizeof entry.name) std::abort();
  return 0;
}
