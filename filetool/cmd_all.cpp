// zyrtool export --all (of the directory, or of one league) and the import
// of such a document: every team in one JSON document or in one CSV file a
// table, and back as one journaled change that writes every team it
// changes or none.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "filetool/commands.h"
#include "filetool/output.h"
#include "filetool/record_fields.h"
#include "filetool/store.h"
#include "filetool/team_csv.h"
#include "filetool/team_input.h"
#include "filetool/team_json.h"
#include "formats/field.h"
#include "formats/league_file.h"
#include "formats/team_database.h"
#include "io/journal.h"

namespace filetool {

namespace fs = std::filesystem;

namespace {

// One team's export indented one level further, as an element of "teams".
void append_indented(std::string& out, const std::string& team) {
  out += "    ";
  for (std::size_t i = 0; i < team.size(); ++i) {
    out += team[i];
    if (team[i] == '\n' && i + 1 < team.size()) out += "    ";
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
}

// A table's rows after its header row.
void append_rows(std::string& out, const std::string& table) {
  const std::size_t nl = table.find('\n');
  if (nl != std::string::npos) out.append(table, nl + 1, std::string::npos);
}

// The league a --league argument names: its letter (a, B) or its file's
// name (LEAGUE_C.BLR); -1 when it names none.
int league_named(const std::string& name) {
  if (name.size() == 1) {
    const char l = static_cast<char>(name[0] & ~0x20);
    if (l >= 'A' && l < 'A' + formats::kLeagues) return l - 'A';
  }
  for (int k = 0; k < formats::kLeagues; ++k)
    if (formats::equal_nocase(name, formats::league_file_name(k))) return k;
  return -1;
}

}  // namespace

int run_export_all(const Context& c, const std::string& format, const std::string& output,
                   const std::string& table, const std::string& league_name) {
  int league = -1;
  if (!league_name.empty() && (league = league_named(league_name)) < 0) {
    c.err << "zyrtool: '" << league_name << "' is not a league (A to "
          << static_cast<char>('A' + formats::kLeagues - 1) << ", or its file's name, "
          << formats::league_file_name(0) << ")\n";
    return 2;
  }
  if (!export_options_fit(c, format, output, table)) return 2;
  Teams teams;
  note_pending_journal(c);
  if (!open_teams(c, teams)) return 1;
  std::vector<const Place*> chosen;
  for (const Place& p : teams.places)
    if (league < 0 || (p.source == Source::league && p.league == league)) chosen.push_back(&p);
  const std::string letter = league < 0 ? "" : std::string(1, static_cast<char>('A' + league));
  if (league >= 0 && find_file(c.dir, formats::league_file_name(league)).empty()) {
    c.err << "zyrtool: there is no league " << letter << " in " << c.dir << " (no "
          << formats::league_file_name(league) << ")\n";
    return 1;
  }
  // Every record is read before a byte is written: a team that cannot be
  // read leaves no output.
  std::vector<BB_TFB> records(chosen.size());
  int failed = 0;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const Place* p = chosen[i];
    const io::Error e = read_place(*p, records[i]);
    if (e != io::Error::none) {
      c.err << "zyrtool: " << p->key << " (" << where(*p)
            << ") cannot be read: " << io::error_text(e) << "\n";
      ++failed;
    }
  }
  if (failed > 0) {
    c.err << "zyrtool: " << failed << (failed == 1 ? " team" : " teams")
          << " could not be read; nothing was exported\n";
    return 1;
  }
  const std::string counted =
      std::to_string(chosen.size()) + (chosen.size() == 1 ? " team" : " teams");
  if (format == "json") {
    // Made a team at a time as it is written: the document of a directory
    // at the format's limit is some 550 MB.
    std::string piece;
    std::size_t next = 0;
    const Pieces pieces = [&](std::string_view& out) {
      if (next > chosen.size()) return false;
      piece.clear();
      if (next == 0) {
        piece = std::string("{\n  \"format\": \"") + kDirectoryFormat + "\",\n";
        if (league >= 0) piece += "  \"league\": \"" + letter + "\",\n";
        piece += "  \"teams\": [";
      }
      if (next < chosen.size()) {
        piece += next == 0 ? "\n" : ",\n";
        append_indented(piece, export_json(records[next], chosen[next]->key));
      } else {
        piece += chosen.empty() ? "]\n}\n" : "\n  ]\n}\n";
      }
      ++next;
      out = piece;
      return true;
    };
    const std::string to = output.empty() ? "-" : output;
    if (!write_output(to, pieces, c.out, c.err)) return 1;
    if (to != "-" && !c.quiet) c.out << "wrote " << counted << " to " << output << "\n";
    return 0;
  }
  std::string batters, pitchers;
  batters.reserve(chosen.size() * 8 * 1024);
  pitchers.reserve(chosen.size() * 5 * 1024);
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const CsvTables t = export_csv(records[i], chosen[i]->key);
    if (i == 0) {
      batters = t.batters;
      pitchers = t.pitchers;
    } else {
      append_rows(batters, t.batters);
      append_rows(pitchers, t.pitchers);
    }
  }
  // CSV: as one team's pair, -o names a folder for the pair or the pair's
  // prefix; the prefix is "all", or the league's file name without ".BLR".
  if (chosen.empty()) {
    // No team: the tables are their header rows.
    BB_TFB blank{};
    const CsvTables t = export_csv(blank, "");
    batters = t.batters.substr(0, t.batters.find('\n') + 1);
    pitchers = t.pitchers.substr(0, t.pitchers.find('\n') + 1);
  }
  if (output == "-")
    return write_output("-", table == "batters" ? batters : pitchers, c.out, c.err) ? 0 : 1;
  const std::string name =
      league < 0 ? "all" : fs::path(formats::league_file_name(league)).stem().string();
  std::error_code ec;
  std::string prefix = output.empty() ? name : output;
  if (!output.empty() && fs::is_directory(output, ec)) prefix = (fs::path(output) / name).string();
  std::vector<std::string> written;
  for (const char* which : {"batters", "pitchers"}) {
    if (!table.empty() && table != which) continue;
    const std::string file = prefix + "-" + which + ".csv";
    if (!write_output(file, which[0] == 'b' ? batters : pitchers, c.out, c.err)) return 1;
    written.push_back(file);
  }
  if (!c.quiet) {
    c.out << "wrote " << counted << " to " << written[0];
    if (written.size() > 1) c.out << " and " << written[1];
    c.out << "\n";
  }
  return 0;
}

int run_import_all(const Context& c, const DirectoryInput& all, const std::string& path,
                   bool dry_run, bool last_try, bool& again) {
  again = false;
  std::size_t changed = 0, teams_changed = 0;
  std::vector<std::string> lines;
  for (const PlannedTeam& p : all.teams) {
    const std::vector<Change> changes = compare(p.current, p.next);
    for (const Change& ch : changes)
      lines.push_back(p.place->key + " " + std::string(ch.field->name) + ": " + ch.before + " -> " +
                      ch.after);
    changed += changes.size();
    teams_changed += !changes.empty();
  }
  const auto counted = [&] {
    return std::to_string(changed) + (changed == 1 ? " change" : " changes") + " to " +
           std::to_string(teams_changed) + (teams_changed == 1 ? " team" : " teams");
  };
  if (changed == 0) {
    if (!c.quiet) c.out << "no changes (" << all.teams.size() << " teams read)\n";
    return 0;
  }
  if (dry_run) {
    if (c.quiet) return 0;
    for (const std::string& l : lines) c.out << l << "\n";
    c.out << counted() << "; nothing written (--dry-run)\n";
    return 0;
  }
  io::Transaction tx(c.dir, {"zyrtool", "import " + path, ""});
  std::map<std::string, int> opened;
  io::Status s;
  bool recovered_told = false, rolled_back = false;
  for (const PlannedTeam& p : all.teams) {
    if (std::memcmp(&p.current, &p.next, sizeof p.current) == 0) continue;
    const std::string file = file_name(*p.place);
    auto it = opened.find(file);
    if (it == opened.end()) {
      int index = 0;
      s = tx.open(file, index);
      if (!recovered_told) {
        const std::string recovered = io::recovery_text(tx.recovered());
        if (!recovered.empty()) c.err << "zyrtool: " << recovered << "\n";
        rolled_back = tx.recovered().outcome == io::Recovery::Outcome::rolled_back;
        recovered_told = true;
      }
      if (!s.ok()) break;
      it = opened.emplace(file, index).first;
    }
    s = formats::write_team(tx, it->second, p.place->offset, p.current, p.next);
    if (s.error == io::Error::changed) {
      tx.abort();
      // The rollback of an interrupted change is what changed it: the
      // caller reads the input over the teams again.
      if (rolled_back && !last_try) {
        again = true;
        return 1;
      }
      c.err << "zyrtool: " << p.place->key
            << " was changed by another program since it was read; nothing was written; run "
               "the import again\n";
      return 1;
    }
    if (!s.ok()) break;
  }
  if (s.ok()) s = tx.commit();
  if (!s.ok()) {
    tx.abort();
    c.err << "zyrtool: nothing was written: " << reason_of(s) << "\n";
    return 1;
  }
  if (!c.quiet) {
    for (const std::string& l : lines) c.out << l << "\n";
    c.out << counted() << " written as one change";
    const int number = tx.history_number();
    if (number > 0)
      c.out << ", change " << number << " of the history ('zyrtool undo " << number
            << "' takes it back)\n";
    else
      c.out << "; no history entry could be kept, so it cannot be undone\n";
  }
  return 0;
}

}  // namespace filetool
