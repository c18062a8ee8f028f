// A team whose record another program changed after the load (a second
// editor's save, an import, the stats keeper's work on a league slot): the
// save asks before writing over it. "Don't Save" keeps the other program's
// bytes and the unsaved changes; "Save" writes the team over them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>

#include "formats/field.h"
#include "platform/platform.h"
#include "teamedit/save.h"
#include "teamedit/select.h"
#include "teamedit/startup.h"
#include "teamedit/state.h"
#include "tests/support/scenario.h"
#include "tests/teamedit/in_process.h"
#include "tests/teamedit/run.h"

namespace {

// Loads key in-process, lets `other` change the game directory, edits a
// name and saves twice: the first question answered "Don't Save", the second
// "Save". file is the data file that holds the team.
void SaveAfterAnotherProgram(const std::string& dir, const std::string& key,
                             const std::string& file,
                             const std::function<void(const std::string& dir)>& other) {
  te::InProcessEditor editor(dir, "key Tab\nkey Enter\nkey Enter\n");
  LoadTeam(key);
  ASSERT_TRUE(teamloaded);
  const std::size_t at = static_cast<std::size_t>(teamoffset);
  other(dir);
  const std::string changed = scenario::read_file(file);
  ASSERT_NE(changed.substr(at, sizeof(BB_TFB)),
            std::string(reinterpret_cast<const char*>(&loaded_record), sizeof(BB_TFB)))
      << "the other program changed nothing";
  formats::set_field(tfb.bd[1].name, "Edited Here");
  teamchanged = 1;

  SaveTeam();  // Don't Save
  EXPECT_EQ(scenario::read_file(file), changed);
  EXPECT_EQ(teamchanged, 1);
  EXPECT_EQ(formats::field_string(tfb.bd[1].name), "Edited Here");
  SaveTeam();  // Save
  EXPECT_EQ(teamchanged, 0);
  const std::string saved = scenario::read_file(file);
  BB_TFB there;
  std::memcpy(&there, saved.data() + at, sizeof there);
  EXPECT_EQ(formats::field_string(there.bd[1].name), "Edited Here");
  EXPECT_EQ(saved.size(), changed.size());
  const std::string trace = editor.trace();
  std::size_t asked = 0;
  for (std::size_t p = 0; (p = trace.find("title=\"Team Changed\"", p)) != std::string::npos; ++p)
    ++asked;
  EXPECT_EQ(asked, 2u) << trace;
}

TEST(ChangedSinceLoad, ALeagueSlotChangedByAnotherProgram) {
  const std::string dir = scenario::make_game_dir("slot-changed");
  SaveAfterAnotherProgram(dir, "ATL94_A", "LEAGUE_A.BLR", [](const std::string& d) {
    std::string league = scenario::read_file(d + "/LEAGUE_A.BLR");
    const std::size_t at = static_cast<std::size_t>(teamoffset) + 5000;
    league[at] = static_cast<char>(league[at] ^ 0x55);
    scenario::write_file(d + "/LEAGUE_A.BLR", league);
  });
}

// Two editors load one major team; the other saves first.
TEST(ChangedSinceLoad, AMajorTeamSavedMeanwhileByASecondEditor) {
  const std::string dir = te::FixtureDir("major-two-editors");
  SaveAfterAnotherProgram(dir, "ATL94", "ZYR_94.BTR", [](const std::string& d) {
    std::vector<std::string> s = te::LoadTeam(0, 0);
    for (const char* k :
         {"key Enter", "type Zed", "key Enter", "key Esc", "key F4", "key Esc", "key Enter"})
      s.push_back(k);
    const scenario::Result r = te::Run(d, s);
    EXPECT_EQ(r.status, 0) << r.trace;
  });
}

// A farm team imported meanwhile with zyrtool.
TEST(ChangedSinceLoad, AFarmTeamImportedMeanwhile) {
  const std::string dir = te::FixtureDir("farm-imported");
  SaveAfterAnotherProgram(dir, "ATL94_F", "ZYR_94FS.BTR", [](const std::string& d) {
    const std::string tool = scenario::env("ZYRTOOL_BIN");
    const std::string json = d + ".json";
    ASSERT_EQ(std::system((tool + " -C " + d + " export ATL94_F -o " + json).c_str()), 0);
    const std::string text =
        std::regex_replace(scenario::read_file(json), std::regex("\"home_runs\": [0-9]+"),
                           "\"home_runs\": 99", std::regex_constants::format_first_only);
    scenario::write_file(json, text);
    ASSERT_EQ(std::system((tool + " -C " + d + " import " + json + " >/dev/null").c_str()), 0);
  });
}

}  // namespace
