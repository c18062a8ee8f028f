// Scenario runs with one write made to fail (the preloaded fail_writes
// library), and a before-and-after view of every file in the game folder.
#pragma once
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/scenario.h"

namespace wf {

// Which call fails: the `at`-th call of kind `op` (fwrite, fflush, fclose,
// rename) on a file whose base name matches `match` (a shell pattern,
// letter case ignored), or the fopen of such a file for writing. `keep`
// bytes of a failing fwrite still land; `sticky` makes every later such call
// fail as well; `crash` ends the program at a failing fwrite (status 99).
struct Fault {
  std::string match;
  std::string op = "fwrite";
  int at = 1;
  int keep = 0;
  bool sticky = false;
  bool crash = false;
};

// The environment entries that make the programs meet `fault`, with the
// failures made logged to `log`.
std::vector<std::string> fault_env(const Fault& fault, const std::string& log);

struct Outcome {
  scenario::Result run;
  std::string injected;  // the shim's log: one line per failure made
};

// Runs bin in dir under the script with the fault in place.
Outcome run(const std::string& bin, const std::string& dir, const std::string& script,
            const Fault& fault);

// Every regular file of dir by name with its bytes; the stand-ins' argument
// records (*.args) are left out.
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const std::string& dir);
// Names whose bytes differ, that appeared or that vanished, sorted.
std::vector<std::string> changed(const Snapshot& before, const Snapshot& after);

// One row of a table of injected failures: its name and its fault.
struct Case {
  const char* name;
  Fault fault;
};
// Shown by GoogleTest in place of the row's bytes.
inline void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}
// The row, the failures made and the run's trace, for a failing check.
inline std::string Describe(const Case& c, const Outcome& out) {
  return std::string(c.name) + "\ninjected: " + out.injected + "\n" + out.run.trace;
}

// The "lines" of the first box-open whose title is title ("" if none).
std::string box_lines(const scenario::Result& r, const std::string& title);

}  // namespace wf
