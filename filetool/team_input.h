// What import and diff read: a JSON export, one CSV table or a CSV pair,
// from a file or from standard input ("-"). The content decides which it
// is, never the file's name; the name only finds a table's partner and,
// for a CSV without a KEY column, the team.
#pragma once
#include <string>
#include <vector>

#include "filetool/commands.h"

namespace filetool {

// A team as an input file describes it: the team it is written to (place,
// its record now in current) and the record the input makes of it (next).
struct TeamInput {
  Place place;
  BB_TFB current{}, next{};
  std::string label;  // the input's name for messages ("ATL94.json", "standard input")
};

// A document of many teams, each read over its record now: a directory or
// league export (JSON of format "zyrtool directory 1"), or CSV tables whose
// KEY column names more than one team.
struct PlannedTeam {
  const Place* place = nullptr;  // into the Teams it was read against
  BB_TFB current{}, next{};
};
struct DirectoryInput {
  std::string label;
  std::vector<PlannedTeam> teams;  // in the document's order
};

enum class InputKind { refused, team, directory };

// Reads path, of one team (into in, as read_team_input does) or of many
// (into all). Every team of many is checked as one team's input is; the
// problems of all of them go to problems (refused). as is refused with a
// document of many teams.
InputKind read_input(const Context& c, const Teams& teams, const std::string& path,
                     const std::string& as, TeamInput& in, DirectoryInput& all,
                     std::vector<std::string>& problems);

// Reads path over the team it names, or over the team as names when it is
// not "" (the record then takes that team's key). Problems of the input go
// to problems (false); a team that is not there, or cannot be read, is told
// on c.err (false, problems empty). Notes (a CSV table without its partner)
// go to c.err.
bool read_team_input(const Context& c, const Teams& teams, const std::string& path,
                     const std::string& as, TeamInput& in, std::vector<std::string>& problems);

}  // namespace filetool
