// zyrtool: the game's files from the command line.
#include <CLI/CLI.hpp>
#include <functional>
#include <iostream>
#include <vector>

#include "filetool/commands.h"
#include "filetool/output.h"
#include "filetool/site.h"

namespace {

// CLI11 hands a footer down to the commands added after app.footer, so this text also ends each
// command's own help. Main keeps the statuses promised here: 2 from the parse and usage paths, 1
// when standard output fails, otherwise what the command returned.
constexpr const char* kExample =
    R"(Example: take a team into a spreadsheet and back, then change your mind.
  zyrtool -C ~/game export ATL94 --format csv     # ATL94-batters.csv, ATL94-pitchers.csv
  (edit ATL94-batters.csv in a spreadsheet and save it as CSV)
  zyrtool -C ~/game import ATL94-batters.csv --dry-run   # the changes, nothing written
  zyrtool -C ~/game import ATL94-batters.csv      # written, and kept in the history
  zyrtool -C ~/game history ATL94
  zyrtool -C ~/game undo                          # the last change undone

"-" is standard input or output wherever a file is named.
Exit status: 0 done (diff: the sides agree), 1 problems found, refused, or (diff)
the sides differ, 2 usage.)";

// A change number as the history counts them.
struct ChangeNumber : CLI::Validator {
  ChangeNumber() {
    name_ = "N";
    // CLI11 takes an empty string from func_ as acceptance and any other text as the error to
    // report.
    func_ = [](const std::string& s) -> std::string {
      long long n = 0;
      std::size_t used = 0;
      try {
        // stoll stops at the first character that does not belong to the number and leaves its
        // position in used: "12x" gives n = 12 and used = 2 against a size of 3, so it is refused
        // below.
        n = std::stoll(s, &used);
      } catch (const std::exception&) {
        // No number at all, or one too big for long long. n is still 0 here, so even an empty
        // text, whose size equals this used, fails on n < 1.
        used = 0;
      }
      // The upper bound also keeps an accepted number within the int that undo stores it in.
      if (used != s.size() || n < 1 || n > 99999999)
        return "'" + s + "' is not a change number (1 to 99999999; see zyrtool history)";
      return "";
    };
  }
};

// The commands, each with the routine that runs it once parsed.
struct Command {
  // Owned by the app it was added to, so the pointer holds as long as main's app does.
  CLI::App* app;
  // Returns the exit status. It captures main's locals by reference, so it must run after the
  // parse and before main returns.
  std::function<int()> run;
};

}  // namespace

// Declares every option and command, parses once, then runs the command that was named. Commands
// share variables (key serves show, export, diff, history and unsaved), which works because at
// most one command is parsed in a run. A new command needs both its subcommand and an entry in
// commands; without the entry it would parse and then end at the last message.
int main(int argc, char** argv) {
  CLI::App app{"zyrtool: list, show, export, import and check the teams of a game directory",
               "zyrtool"};
  app.footer(kExample);
  app.set_version_flag("--version", std::string("zyrtool ") + ZYR_VERSION);
  // No command at all passes the parser, so that main can answer with its own message at the end.
  // More than one is refused, which the shared option variables rely on.
  app.require_subcommand(0, 1);
  // Lets -C and -q stand after the command as well, as in "zyrtool list -C ~/game". Subcommands
  // take this setting over when they are added, so it must come before the first add_subcommand.
  app.fallthrough();
  std::string dir = ".";
  // Given twice, the last directory wins instead of causing a parse error: -C a -C b uses b.
  app.add_option("-C,--dir", dir, "The game directory (default: the current one)")
      ->option_text("DIR")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  bool quiet = false;
  app.add_flag("-q,--quiet", quiet,
               "Print only what was asked for: no report of what was written, and for diff "
               "only the exit status");

  filetool::StandardOutput out;
  // Made before the parse because the run routines capture it. dir still holds its default here;
  // the parsed values are put in once parsing has succeeded.
  filetool::Context c{dir, out, std::cerr};
  std::vector<Command> commands;
  bool json = false;
  // An empty text stands for an argument not given; format alone starts with a value.
  std::string key, format = "json", output, path, as, other, table;

  auto* list = app.add_subcommand("list",
                                  "Every team: key, where it lives, file and offset, "
                                  "batters and pitchers, title");
  list->add_flag("--json", json, "As JSON");
  commands.push_back({list, [&] { return filetool::run_list(c, json); }});

  auto* check = app.add_subcommand("check",
                                   "Every file of the directory read as the programs "
                                   "read it; each problem on a line");
  check->add_flag("--json", json, "As JSON");
  commands.push_back({check, [&] { return filetool::run_check(c, json); }});

  auto* show = app.add_subcommand("show", "A team's batters and pitchers, lineups and rotation");
  show->add_option("KEY", key, "Team key (see list)")->required();
  commands.push_back({show, [&] { return filetool::run_show(c, key); }});

  auto* exp = app.add_subcommand("export", "A team, a league or every team, as JSON or CSV");
  // Not marked required, since --all or --league can take its place. That one of the three is
  // there is checked when the command runs.
  exp->add_option("KEY", key, "Team key (see list)");
  bool all = false;
  std::string league;
  // KEY together with --all is a parse error through excludes, and so ends with status 2.
  exp->add_flag("--all", all,
                "Every team of the directory in one document: JSON, or one CSV file a table "
                "with every team's rows (import takes it back as one change)")
      ->excludes("KEY");
  exp->add_option("--league", league,
                  "Every team of this league (A to D, or its file's name), as --all does")
      ->option_text("L")
      ->excludes("KEY");
  exp->add_option("--format", format, "json (default) or csv")
      ->check(CLI::IsMember({"json", "csv"}));
  exp->add_option("-o", output,
                  "JSON: the file, - for standard output (the default). CSV: a folder, or "
                  "the prefix of PREFIX-batters.csv and PREFIX-pitchers.csv (default: KEY, "
                  "all, or the league's file name, LEAGUE_A); - writes the one table --table "
                  "names")
      ->option_text("PATH");
  exp->add_option("--table", table, "CSV: only this table, batters or pitchers")
      ->check(CLI::IsMember({"batters", "pitchers"}));
  commands.push_back({exp, [&] {
                        // all itself is not passed on: with --all alone, league arrives empty.
                        if (all || !league.empty())
                          return filetool::run_export_all(c, format, output, table, league);
                        if (key.empty()) {
                          std::cerr << "zyrtool: export needs a KEY (see list), --all or "
                                       "--league L\n";
                          return 2;
                        }
                        return filetool::run_export(c, key, format, output, table);
                      }});

  bool dry_run = false;
  auto* imp = app.add_subcommand("import",
                                 "A JSON export, a CSV pair or one CSV table back into its teams");
  imp->add_option("PATH", path,
                  "A JSON export (of a team, a league or the directory), or either file of "
                  "a CSV pair (KEY-batters.csv, KEY-pitchers.csv); - reads standard input")
      ->required();
  imp->add_option("--as", as,
                  "The team to write (default: the key the export carries); the record then "
                  "takes that team's key")
      ->option_text("KEY");
  imp->add_flag("--dry-run", dry_run, "Print the changes, write nothing");
  commands.push_back({imp, [&] { return filetool::run_import(c, path, as, dry_run); }});

  auto* diff = app.add_subcommand(
      "diff",
      "The fields that differ between two teams, a team and an export file (- for standard "
      "input), or a team and itself before change N of the history (@N). Exit status 0 when "
      "they agree, 1 when they differ");
  diff->add_option("A", key, "Team key, export file or @N")->required();
  diff->add_option("B", other, "Team key, export file or @N")->required();
  commands.push_back({diff, [&] { return filetool::run_diff(c, key, other); }});

  auto* history = app.add_subcommand("history",
                                     "The kept changes: number, time, program, "
                                     "command, team");
  history->add_option("KEY", key, "Only the changes of this team");
  commands.push_back({history, [&] { return filetool::run_history(c, key); }});

  // 0 stands for no N given. ChangeNumber refuses a typed 0, so the two cannot be confused.
  int number = 0;
  auto* undo = app.add_subcommand("undo",
                                  "Undo change N as a revert does: only what it "
                                  "changed, refused when a later change wrote there "
                                  "(default N: the newest not undone)");
  undo->add_option("N", number, "The change's number (see history)")->check(ChangeNumber());
  bool force = false;
  undo->add_flag("--force", force,
                 "Write the old bytes back even over what later changes wrote there");
  undo->add_flag("--dry-run", dry_run, "Print what the undo would change, write nothing");
  commands.push_back({undo, [&] { return filetool::run_undo(c, number, force, dry_run); }});

  auto* unsaved = app.add_subcommand(
      "unsaved",
      "The unsaved changes the team editor kept when it was ended from outside; with KEY, "
      "that team's as a JSON export (which import takes back)");
  unsaved->add_option("KEY", key, "Only this team's, exported");
  unsaved->add_option("-o", output, "The file (default: standard output)")->option_text("PATH");
  commands.push_back({unsaved, [&] { return filetool::run_unsaved(c, key, output); }});

  std::string site_dir = "site";
  auto* site = app.add_subcommand("site",
                                  "The directory as a static website: teams, leaders, "
                                  "players, changes");
  site->add_option("-o", site_dir, "The site's folder (default: site)")->option_text("DIR");
  commands.push_back({site, [&] { return filetool::run_site(c, site_dir); }});

  std::string topic;
  // Left out of commands because it needs that list and app itself, not the context; it is
  // answered ahead of the loop that runs the others.
  auto* help = app.add_subcommand("help", "This help, or a command's: zyrtool help COMMAND");
  help->add_option("COMMAND", topic, "The command");

  // The help and version requests are exceptions derived from ParseError, so their handlers must
  // come first, or --help would be reported as an error with status 2. For them app.exit prints
  // the text asked for and returns 0.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // What the parser could not place. With no command recognised, a first leftover without a
    // leading dash is taken as a mistyped command: "zyrtool lst" gives unknown command 'lst',
    // while "zyrtool --lst" gets the parser's own message.
    const std::vector<std::string> extra = app.remaining();
    if (app.get_subcommands().empty() && !extra.empty() && extra[0].rfind('-', 0) != 0)
      std::cerr << "zyrtool: unknown command '" << extra[0] << "'";
    else
      std::cerr << "zyrtool: " << e.what();
    std::cerr << " (zyrtool help lists the commands)\n";
    // A fixed 2 for usage errors, where app.exit would return CLI11's own error codes.
    return 2;
  }
  c.dir = dir;
  c.quiet = quiet;

  // An App converts to true when it was named on the command line.
  if (*help) {
    if (topic.empty()) {
      // app.help() would pass to the subcommand that was parsed, here help itself, so the
      // formatter is asked for the top level directly.
      out << app.get_formatter()->make_help(&app, "zyrtool", CLI::AppFormatMode::Normal);
    } else {
      CLI::App* sub = nullptr;
      for (const Command& command : commands)
        if (command.app->get_name() == topic) sub = command.app;
      if (!sub) {
        std::cerr << "zyrtool: unknown command '" << topic
                  << "' (zyrtool help lists the commands)\n";
        return 2;
      }
      out << sub->help();
    }
    return filetool::standard_output_ok(out, std::cerr) ? 0 : 1;
  }
  for (const Command& command : commands) {
    if (!*command.app) continue;
    const int status = command.run();
    // Output is buffered, so a failed write may show only at this flush. It then overrides the
    // command's status: a full disk turns a 0 into 1.
    return filetool::standard_output_ok(out, std::cerr) ? status : 1;
  }
  std::cerr << "zyrtool: a command is required (zyrtool help lists the commands)\n";
  return 2;
}
