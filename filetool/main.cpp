// zyrtool: the game's files from the command line.
#include <CLI/CLI.hpp>
#include <iostream>

#include "filetool/commands.h"
#include "filetool/site.h"

namespace {

constexpr const char* kExample =
    R"(Example: take a team into a spreadsheet and back, then change your mind.
  zyrtool -C ~/game export ATL94 --format csv     # ATL94-batters.csv, ATL94-pitchers.csv
  (edit ATL94-batters.csv in a spreadsheet and save it as CSV)
  zyrtool -C ~/game import ATL94-batters.csv --dry-run   # the changes, nothing written
  zyrtool -C ~/game import ATL94-batters.csv      # written, and kept in the history
  zyrtool -C ~/game history ATL94
  zyrtool -C ~/game undo                          # the last change undone

Exit status: 0 done, 1 problems found or refused, 2 usage.)";

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"zyrtool: list, show, export, import and check the teams of a game directory",
               "zyrtool"};
  app.footer(kExample);
  app.set_version_flag("--version", std::string("zyrtool ") + ZYR_VERSION);
  app.require_subcommand(1);
  std::string dir = ".";
  app.add_option("-C", dir, "The game directory (default: the current one)")->option_text("DIR");

  bool json = false;
  auto* list = app.add_subcommand("list",
                                  "Every team: key, where it lives, file and offset, "
                                  "batters and pitchers, title");
  list->add_flag("--json", json, "As JSON");

  std::string key, format = "json", output, path, as, other;

  auto* check = app.add_subcommand("check",
                                   "Every file of the directory read as the programs "
                                   "read it; each problem on a line");
  check->add_flag("--json", json, "As JSON");

  auto* show = app.add_subcommand("show", "A team's batters and pitchers, lineups and rotation");
  show->add_option("KEY", key, "Team key (see list)")->required();

  auto* exp = app.add_subcommand("export", "A team as JSON or as two CSV tables");
  exp->add_option("KEY", key, "Team key (see list)");
  bool all = false;
  exp->add_flag("--all", all,
                "Every team of the directory in one JSON document (import takes it back as "
                "one change)")
      ->excludes("KEY");
  exp->add_option("--format", format, "json (default) or csv")
      ->check(CLI::IsMember({"json", "csv"}));
  exp->add_option("-o", output,
                  "JSON: the file (default: standard output). CSV: a folder, or the prefix of "
                  "PREFIX-batters.csv and PREFIX-pitchers.csv (default: KEY)")
      ->option_text("PATH");

  bool dry_run = false;
  auto* imp = app.add_subcommand("import", "A JSON export or a CSV pair back into the team");
  imp->add_option("PATH", path, "KEY.json, or KEY-batters.csv / KEY-pitchers.csv (the pair)")
      ->required();
  imp->add_option("--as", as, "The team to write (default: the key the files name)")
      ->option_text("KEY");
  imp->add_flag("--dry-run", dry_run, "Print the changes, write nothing");

  auto* diff = app.add_subcommand(
      "diff",
      "The fields that differ between two teams, a team and an export file, or a team "
      "and itself before change N of the history (@N)");
  diff->add_option("A", key, "Team key, export file or @N")->required();
  diff->add_option("B", other, "Team key, export file or @N")->required();

  auto* history = app.add_subcommand("history",
                                     "The kept changes: number, time, program, "
                                     "command, team");
  history->add_option("KEY", key, "Only the changes of this team");

  int number = 0;
  auto* undo = app.add_subcommand("undo",
                                  "Undo change N as a revert does: only what it "
                                  "changed, refused when a later change wrote there "
                                  "(default N: the newest not undone)");
  undo->add_option("N", number, "The change's number (see history)")->check(CLI::PositiveNumber);
  bool force = false;
  undo->add_flag("--force", force,
                 "Write the old bytes back even over what later changes wrote there");
  undo->add_flag("--dry-run", dry_run, "Print what the undo would change, write nothing");

  auto* unsaved = app.add_subcommand(
      "unsaved",
      "The unsaved changes the team editor kept when it was ended from outside; with KEY, "
      "that team's as a JSON export (which import takes back)");
  unsaved->add_option("KEY", key, "Only this team's, exported");
  unsaved->add_option("-o", output, "The file (default: standard output)")->option_text("PATH");

  std::string site_dir = "site";
  auto* site = app.add_subcommand("site",
                                  "The directory as a static website: teams, leaders, "
                                  "players, changes");
  site->add_option("-o", site_dir, "The site's folder (default: site)")->option_text("DIR");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here too, with status 0; a usage error is 2.
    return app.exit(e) == 0 ? 0 : 2;
  }

  const filetool::Context c{dir, std::cout, std::cerr};
  if (*list) return filetool::run_list(c, json);
  if (*exp && all) {
    if (format != "json") {
      std::cerr << "zyrtool: export --all writes JSON only\n";
      return 2;
    }
    return filetool::run_export_all(c, output);
  }
  if (*exp && key.empty()) {
    std::cerr << "zyrtool: export needs a KEY (see list) or --all\n";
    return 2;
  }
  if (*exp) return filetool::run_export(c, key, format, output);
  if (*imp) return filetool::run_import(c, path, as, dry_run);
  if (*show) return filetool::run_show(c, key);
  if (*check) return filetool::run_check(c, json);
  if (*diff) return filetool::run_diff(c, key, other);
  if (*history) return filetool::run_history(c, key);
  if (*undo) return filetool::run_undo(c, number, force, dry_run);
  if (*unsaved) return filetool::run_unsaved(c, key, output);
  if (*site) return filetool::run_site(c, site_dir);
  return 2;
}
