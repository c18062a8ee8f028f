// zyrtool list: every team of the directory, one line each.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "filetool/code_page.h"
#include "filetool/commands.h"
#include "formats/field.h"

namespace filetool {

// Reads the record of each team found and prints its place, player counts and title, as a text
// line or a JSON object. A team that cannot be read keeps its place in the list, with the error
// where the title would be, and turns the status to 1. Problems met while opening the directory do
// the same.
int run_list(const Context& c, bool json) {
  Teams teams;
  note_pending_journal(c);
  if (!open_teams(c, teams)) return 1;
  int status = teams.problems.empty() ? 0 : 1;
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  for (const Place& p : teams.places) {
    BB_TFB tfb;
    const io::Error e = read_place(p, tfb);
    if (e != io::Error::none) status = 1;
    const bool ok = e == io::Error::none;
    const std::string title = ok ? to_utf8(formats::field_string(tfb.city))
                                 : std::string("(cannot be read: ") + io::error_text(e) + ")";
    if (json) {
      nlohmann::ordered_json t;
      t["key"] = to_utf8(p.key);
      t["where"] = where(p);
      t["file"] = file_name(p);
      t["offset"] = p.offset;
      // A default-made JSON value is null, which keeps an unknown count apart from a count of 0.
      t["batters"] = ok ? nlohmann::ordered_json(count_batters(tfb)) : nlohmann::ordered_json();
      t["pitchers"] = ok ? nlohmann::ordered_json(count_pitchers(tfb)) : nlohmann::ordered_json();
      t["title"] = title;
      if (!ok) t["error"] = io::error_text(e);
      all.push_back(t);
      continue;
    }
    char line[160];
    // The widths are minimums, so a longer key pushes its line to the right. The title is left out
    // of the buffer because its length has no bound here.
    std::snprintf(line, sizeof line, "%-8s %-16s %-13s %8lld  %2s B %2s P  ", p.key.c_str(),
                  where(p).c_str(), file_name(p).c_str(), static_cast<long long>(p.offset),
                  ok ? std::to_string(count_batters(tfb)).c_str() : "?",
                  ok ? std::to_string(count_pitchers(tfb)).c_str() : "?");
    c.out << line << title << "\n";
  }
  if (json) {
    c.out << all.dump(2) << "\n";
  } else {
    for (const std::string& problem : teams.problems) c.err << "zyrtool: " << problem << "\n";
  }
  return status;
}

}  // namespace filetool
