// League files from arbitrary bytes: the front, the slot and standings
// searches, the section arithmetic and the in-place record access, with the
// input held as an in-memory file.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/league_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BB_LEAGUE_HEADER header;
  BB_LEAGUE_DATA leaguedata;
  if (formats::parse_league_front(data, size, header, leaguedata) == io::Error::short_read)
    return 0;
  formats::league_header_valid(header);
  formats::LeagueSections sections;
  formats::league_sections(header, leaguedata, sections);
  std::vector<std::string> keys = formats::team_keys(leaguedata);
  for (const std::string& key : keys) {
    formats::find_slot_prefix5(leaguedata, key);
    formats::find_slots_nocase(leaguedata, key);
  }

  std::vector<uint8_t> copy(data, data + size);
  FILE* fp = fmemopen(copy.data(), copy.size(), "r+b");
  if (!fp) return 0;
  formats::check_league_file(fp, header, leaguedata, sections);
  for (int slot = 0; slot < formats::team_count(leaguedata); ++slot) {
    STANDINGS sd;
    int index = -1;
    if (formats::find_standings(fp, header, leaguedata, keys[slot], index, sd) == io::Error::none)
      formats::write_standings(fp, "LEAGUE_A.BLR", header, index, sd);
    BB_TFB tfb;
    if (formats::read_team_block(fp, header, slot, tfb) == io::Error::none)
      formats::write_team_block(fp, "LEAGUE_A.BLR", header, slot, tfb);
  }
  std::fclose(fp);
  return 0;
}
