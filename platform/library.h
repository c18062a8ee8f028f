// The image library (codecs/library.h) opened by DOS name.
#pragma once
#include <string>

#include "codecs/library.h"

namespace library {

// open_path() on the file the DOS name resolves to in the working directory.
int open(const std::string& dosname, Library& lib);

}  // namespace library
