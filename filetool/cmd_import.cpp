// zyrtool import: a JSON export, a CSV pair or one table, checked whole
// before anything is written, then written where the team lives as one
// transaction.
#include "filetool/commands.h"
#include "filetool/record_fields.h"
#include "filetool/store.h"
#include "filetool/team_input.h"

namespace filetool {

namespace {

void list_changes(const Context& c, const std::string& key, const std::vector<Change>& changes) {
  for (const Change& ch : changes)
    c.out << key << " " << ch.field->name << ": " << ch.before << " -> " << ch.after << "\n";
}

std::string count_of(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " change" : " changes");
}

}  // namespace

namespace {

enum class Outcome { written, refused, again };

// One reading of the input and one write. A journal an interrupted change
// left is rolled back as the write starts; when that rollback is what
// changed the team since it was read, the caller reads it again.
Outcome import_once(const Context& c, const std::string& path, const std::string& as, bool dry_run,
                    bool last_try, int& status) {
  status = 1;
  Teams teams;
  if (!open_teams(c, teams)) return Outcome::refused;
  std::vector<std::string> problems;
  TeamInput in;
  DirectoryInput all;
  const InputKind kind = read_input(c, teams, path, as, in, all, problems);
  if (kind == InputKind::refused) {
    for (const std::string& p : problems) c.err << p << "\n";
    if (!problems.empty())
      c.err << "zyrtool: " << problems.size() << (problems.size() == 1 ? " problem" : " problems")
            << "; nothing was written\n";
    return Outcome::refused;
  }
  if (kind == InputKind::directory) {
    bool again = false;
    status = run_import_all(c, all, path, dry_run, last_try, again);
    return again ? Outcome::again : status == 0 ? Outcome::written : Outcome::refused;
  }
  status = 0;
  const std::vector<Change> changes = compare(in.current, in.next);
  if (changes.empty()) {
    if (!c.quiet) c.out << in.place.key << ": no changes\n";
    return Outcome::written;
  }
  if (dry_run) {
    if (!c.quiet) {
      list_changes(c, in.place.key, changes);
      c.out << count_of(changes.size()) << "; nothing written (--dry-run)\n";
    }
    return Outcome::written;
  }
  std::string problem, recovered;
  int number = 0;
  const bool stored = store_team(c.dir, in.place, in.current, in.next, "import " + path, number,
                                 problem, recovered);
  if (!recovered.empty()) c.err << "zyrtool: " << recovered << "\n";
  if (!stored && !recovered.empty() && !last_try) return Outcome::again;
  if (!stored) {
    status = 1;
    c.err << "zyrtool: " << in.place.key << " was not written: " << problem << " ("
          << count_of(changes.size()) << " not made)\n";
    return Outcome::refused;
  }
  // mended: the changes are listed once they are written, never before.
  if (c.quiet) return Outcome::written;
  list_changes(c, in.place.key, changes);
  c.out << count_of(changes.size()) << " written to " << file_name(in.place) << " ("
        << where(in.place) << ")";
  if (number > 0)
    c.out << "; change " << number << " of the history ('zyrtool undo " << number
          << "' takes it back)";
  else
    c.out << "; no history entry could be kept, so it cannot be undone";
  c.out << "\n";
  return Outcome::written;
}

}  // namespace

int run_import(const Context& c, const std::string& path, const std::string& as, bool dry_run) {
  // Standard input can be read only once: it gets no second try.
  const bool once = path == "-";
  int status = 1;
  if (import_once(c, path, as, dry_run, once, status) == Outcome::again)
    import_once(c, path, as, dry_run, true, status);
  return status;
}

}  // namespace filetool
