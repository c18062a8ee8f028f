// Overwrite: a league slot's standings record and team block replaced by the
// two records of an .RLD file of the same club.
#include <string>
#include <vector>

#include "formats/extract_file.h"
#include "formats/field.h"
#include "formats/file_io.h"
#include "formats/league_file.h"
#include "platform/dos.h"
#include "statskeep/rldata.h"
#include "ui/casmutil.h"
#include "ui/message.h"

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
  const char* lines[] = {"Team Name of SLOT selected and RLD file must be the same team.",
                         "However the year of the Team may be different.", ""};
  alert(0, 0, lines, "** ERROR - Invalid Selection **", "OK");
}

// Every byte the overwrite will write lies inside the file, so that a write
// never lengthens (and so damages) the league.
bool writes_fit(FILE* fp, int record, const std::vector<int>& slots) {
  int64_t length = 0;
  if (formats::file_length(fp, length) != formats::Error::none) return false;
  if (record >= 0 &&
      formats::standings_position(lrhdr, record) + int64_t{sizeof(STANDINGS)} > length)
    return false;
  for (int slot : slots)
    if (formats::team_block_position(lrhdr, slot) + int64_t{sizeof(BB_TFB)} > length) return false;
  return true;
}

// Writes a standings record (record < 0: none) and one block per slot into
// the open league file, stopping at the first failure.
formats::Error write_slot(FILE* fp, int record, const STANDINGS& standings,
                          const std::vector<int>& slots, const std::vector<const BB_TFB*>& blocks) {
  formats::Error e = formats::Error::none;
  if (record >= 0) e = formats::write_standings(fp, leagueresource, lrhdr, record, standings);
  for (size_t i = 0; i < slots.size() && e == formats::Error::none; ++i)
    e = formats::write_team_block(fp, leagueresource, lrhdr, slots[i], *blocks[i]);
  return e;
}

// Puts the slot's old records back after a failed overwrite; false when
// that fails too.
bool restore_slot(int record, const STANDINGS& held, const std::vector<int>& slots,
                  const std::vector<BB_TFB>& old) {
  FILE* fp = dos::open(leagueresource, "r+b");
  if (!fp) return false;
  std::vector<const BB_TFB*> blocks;
  for (const BB_TFB& block : old) blocks.push_back(&block);
  formats::Error e = write_slot(fp, record, held, slots, blocks);
  return std::fclose(fp) == 0 && e == formats::Error::none;
}

}  // namespace

void Overwrite() {
  std::vector<const char*> teams = name_list(tnames, kTeamNames);
  int t = listbox(teams.data(), "Choose a Team SLOT to Overwrite Data");
  if (t < 0) return;
  const std::string key = formats::field_string(tnames[t]);

  if (collect_rld_files() == 0) return;
  std::vector<const char*> files = name_list(rldnames, kRldNames);
  int r = listbox(files.data(), "Choose an RLD file to Overwrite Team");
  if (r < 0) return;
  const std::string rldname = formats::field_string(rldnames[r]);

  if (!formats::extract_matches_slot(rldname, key)) {
    refuse_other_club();
    return;
  }

  formats::Error e = formats::read_extract(dos::resolve(rldname), sd, tfb);
  if (e == formats::Error::cannot_open) cant_open(rldname.c_str(), "r+b", 4);
  if (e != formats::Error::none) {
    // mended: a cut-short file is refused before anything is written.
    notice("'" + rldname + "' is not a complete team extract file\n" +
           "(it must hold 9305 bytes). Nothing was written.");
    return;
  }

  const char* ask[] = {"Overwriting Team File data selected with RLD file.", ""};
  if (alert(0, 0, ask, "Overwrite Team ?", "YES|NO") == 1) return;

  FileHandle league = open_valid_league();
  if (sections_overlap("Nothing was written.")) return;

  int record = -1;
  STANDINGS held{};
  e = formats::find_standings(league.get(), lrhdr, leaguedata, key, record, held);
  if (e == formats::Error::not_found) {
    // kept: without a standings record of the slot's key only the block is written.
    record = -1;
    e = formats::Error::none;
  }
  const std::vector<int> slots = formats::find_slots_nocase(leaguedata, key);
  // mended: when nothing can be written, or the file is shorter than the
  // places to write, nothing is written and no success is reported.
  if (slots.empty()) {
    notice(std::string("'") + leagueresource + "' no longer holds a slot for '" + key +
           "'.\nNothing was written.");
    return;
  }
  // The slot's old blocks, to be put back should a write fail.
  std::vector<BB_TFB> old(slots.size());
  for (size_t i = 0; i < slots.size() && e == formats::Error::none; ++i)
    e = formats::read_team_block(league.get(), lrhdr, slots[i], old[i]);
  if (e != formats::Error::none || !writes_fit(league.get(), record, slots)) {
    notice(std::string("'") + leagueresource + "' is shorter than its header says.\n" +
           "Nothing was written.");
    return;
  }

  e = write_slot(league.get(), record, sd, slots, std::vector<const BB_TFB*>(slots.size(), &tfb));
  if (std::fclose(league.release()) != 0 && e == formats::Error::none)
    e = formats::Error::write_failed;
  if (e != formats::Error::none) {
    // mended: a failed write (a torn record included) is undone by writing
    // the slot's old records back, so the team is never left half replaced.
    bool restored = restore_slot(record, held, slots, old);
    notice(std::string("Writing '") + leagueresource + "' failed (" + formats::error_text(e) +
           ").\n" +
           (restored ? "The team was left as it was." : "The team may be only partly replaced."));
    return;
  }
  const char* done[] = {"Team Data from RLD replaces existing Team.", ""};
  alert(0, 0, done, "Team Overwrite Completed.", "OK");
}
