/*
 * Opens an image library by resolving its DOS name to a path first.
 */
#include "platform/library.h"

#include "platform/dos.h"

namespace library {

int open(const std::string& dosname, Library& lib) {
  return open_path(dos::resolve(dosname), lib);
}

}  // namespace library
