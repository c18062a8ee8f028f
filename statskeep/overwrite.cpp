// Overwrite: a league slot's standings record and team block replaced by the
// two records of an .RLD file of the same club.
#include <string>
#include <vector>

#include "formats/extract_file.h"
#include "formats/field.h"
#include "formats/league_file.h"
#include "formats/team_database.h"
#include "io/file_io.h"
#include "io/journal.h"
#include "platform/dos.h"
#include "statskeep/rldata.h"
#include "ui/boxes.h"

namespace {

constexpr int kMaxRldFiles = kRldNames - 1;

// The .RLD files of the working directory into rldnames; their number.
int collect_rld_files() {
  int n = 0;
  for (const std::string& name : dos::find("*.RLD")) {
    if (n == kMaxRldFiles) break;
    // A name longer than a slot (no DOS name is) could not be opened again.
    if (name.size() >= kNameSize) continue;
    formats::set_field(rldnames[n++], name);
  }
  formats::set_field(rldnames[n], "");
  return n;
}

void refuse_other_club() {
  ring_bell();
  ShowAlert({"Team Name of SLOT selected and RLD file must be the same team.",
             "However the year of the Team may be different."},
            "** ERROR - Invalid Selection **", "OK");
}

// Every byte the overwrite will write lies inside the file, so that a write
// never lengthens (and so damages) the league.
bool writes_fit(FILE* fp, int record, const std::vector<int>& slots) {
  int64_t length = 0;
  if (io::file_length(fp, length) != io::Error::none) return false;
  if (record >= 0 &&
      formats::standings_position(lrhdr, record) + int64_t{sizeof(STANDINGS)} > length)
    return false;
  for (int slot : slots)
    if (formats::team_block_position(lrhdr, slot) + int64_t{sizeof(BB_TFB)} > length) return false;
  return true;
}

}  // namespace

void Overwrite() {
  std::vector<const char*> teams = name_list(tnames, kTeamNames);
  int t = ShowListBox(teams.data(), "Choose a Team SLOT to Overwrite Data");
  if (t < 0) return;
  const std::string key = formats::field_string(tnames[t]);

  if (collect_rld_files() == 0) return;
  std::vector<const char*> files = name_list(rldnames, kRldNames);
  int r = ShowListBox(files.data(), "Choose an RLD file to Overwrite Team");
  if (r < 0) return;
  const std::string rldname = formats::field_string(rldnames[r]);

  if (!formats::extract_matches_slot(rldname, key)) {
    refuse_other_club();
    return;
  }

  io::Error e = formats::read_extract(dos::resolve(rldname), sd, tfb);
  if (e == io::Error::cannot_open) cant_open(rldname.c_str(), "r+b", 4);
  if (e != io::Error::none) {
    // mended: a cut-short file is refused before anything is written.
    notice("'" + rldname + "' is not a complete team extract file\n" +
           "(it must hold 9305 bytes). Nothing was written.");
    return;
  }

  if (ShowAlert({"Overwriting Team File data selected with RLD file."}, "Overwrite Team ?",
                "YES|NO") == 1)
    return;

  // The standings record and the blocks are one transaction of the journal:
  // the slot is never left half replaced, and the league is locked for it.
  if (!dos::exists(leagueresource)) fatalf("There is no '%s'", leagueresource);
  io::Transaction journal(".", io::Change{"zyrsk", "overwrite", key});
  int file = 0;
  io::Status s = journal.open(dos::resolve(leagueresource), file);
  if (!s.ok()) {
    cannot_write(s, "Nothing was written.");
    return;
  }
  FILE* league = journal.stream(file);
  read_valid_league_front(league);
  if (sections_overlap("Nothing was written.")) return;

  int record = -1;
  STANDINGS held{};
  e = formats::find_standings(league, lrhdr, leaguedata, key, record, held);
  if (e == io::Error::not_found) {
    // kept: without a standings record of the slot's key only the block is written.
    record = -1;
    e = io::Error::none;
  }
  const std::vector<int> slots = formats::find_slots_nocase(leaguedata, key);
  // mended: when nothing can be written, or the file is shorter than the
  // places to write, nothing is written and no success is reported.
  if (slots.empty()) {
    notice(std::string("'") + leagueresource + "' no longer holds a slot for '" + key +
           "'.\nNothing was written.");
    return;
  }
  if (e != io::Error::none || !writes_fit(league, record, slots)) {
    notice(std::string("'") + leagueresource + "' is shorter than its header says.\n" +
           "Nothing was written.");
    return;
  }
  if (record >= 0) journal.write(file, formats::standings_position(lrhdr, record), &sd, sizeof sd);
  // Each block as read here, under the transaction's lock, is what it replaces.
  for (int slot : slots) {
    const int64_t at = formats::team_block_position(lrhdr, slot);
    BB_TFB held_block;
    s = journal.read(file, at, &held_block, sizeof held_block);
    if (s.ok()) s = formats::write_team(journal, file, at, held_block, tfb);
    if (!s.ok()) break;
  }
  if (s.ok()) s = journal.commit();
  if (!s.ok()) {
    // mended: a failed write is undone from the journal, so the team is
    // never left half replaced.
    notice("Writing '" + s.file + "' failed (" + s.reason() + ").\nThe team was left as it was.");
    return;
  }
  ShowAlert({"Team Data from RLD replaces existing Team."}, "Team Overwrite Completed.", "OK");
}
