// The page keeps what it decoded, listed and drew between redraws: a photo
// changed in the photo folder while the program runs, or a caption changed
// by the stat order, shows on the next redraw.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/tables.h"
#include "platform/library.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "teamedit/fieldmap.h"
#include "teamedit/roster.h"
#include "teamedit/select.h"
#include "teamedit/startup.h"
#include "teamedit/state.h"
#include "teamedit/statmap.h"
#include "tests/support/scenario.h"
#include "tests/teamedit/in_process.h"

namespace {

namespace fs = std::filesystem;

// The photo box of the batter page.
std::vector<uint8_t> PhotoBox() {
  std::vector<uint8_t> px;
  for (int y = 33; y < 33 + 97; ++y)
    for (int x = 8; x < 8 + 88; ++x) px.push_back(screen::pixels()[y * screen::kWidth + x]);
  return px;
}

std::string PhotoName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "PP%06d.GIF", number);
  return name;
}

// Screen rows y1..y2, every column.
std::vector<uint8_t> Rows(int y1, int y2) {
  return {screen::pixels() + y1 * screen::kWidth, screen::pixels() + (y2 + 1) * screen::kWidth};
}

// Sets a folder's time well into the past, as a folder nobody touched lately.
void Age(const std::string& path) {
  utimbuf old{1'000'000'000, 1'000'000'000};
  ASSERT_EQ(utime(path.c_str(), &old), 0);
}

TEST(PageCaches, APhotoChangedInThePhotoFolderShowsOnTheNextRedraw) {
  const std::string dir = scenario::make_game_dir("page-cache");
  te::InProcessEditor editor(dir, "");
  LoadTeam("ATL94_A");
  // A batter whose photo comes from the folder, and another photo of it.
  int row = -1;
  std::string mine, other;
  for (int r = 0; r < actualbatters && row < 0; ++r) {
    const std::string name = PhotoName(BatterStat(r, formats::kBatterPhotoStat));
    if (library::find(photolib, name) != 0 && fs::exists("PHOTOS/" + name)) row = r, mine = name;
  }
  ASSERT_GE(row, 0) << "no batter of ATL94_A has a photo in PHOTOS";
  for (const auto& e : fs::directory_iterator("PHOTOS"))
    if (e.path().filename() != mine) other = e.path().string();
  Age(dir);
  Age("PHOTOS");

  ShowBatter(row);
  const std::vector<uint8_t> first = PhotoBox();
  ShowBatter(row);
  EXPECT_EQ(PhotoBox(), first);

  // Rewritten in place with another picture of the very same size (an
  // editor's save): only the file's time tells.
  std::string same_size;
  for (const auto& e : fs::directory_iterator("PHOTOS"))
    if (e.path().filename() != mine && fs::file_size(e.path()) <= fs::file_size("PHOTOS/" + mine))
      same_size = e.path().string();
  ASSERT_FALSE(same_size.empty());
  std::vector<uint8_t> padded = scenario::read_bytes(same_size);
  padded.resize(fs::file_size("PHOTOS/" + mine), 0);  // after the picture's end
  scenario::write_bytes("PHOTOS/" + mine, padded);
  ShowBatter(row);
  EXPECT_NE(PhotoBox(), first) << "a rewrite of the same size was not seen";

  // Replaced in place (the folder's listing does not change).
  fs::copy_file(other, "PHOTOS/" + mine, fs::copy_options::overwrite_existing);
  ShowBatter(row);
  const std::vector<uint8_t> replaced = PhotoBox();
  EXPECT_NE(replaced, first);

  // Removed from a folder last changed long ago: the "No Photo" box.
  Age("PHOTOS");
  ShowBatter(row);
  fs::remove("PHOTOS/" + mine);
  ShowBatter(row);
  const std::vector<uint8_t> none = PhotoBox();
  EXPECT_NE(none, replaced);
  EXPECT_NE(none, first);

  // And back again, under another spelling.
  fs::copy_file(other, "PHOTOS/" + std::string("pp") + mine.substr(2));
  ShowBatter(row);
  EXPECT_EQ(PhotoBox(), replaced);
}

TEST(PageCaches, ACaptionChangedShowsOnTheNextRedraw) {
  te::InProcessEditor editor(scenario::make_game_dir("caption-cache"), "");
  LoadTeam("ATL94");
  // The caption of the first stat field, above its box.
  const FIELDRECT& r = fieldrect[5];
  const int top = r.y1 - 20, bottom = r.y1 - 1;
  ShowBatter(0);
  const std::vector<uint8_t> first = Rows(top, bottom);
  char saved[sizeof statmap.batlabel[0]];
  std::memcpy(saved, statmap.batlabel[0], sizeof saved);
  std::snprintf(statmap.batlabel[0], sizeof statmap.batlabel[0], "WXYZ");
  ShowBatter(0);
  EXPECT_NE(Rows(top, bottom), first);
  std::memcpy(statmap.batlabel[0], saved, sizeof saved);
  ShowBatter(0);
  EXPECT_EQ(Rows(top, bottom), first);
}

}  // namespace
