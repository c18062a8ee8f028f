#include "filetool/store.h"

#include "formats/team_database.h"

namespace filetool {

bool store_team(const std::string&, const Place& place, const BB_TFB&, const BB_TFB& after,
                const std::string&, std::string& problem) {
  const formats::Error e = formats::write_team(place.path, place.offset, after);
  if (e == formats::Error::none) return true;
  problem = formats::error_text(e);
  return false;
}

}  // namespace filetool
