// Kept edits: written whole into the history folder and read back; a folder
// that is a link, files that are not whole kept files, and special files in
// the folder are refused without a byte written or trusted.
#include "formats/kept_edits.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using formats::KeptEdits;

// The stream is a temporary, so it is flushed and closed before the function returns and the
// caller can read the whole file at once.
void write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The two blocks get different fill bytes, 1 and 2, so a mix-up of loaded and edited would show in
// a comparison. The offset 27789 is 3 * 9263, the start of the fourth team block.
KeptEdits Sample(const std::string& key, int64_t when) {
  KeptEdits k;
  k.key = key;
  k.file = "ZYR_94.BTR";
  k.offset = 27789;
  k.when = when;
  std::memset(&k.loaded, 1, sizeof k.loaded);
  std::memset(&k.edited, 2, sizeof k.edited);
  return k;
}

TEST(KeptEditsFile, WrittenWholeAndReadBackNewestFirst) {
  ScratchDir d;
  std::string name;
  ASSERT_TRUE(formats::write_kept(d.dir.string(), Sample("ATL94", 100), name).ok());
  // The name handed back is relative to the game directory, not a full path.
  EXPECT_EQ(name, "ZYRHIST/ATL94.UNS");
  ASSERT_TRUE(formats::write_kept(d.dir.string(), Sample("BAL93_A", 200), name).ok());
  // Newer edits of a team replace its older ones.
  KeptEdits again = Sample("ATL94", 50);
  // This byte pattern differs from the first ATL94 sample, so the comparisons below can tell which
  // of the two writes survived.
  again.edited.bd[3].pstat[1] = 77;
  ASSERT_TRUE(formats::write_kept(d.dir.string(), again, name).ok());

  // Three writes leave two files, because replacing goes by key: the second ATL94 wins although
  // its time, 50, is below the first one's 100. The listing goes by the stored time, so BAL93_A
  // (200) comes before ATL94 (50) even though ATL94 was written last.
  const std::vector<formats::KeptFile> kept = formats::list_kept(d.dir.string());
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].name, "ZYRHIST/BAL93_A.UNS");
  EXPECT_EQ(kept[1].problem, "");
  EXPECT_EQ(kept[1].edits.when, 50);
  EXPECT_EQ(kept[1].edits.offset, 27789);
  EXPECT_EQ(kept[1].edits.file, "ZYR_94.BTR");
  EXPECT_EQ(std::memcmp(&kept[1].edits.edited, &again.edited, sizeof again.edited), 0);
  EXPECT_EQ(std::memcmp(&kept[1].edits.loaded, &again.loaded, sizeof again.loaded), 0);
  for (const auto& e : fs::directory_iterator(d.dir / "ZYRHIST"))
    EXPECT_EQ(e.path().extension(), ".UNS") << "a temporary was left";

  // Removal takes the team key, not the file name that write_kept returned.
  ASSERT_TRUE(formats::remove_kept(d.dir.string(), "ATL94").ok());
  EXPECT_EQ(formats::list_kept(d.dir.string()).size(), 1u);
}

TEST(KeptEditsFile, AHistoryFolderThatIsALinkIsNeverWrittenThrough) {
  // In both rounds the name ZYRHIST is taken by something that is not a real folder: a link to a
  // folder elsewhere, or a plain file.
  for (const char* kind : {"link", "file"}) {
    ScratchDir d;
    const fs::path outside = d.dir / "outside";
    fs::create_directory(outside);
    if (std::string(kind) == "link")
      fs::create_directory_symlink(outside, d.dir / "ZYRHIST");
    else
      d.write("ZYRHIST", {1, 2, 3});
    std::string name;
    const io::Status s = formats::write_kept(d.dir.string(), Sample("ATL94", 1), name);
    EXPECT_FALSE(s.ok()) << kind;
    // The status names the folder itself, not the kept file that was to go into it.
    EXPECT_EQ(s.file, "ZYRHIST") << kind;
    EXPECT_TRUE(fs::is_empty(outside)) << kind;
    // A history folder that is refused gives an empty list, not an entry with a problem.
    EXPECT_TRUE(formats::list_kept(d.dir.string()).empty()) << kind;
  }
}

TEST(KeptEditsFile, WhatIsNoWholeKeptFileIsListedWithItsProblem) {
  // These bytes carry the key ATL94, so the same bytes stored as BAL93.UNS are wrong only in their
  // name.
  const std::vector<uint8_t> good = formats::encode_kept(Sample("ATL94", 1));
  const struct {
    const char* name;
    std::function<void(const fs::path& file)> make;
  } rows[] = {
      {"cut short",
       [&](const fs::path& f) {
         write_bytes(f, {good.begin(), good.end() - 1});
       }},
      {"a flipped byte",
       [&](const fs::path& f) {
         std::vector<uint8_t> b = good;
         // One flipped bit keeps the length right, so only a check of the contents can find it.
         b[5000] ^= 1;
         write_bytes(f, b);
       }},
      {"another key's file",
       [&](const fs::path& f) { write_bytes(f.parent_path() / "BAL93.UNS", good); }},
      {"a fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
      {"a link", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
  };
  // Reading blindly would hang on two of these rows: opening a fifo for reading waits for a
  // writer, and /dev/zero never ends. Each bad file must still give one entry, so that the user
  // hears of it.
  for (const auto& row : rows) {
    ScratchDir d;
    fs::create_directory(d.dir / "ZYRHIST");
    row.make(d.dir / "ZYRHIST" / "ATL94.UNS");
    const std::vector<formats::KeptFile> kept = formats::list_kept(d.dir.string());
    ASSERT_EQ(kept.size(), 1u) << row.name;
    EXPECT_NE(kept[0].problem, "") << row.name;
  }
}

}  // namespace
