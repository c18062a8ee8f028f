// The JSON and CSV imports under fuzzing: whatever the input, no crash, and
// a record that an import accepts exports and imports back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "filetool/team_csv.h"
#include "filetool/team_json.h"

namespace {

void expect_stable(const BB_TFB& got) {
  BB_TFB again{};
  std::string key;
  std::vector<std::string> problems;
  if (!filetool::import_json(filetool::export_json(got, "ATL94"), "t.json", got, again, key,
                             problems) ||
      std::memcmp(&again, &got, sizeof got) != 0)
    std::abort();
}

}  // namespace

// The first byte chooses the format; a CSV input is the batters' table, a
// NUL, then the pitchers' table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  BB_TFB current{}, out{};
  std::vector<std::string> problems;
  bool ok;
  if (data[0] & 1) {
    const std::size_t nul = text.find('\0');
    const std::string batters = text.substr(0, nul);
    const std::string pitchers = nul == std::string::npos ? "" : text.substr(nul + 1);
    ok = filetool::import_csv(batters, pitchers, current, out, problems);
  } else {
    std::string key;
    ok = filetool::import_json(text, "t.json", current, out, key, problems);
  }
  if (ok != problems.empty()) std::abort();
  if (ok) expect_stable(out);
  return 0;
}
