/*
 * Builds a table of the injured players in tfb, batters first and then pitchers, and shows it in
 * one alert box. A player is listed when ListedName accepts the name and the injury status is not
 * 0.
 */
#include "teamedit/injury.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "formats/field.h"
#include "formats/tables.h"
#include "teamedit/report.h"
#include "teamedit/state.h"
#include "ui/boxes.h"
#include "ui/host.h"
#include "ui/message.h"

namespace {

// sstat indices of injury status, games still out and games missed.
constexpr int kBatterInjury = 27;
// The other two values are read at +1 and +2 from the status: 28 and 29 for a batter, 34 and 35
// for a pitcher.
constexpr int kPitcherInjury = 33;

Lines InjuryLines() {
  Lines lines = {"Name               POS   Out For   Games Missed"};
  char line[80];
  // The 25th batter slot is never on the roster.
  for (int b = 0; b < 24; ++b) {
    const BATTERDATA& d = tfb.bd[b];
    if (!ListedName(d.name) || d.sstat[kBatterInjury] == 0) continue;
    std::snprintf(line, sizeof line, "%-18s %2s      %2d           %2d",
                  formats::field_string(d.name).c_str(), formats::posname_of(d.position),
                  d.sstat[kBatterInjury + 1], d.sstat[kBatterInjury + 2]);
    lines.push_back(line);
  }
  for (int p = 0; p < 15; ++p) {
    const PITCHERDATA& d = tfb.pd[p];
    if (!ListedName(d.name) || d.sstat[kPitcherInjury] == 0) continue;
    std::snprintf(line, sizeof line, "%-18s  P      %2d           %2d",
                  formats::field_string(d.name).c_str(), d.sstat[kPitcherInjury + 1],
                  d.sstat[kPitcherInjury + 2]);
    lines.push_back(line);
  }
  // With nobody injured the heading line is all that is returned.
  return lines;
}

}  // namespace

void InjuryReport() {
  Lines lines;
  try {
    // Building the lines allocates memory; running out is turned into the editor's own fatal exit.
    lines = InjuryLines();
  } catch (const std::bad_alloc&) {
    errorexit("OOM mij");
  }
  PROPORTIONAL = 1;
  _LeftJustify = 1;
  ShowAlert(lines, "Injury Report", "OK");
}
