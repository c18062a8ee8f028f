// Extract files (.RLD) from arbitrary bytes, and the file name built from the
// key they carry: the name must never leave the working directory.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/extract_file.h"
#include "formats/field.h"

namespace {
// A name that is accepted is a plain file name of the working directory.
void check_name(const std::string& key) {
  std::string name;
  if (formats::extract_file_name(key, name) != io::Error::none) return;
  std::string stem = name.substr(0, name.size() - 4);
  if (name.find_first_of("/\\") != std::string::npos || stem.empty() || stem[0] == '.' ||
      stem.find("..") != std::string::npos || name.substr(stem.size()) != ".RLD")
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  STANDINGS sd;
  BB_TFB tfb;
  if (formats::parse_extract(data, size, sd, tfb) != io::Error::none) {
    // The bytes themselves as a key.
    check_name(std::string(reinterpret_cast<const char*>(data), size < 16 ? size : 16));
    return 0;
  }
  check_name(formats::field_string(sd.name));
  check_name(formats::field_string(tfb.fname));
  return 0;
}
