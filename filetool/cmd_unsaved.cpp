// zyrtool unsaved: the edits the team editor kept when it was ended from
// outside with changes not saved (ZYRHIST/KEY.UNS): listed, or one of them
// exported as JSON, which import takes back.
#include <ctime>
#include <fstream>

#include "filetool/commands.h"
#include "filetool/output.h"
#include "filetool/record_fields.h"
#include "filetool/team_json.h"
#include "formats/field.h"
#include "formats/kept_edits.h"

namespace filetool {

namespace {

// Works on the list from formats::list_kept in one of two ways. Without a key it prints a line for
// each kept file, with those that have a problem on the error stream and the status 1. With a key
// it exports the edited team of the first usable match as JSON and stops there.
std::string time_text(int64_t when) {
  const std::time_t t = static_cast<std::time_t>(when);
  std::tm tm{};
  char s[32] = "";
  // When the time cannot be converted, the text stays empty as it was set above.
  if (localtime_r(&t, &tm)) std::strftime(s, sizeof s, "%Y-%m-%d %H:%M:%S", &tm);
  return s;
}

}  // namespace

int run_unsaved(const Context& c, const std::string& key, const std::string& output) {
  const std::vector<formats::KeptFile> kept = formats::list_kept(c.dir);
  if (key.empty()) {
    int status = 0;
    for (const formats::KeptFile& k : kept) {
      if (!k.problem.empty()) {
        c.err << "zyrtool: " << k.name << ": " << k.problem << "\n";
        status = 1;
        continue;
      }
      c.out << k.edits.key << "  kept " << time_text(k.edits.when) << "  " << k.name << "  (";
      // A negative offset marks a team that has no place in a file yet, so the comparison with a
      // loaded record is skipped.
      if (k.edits.offset < 0) {
        c.out << "a new team, not yet saved)\n";
        continue;
      }
      const std::size_t changes = compare(k.edits.loaded, k.edits.edited).size();
      c.out << changes << (changes == 1 ? " field" : " fields") << " changed since the load from "
            << k.edits.file << " at " << k.edits.offset << ")\n";
    }
    if (kept.empty()) c.out << "no unsaved changes are kept\n";
    return status;
  }
  for (const formats::KeptFile& k : kept) {
    // Letter case does not matter: atl94 finds ATL94. Files with a problem are passed over.
    if (!k.problem.empty() || !formats::equal_nocase(k.edits.key, key)) continue;
    // The whole edited record is exported, not just the fields that differ from the loaded one.
    const std::string text = export_json(k.edits.edited, k.edits.key);
    const std::string to = output.empty() ? "-" : output;
    if (!write_output(to, text, c.out, c.err)) return 1;
    if (to == "-" || c.quiet) return 0;
    c.out << "wrote " << output << "\n";
    return 0;
  }
  c.err << "zyrtool: no unsaved changes to '" << key << "' are kept in " << c.dir
        << " ('zyrtool unsaved' lists them)\n";
  return 1;
}

}  // namespace filetool
