// Extract: one team of the current league copied out into an .RLD file, its
// standings record followed by its team block.
#include <string>
#include <vector>

#include "formats/extract_file.h"
#include "formats/field.h"
#include "formats/league_file.h"
#include "platform/dos.h"
#include "statskeep/rldata.h"
#include "ui/boxes.h"

void Extract() {
  std::vector<const char*> items = name_list(tnames, kTeamNames);
  int t = ShowListBox(items.data(), "Choose a Team to Extract Data");
  if (t < 0) return;
  const std::string key = formats::field_string(tnames[t]);

  // mended: a key that would name a file outside the working directory is
  // refused before anything is read or written.
  std::string rldname;
  if (formats::extract_file_name(key, rldname) != io::Error::none) {
    notice("The team key '" + key +
           "' cannot name an .RLD file.\n"
           "No file was written.");
    return;
  }

  io::File league = read_valid_league();
  if (!league) {
    notice(busy_text(leagueresource));
    return;
  }
  if (sections_overlap("No file was written.")) return;

  // mended: a team without its standings record or its slot is refused
  // instead of writing another team's records into the file.
  int record = 0;
  STANDINGS found{};
  io::Error e = formats::find_standings(league.get(), lrhdr, leaguedata, key, record, found);
  const std::vector<int> slots = formats::find_slots_nocase(leaguedata, key);
  if (e == io::Error::not_found || slots.empty()) {
    notice(std::string("'") + leagueresource + "' holds no " +
           (slots.empty() ? "team slot" : "standings record") + " for '" + key + "'.\n" +
           "No file was written.");
    return;
  }
  BB_TFB block;
  // kept: when several slots carry the key, the last one is extracted.
  if (e == io::Error::none) e = formats::read_team_block(league.get(), lrhdr, slots.back(), block);
  if (e != io::Error::none) {
    notice(std::string("'") + leagueresource + "' is shorter than its header says.\n" +
           "No file was written.");
    return;
  }
  sd = found;
  tfb = block;

  std::string question = "The filename for the Team extracted is '" + rldname + "'";
  if (ShowAlert({question}, "Create Team RLD file ?", "YES|NO") == 1) return;
  league.close();

  // mended: a target or directory that cannot be written is told in a box
  // naming the file and the reason, and the program goes on at its menu.
  io::Status written = formats::write_extract(dos::resolve(rldname), sd, tfb);
  if (written.error == io::Error::not_durable) {
    notice(not_durable_text(written));
    return;
  }
  if (!written.ok()) {
    cannot_write(written, "No file was written.");
    return;
  }
  ShowAlert({"This team RLD file may later be recalled for overwrite.      "},
            "Team Extract Completed.", "OK");
}
