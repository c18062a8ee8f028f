/*
 * Makes failure values and words their reason, where a nonzero err outranks the error code.
 */
#include "io/status.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace io {

std::string Status::reason() const {
  std::string text = err != 0 ? std::strerror(err) : error_text(error);
  // toupper is undefined for negative values other than EOF, hence the unsigned cast.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

Status system_failure(Error error, const std::string& file) {
  return Status{error, file, errno};
}

Status failure(Error error, const std::string& file) {
  return Status{error, file, 0};
}

}  // namespace io
