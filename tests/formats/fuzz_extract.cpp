// Extract files (.RLD) from arbitrary bytes, and the file name built from the
// key they carry: the name must never leave the working directory.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/extract_file.h"
#include "formats/field.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  STANDINGS sd;
  BB_TFB tfb;
  if (formats::parse_extract(data, size, sd, tfb) != formats::Error::none) {
    // The bytes themselves as a key.
    std::string key(reinterpret_cast<const char*>(data), size < 16 ? size : 16);
    std::string name;
    if (formats::extract_file_name(key, name) == formats::Error::none &&
        (name.find('/') != std::string::npos || name.find("..") != std::string::npos))
      std::abort();
    return 0;
  }
  for (const std::string& key : {formats::field_string(sd.name), formats::field_string(tfb.fname)}) {
    std::string name;
    if (formats::extract_file_name(key, name) == formats::Error::none &&
        (name.find('/') != std::string::npos || name.find("..") != std::string::npos))
      std::abort();
  }
  return 0;
}
