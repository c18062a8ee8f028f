// Any bytes through the archive listing; every entry listed must lie inside
// the data, and reading it is checked by the address sanitizer.
#include <cstdlib>

#include "platform/library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<library::Entry> entries;
  if (library::parse(data, size, entries) != 0) return 0;
  unsigned sum = 0;
  for (const auto& e : entries) {
    if (e.offset > size || e.size > size - e.offset || e.name.empty()) std::abort();
    for (uint64_t i = 0; i < e.size; ++i) sum += data[e.offset + i];
  }
  return static_cast<int>(sum & 0);
}
