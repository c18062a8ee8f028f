/*
 * Puts a changed team record back on disk in one transaction: the file is opened, the record is
 * written against its earlier state, the transaction is committed, and only then is the history
 * number read. A failure returns false with its reason in words.
 */
#include "filetool/store.h"

#include "formats/team_database.h"
#include "io/journal.h"

namespace filetool {

std::string reason_of(const io::Status& s) {
  if (s.error == io::Error::locked)
    return s.file +
           " is in use by another program (waited two seconds); try again when it "
           "has finished";
  return (s.file.empty() ? "" : s.file + ": ") + s.reason();
}

bool store_team(const std::string& dir, const Place& place, const BB_TFB& before,
                const BB_TFB& after, const std::string& command, int& number, std::string& problem,
                std::string& recovered) {
  io::Transaction t(dir, {"zyrtool", command, place.key});
  int index = 0;
  io::Status s = t.open(file_name(place), index);
  // Set before the status is looked at, so the caller hears of a rollback even when the open
  // failed.
  recovered = io::recovery_text(t.recovered());
  if (s.ok()) s = formats::write_team(t, index, place.offset, before, after);
  if (s.error == io::Error::changed) {
    t.abort();
    problem = "the team was changed by another program since it was read; run the import again";
    return false;
  }
  if (!s.ok()) {
    problem = reason_of(s);
    return false;
  }
  s = t.commit();
  if (!s.ok()) {
    problem = reason_of(s);
    return false;
  }
  number = t.history_number();
  return true;
}

}  // namespace filetool
