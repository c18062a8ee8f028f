// Back-up: the current league copied section by section into
// "LEAGUE_%c.BAK": header, league data and sections 0 to 3 back to back.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/league_file.h"
#include "io/file_io.h"
#include "io/replace.h"
#include "io/status.h"
#include "platform/dos.h"
#include "statskeep/rldata.h"
#include "ui/boxes.h"
#include "ui/message.h"
#include "ui/mouse.h"

namespace {

// One copying step's failure, with the system's reason when a call gave one.
io::Status step(io::Error e, const std::string& name) {
  return e == io::Error::none ? io::Status{} : io::system_failure(e, name);
}

// One piece of the copy, written after the ones before it. Plain writes: the
// whole temporary is handed to the disk once, by its commit.
struct Piece {
  long offset;
  long length;
};

io::Status put(FILE* out, const std::string& name, const void* data, std::size_t len,
               std::vector<Piece>& written) {
  errno = 0;
  if (std::fwrite(data, 1, len, out) != len) return step(io::Error::write_failed, name);
  const long at = written.empty() ? 0 : written.back().offset + written.back().length;
  written.push_back({at, static_cast<long>(len)});
  return {};
}

// Copies the front and the four sections into out, written under name, and
// lists the pieces written.
// mended: a failure keeps the system's reason ("No space left on device"),
// not only the kind of step that failed.
io::Status copy_sections(FILE* in, FILE* out, const std::string& name,
                         const formats::LeagueSections& sections, std::vector<Piece>& written) {
  io::Status s = put(out, name, &lrhdr, sizeof lrhdr, written);
  if (s.ok()) s = put(out, name, &leaguedata, sizeof leaguedata, written);
  std::vector<unsigned char> section;
  for (int k = 0; k < 4 && s.ok(); ++k) {
    if (sections.size[k] == 0) continue;
    section.resize(static_cast<size_t>(sections.size[k]));
    errno = 0;
    s = step(io::read_at(in, sections.start[k], section.data(), section.size()), leagueresource);
    if (s.ok()) s = put(out, name, section.data(), section.size(), written);
  }
  return s;
}

void end_backup(const std::string& text) {
  removemessage();
  if (!text.empty()) notice(text);
  showmouse();
}

}  // namespace

void BackUp(int league) {
  int answer = ShowAlert(
      {"You may back the active league file.", "It will be given a file extension of (.BAK)."},
      "Back Up League ?", "YES|NO");
  hidemouse();
  if (answer == 1) {
    showmouse();
    return;
  }
  char line[40];
  std::snprintf(line, sizeof line, "Creating 'League_%c.BAK' file.", 'A' + league);
  ShowMessage({line}, "** Please Wait **", "");

  std::snprintf(leagueresource, sizeof leagueresource, "LEAGUE_%c.BLR", 'A' + league);
  if (!dos::exists(leagueresource)) {
    end_backup(std::string("There is no '") + leagueresource + "'");
    return;
  }
  std::string bakname(leagueresource);
  bakname = bakname.substr(0, bakname.find('.')) + ".BAK";

  io::File source = OpenFile(leagueresource, "rb", 6);
  // The copy is made under the league's shared lock: never of a half-written slot.
  if (!lock_for_reading(source.get(), leagueresource)) {
    end_backup(busy_text(leagueresource));
    return;
  }
  read_valid_league_front(source.get());

  // mended: a source whose sections do not lie back to back (or that is
  // shorter than its header says) would give a corrupt back-up: refused,
  // and any earlier back-up stays as it was.
  formats::LeagueSections sections;
  io::Error e = formats::check_league_file(source.get(), lrhdr, leaguedata, sections);
  if (e != io::Error::none) {
    end_backup(std::string("'") + leagueresource + "' " +
               (e == io::Error::short_read ? "is shorter than its header says."
                                           : "does not hold its sections back to back.") +
               "\nNo back-up was made.");
    return;
  }
  norecs = sections.norecs;

  // mended: the copy goes to a temporary file renamed over the back-up only
  // when complete, so a failed back-up never destroys the previous one.
  // mended: a back-up that cannot be created (a read-only directory) is told
  // in a box naming the file and the reason; the program goes on.
  io::ReplaceFile out(dos::resolve(bakname));
  if (!out) {
    end_backup(cannot_write_text(out.status(), "No back-up was made."));
    return;
  }
  std::vector<Piece> written;
  io::Status s = copy_sections(source.get(), out.get(), bakname, sections, written);
  if (s.ok()) s = out.commit();
  if (s.error == io::Error::not_durable) {
    end_backup(not_durable_text(s));
    return;
  }
  if (!s.ok()) {
    out.discard();
    end_backup("Writing '" + bakname + "' failed (" + s.reason() + ").\n" +
               "The earlier back-up is unchanged.");
    return;
  }
  for (const Piece& p : written) io::report_write(bakname, p.offset, p.length);
  end_backup("");
}
