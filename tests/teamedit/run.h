// Running the team editor in a fixture game directory.
#pragma once
#include <string>
#include <vector>

#include "tests/support/scenario.h"
#include "tests/teamedit/fixture.h"

namespace te {

// A fresh game directory whose databases and leagues are replaced by:
//   major  ATL94 ATL95 BAL93, CAL60..CAL84 (25 seasons)
//   farm   ATL94_F CHA93_F CAL70_F
//   league A: BAL93 ATL94 ATL96   C: ATL97   B: BON90   D: CAL85
// with stand-ins for ZYRGM.EXE and ZYRTE.EXE that record their arguments.
std::string FixtureDir(const std::string& name);

// env: extra "NAME=value" entries.
scenario::Result Run(const std::string& dir, const std::vector<std::string>& script,
                     const std::vector<std::string>& args = {},
                     const std::vector<std::string>& env = {});

// Script lines that answer "Load", pick list row `franchise` and year button `year`.
std::vector<std::string> LoadTeam(int franchise, int year);

// The trace line of the first box-open whose title is `title`, or "".
std::string BoxLine(const scenario::Result& r, const std::string& title);

}  // namespace te
