// A directory document read a team at a time, under fuzzing: whatever the
// input, no crash; the parse refuses with a problem or hands on its members
// and teams, each a whole value, and every team goes through the team
// reader as the import reads it. Read in pieces (of a size the first byte
// chooses) it gives what it gives read whole, its problem's line and column
// included.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "filetool/team_json.h"

namespace {

struct Outcome {
  bool ok = false;
  std::string problem;
  std::vector<std::string> seen;  // each member and team as it was handed on
};

Outcome read(const std::string& text, std::size_t piece) {
  Outcome o;
  std::size_t next = 0;
  const auto on_member = [&](const std::string& name, const nlohmann::json& v) {
    o.seen.push_back(name + "=" + v.dump());
    return true;
  };
  const auto on_team = [&](std::size_t index, nlohmann::json team) {
    if (index != next++) std::abort();  // the teams in their order, each once
    o.seen.push_back("teams[" + std::to_string(index) + "]=" + team.dump());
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
  if (piece == 0) {
    o.ok = filetool::parse_directory_json(text, "all.json", on_member, on_team, o.problem);
  } else {
    std::size_t at = 0;
    const std::function<bool(std::string&)> more = [&](std::string& p) {
      if (at >= text.size()) return false;
      p = text.substr(at, piece);
      at += p.size();
      return true;
    };
    o.ok = filetool::parse_directory_json(more, "all.json", on_member, on_team, o.problem);
  }
  // Refused without a word: no callback refuses here.
  if (!o.ok && o.problem.empty()) std::abort();
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Outcome whole = read(text, 0), pieces = read(text, data[0] % 61 + 1);
  if (whole.ok != pieces.ok || whole.problem != pieces.problem || whole.seen != pieces.seen)
    std::abort();
  return 0;
}
