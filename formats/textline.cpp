#include "formats/textline.h"

#include <cstdlib>

namespace textline {

std::string Tidy(std::string_view raw) {
  // mended: only CR and LF are removed, so a last line without a line end
  // keeps its last character and DOS line ends read like Unix ones.
  while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r')) raw.remove_suffix(1);
  size_t first = raw.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  raw.remove_prefix(first);
  size_t last = raw.find_last_not_of(' ');
  return std::string(raw.substr(0, last + 1));
}

bool Next(FILE* f, std::string& out) {
  char line[256] = {};
  if (!f || !std::fgets(line, 255, f)) {
    out.clear();
    return false;
  }
  out = Tidy(line);
  return true;
}

int LeadingNumber(std::string_view s) {
  return std::atoi(std::string(s).c_str());
}

}  // namespace textline
