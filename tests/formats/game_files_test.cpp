// Telling a game directory from another folder by the files it holds.
#include "formats/game_files.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(GameFiles, AnyGameFileInAnyCaseMakesAGameDirectory) {
  ScratchDir s;
  const std::string dir = s.dir.string();
  EXPECT_FALSE(formats::is_game_directory(dir));
  // Folders named like game files and other files do not count.
  fs::create_directories(s.dir / "RESOURCE.M01");
  std::ofstream(s.dir / "notes.txt") << "x";
  std::ofstream(s.dir / "LEAGUE_E.BLR") << "x";
  EXPECT_FALSE(formats::is_game_directory(dir));
  std::ofstream(s.dir / "league_a.blr") << "x";
  std::ofstream(s.dir / "Zyr_94.Map") << "x";
  EXPECT_TRUE(formats::is_game_directory(dir));
  EXPECT_EQ(formats::game_files_in(dir), (std::vector<std::string>{"Zyr_94.Map", "league_a.blr"}));
  EXPECT_FALSE(formats::is_game_directory(dir + "/nowhere"));
}

}  // namespace
