// A directory document read a team at a time, under fuzzing: whatever the
// input, no crash; the parse refuses with a problem or hands on its members
// and teams, each a whole value, and every team goes through the team
// reader as the import reads it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "filetool/team_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t next = 0;
  const auto on_member = [](const std::string&, const nlohmann::json&) { return true; };
  const auto on_team = [&](std::size_t index, nlohmann::json team) {
    if (index != next++) std::abort();  // the teams in their order, each once
    filetool::JsonDocument doc;
    std::string problem;
    if (!filetool::team_document(std::move(team), "t.json", doc, problem)) {
      if (problem.empty()) std::abort();
      return true;
    }
    BB_TFB current{}, out{};
    std::vector<std::string> problems;
    if (filetool::import_json(doc, "t.json", current, out, problems) != problems.empty())
      std::abort();
    return true;
  };
  std::string problem;
  if (!filetool::parse_directory_json(text, "all.json", on_member, on_team, problem) &&
      problem.empty())
    std::abort();  // refused without a word: no callback refuses here
  return 0;
}
