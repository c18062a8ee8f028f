// zyrtool unsaved: the team editor's kept edits listed, one exported as a
// JSON file that import takes back, and a damaged kept file told.
#include <gtest/gtest.h>

#include <cstring>

#include "formats/field.h"
#include "formats/kept_edits.h"
#include "formats/team_database.h"
#include "tests/filetool/tool_run.h"
#include "tests/support/scenario.h"

namespace {

// Follows one edit through its life: kept on disk, listed, exported as JSON and offered to import.
// The kept copy is then damaged, which must come last because the earlier steps read it.
TEST(Unsaved, KeptEditsAreListedAndExportedForImport) {
  const std::string dir = scenario::make_game_dir("unsaved");
  formats::KeptEdits k;
  k.key = "ATL94";
  k.file = "ZYR_94.BTR";
  int32_t offset = 0;
  ASSERT_EQ(formats::find_key(dir + "/ZYR_94.MAP", "ATL94", offset), io::Error::none);
  k.offset = offset;
  k.when = 796910400;
  ASSERT_EQ(formats::read_team(dir + "/ZYR_94.BTR", offset, k.loaded), io::Error::none);
  // Starting from an exact copy means the name set next is the only difference, which the listing
  // must count as 1 field.
  k.edited = k.loaded;
  formats::set_field(k.edited.bd[2].name, "Kept Name");
  std::string name;
  ASSERT_TRUE(formats::write_kept(dir, k, name).ok());

  const tool::Result listed = tool::run(dir, {"unsaved"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("ATL94  kept "), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("ZYRHIST/ATL94.UNS  (1 field changed since the load from "
                            "ZYR_94.BTR at " +
                            std::to_string(offset) + ")"),
            std::string::npos)
      << listed.out;

  // The JSON goes beside the game directory, not inside it.
  const std::string json = dir + ".json";
  ASSERT_EQ(tool::run(dir, {"unsaved", "ATL94", "-o", json}).status, 0);
  // The team file still holds the loaded record, so import must find exactly one change, and the
  // dry run leaves it unwritten. The index is zero-based: bd[2] is reported as batters[2].
  const tool::Result back = tool::run(dir, {"import", json, "--dry-run"});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_NE(back.out.find("ATL94 batters[2].name: "), std::string::npos) << back.out;
  EXPECT_NE(back.out.find("-> 'Kept Name'"), std::string::npos) << back.out;
  EXPECT_NE(back.out.find("1 change; nothing written"), std::string::npos) << back.out;

  const tool::Result none = tool::run(dir, {"unsaved", "BAL93"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("no unsaved changes to 'BAL93' are kept"), std::string::npos);

  std::string bytes = scenario::read_file(dir + "/ZYRHIST/ATL94.UNS");
  // One flipped bit keeps the file's length, so the damage has to be noticed from the content.
  bytes[100] ^= 1;
  scenario::write_file(dir + "/ZYRHIST/ATL94.UNS", bytes);
  const tool::Result damaged = tool::run(dir, {"unsaved"});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find("ZYRHIST/ATL94.UNS: damaged"), std::string::npos) << damaged.err;
}

}  // namespace
