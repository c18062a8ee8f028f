#include "platform/library.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <tuple>

#include "tests/platform/helpers.h"

namespace {

std::vector<uint8_t> bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

std::vector<uint8_t> filled(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 31);
  return v;
}

const std::string kLongName = std::string(60, 'd') + "/" + std::string(70, 'f') + ".SYS";

std::vector<library::NewEntry> sample() {
  return {{"HATS.PCX", filled(1500, 1)},
          {"fonts/afont.sys", bytes("STARTFONT 2.1\n")},
          {"EMPTY.BIN", {}},
          {kLongName, filled(512, 9)}};
}

TEST(Library, WrittenArchiveIsReadWithNamesInAnyCase) {
  const std::string dir = imgtest::temp_dir("lib_rw");
  imgtest::InDir in(dir);
  ASSERT_EQ(library::write(dir + "/RESOURCE.M01", sample()), 0);
  EXPECT_FALSE(std::filesystem::exists(dir + "/RESOURCE.M01.tmp"));

  library::Library lib;
  ASSERT_EQ(library::open("resource.m01", lib), 0);
  ASSERT_EQ(library::count(lib), 4u);
  for (const auto& e : sample()) {
    for (std::string name : {e.name, std::string("./") + e.name}) {
      for (char& c : name) c = static_cast<char>(islower(c) ? toupper(c) : tolower(c));
      std::vector<uint8_t> got;
      EXPECT_EQ(library::find(lib, name), 0) << name;
      ASSERT_EQ(library::read(lib, name, got), 0) << name;
      EXPECT_EQ(got, e.data) << name;
      library::Bytes unset;
      ASSERT_EQ(library::read(lib, name, unset), 0) << name;
      EXPECT_EQ(std::vector<uint8_t>(unset.begin(), unset.end()), e.data) << name;
    }
  }
  std::vector<uint8_t> got = {1};
  EXPECT_NE(library::find(lib, "TEPIT.PCX"), 0);
  EXPECT_EQ(library::read(lib, "TEPIT.PCX", got), -1);
  EXPECT_TRUE(got.empty());
  EXPECT_NE(library::find(lib, "HATS"), 0);

  library::close(lib);
  EXPECT_NE(library::find(lib, "HATS.PCX"), 0);
}

// An entry the listing found whose data the file no longer holds in full:
// the read fails and leaves nothing, in either kind of vector.
TEST(Library, EntryCutShortAfterTheListingIsRefusedWhole) {
  const std::string dir = imgtest::temp_dir("lib_short");
  imgtest::InDir in(dir);
  ASSERT_EQ(library::write(dir + "/A.TAR", sample()), 0);
  library::Library lib;
  ASSERT_EQ(library::open("A.TAR", lib), 0);
  ASSERT_EQ(library::count(lib), 4u);
  std::filesystem::resize_file(dir + "/A.TAR", 512 + 700);  // HATS.PCX's data is 1500 bytes
  std::vector<uint8_t> got = {1, 2};
  EXPECT_EQ(library::read(lib, "HATS.PCX", got), -2);
  EXPECT_TRUE(got.empty());
  library::Bytes unset = {1, 2};
  EXPECT_EQ(library::read(lib, "HATS.PCX", unset), -2);
  EXPECT_TRUE(unset.empty());
}

TEST(Library, TarListsExtractsAndReplacesOurEntries) {
  ZYR_REQUIRE_TOOL("tar");
  const std::string dir = imgtest::temp_dir("lib_tar");
  ASSERT_EQ(library::write(dir + "/lib.tar", sample()), 0);
  ASSERT_EQ(imgtest::sh("cd " + dir + " && tar tf lib.tar > list.txt 2> err.txt"), 0);
  std::string want;
  for (const auto& e : sample()) want += e.name + "\n";
  auto list = imgtest::read_bytes(dir + "/list.txt");
  EXPECT_EQ(std::string(list.begin(), list.end()), want);
  EXPECT_TRUE(imgtest::read_bytes(dir + "/err.txt").empty()) << "tar warned";

  ASSERT_EQ(imgtest::sh("mkdir " + dir + "/x && cd " + dir + "/x && tar xf ../lib.tar"), 0);
  for (const auto& e : sample()) EXPECT_EQ(imgtest::read_bytes(dir + "/x/" + e.name), e.data);

  // tar -r appends a newer copy; the later one is the one found.
  imgtest::write_bytes(dir + "/x/HATS.PCX", bytes("new caps"));
  ASSERT_EQ(imgtest::sh("cd " + dir + "/x && tar rf ../lib.tar HATS.PCX"), 0);
  imgtest::InDir in(dir);
  library::Library lib;
  ASSERT_EQ(library::open("LIB.TAR", lib), 0);
  std::vector<uint8_t> got;
  ASSERT_EQ(library::read(lib, "hats.pcx", got), 0);
  EXPECT_EQ(got, bytes("new caps"));
  ASSERT_EQ(library::read(lib, "EMPTY.BIN", got), 0);
  EXPECT_TRUE(got.empty());
}

TEST(Library, ArchiveMadeByTarIsRead) {
  ZYR_REQUIRE_TOOL("tar");
  const std::string dir = imgtest::temp_dir("lib_bytar");
  std::filesystem::create_directories(dir + "/src/Fonts");
  imgtest::write_bytes(dir + "/src/TeBat.Pcx", filled(3000, 4));
  imgtest::write_bytes(dir + "/src/Fonts/efont.sys", bytes("font"));
  // Directory entries, "./" names and GNU long names, as tar makes them.
  const std::string long_name = std::string(120, 'n') + ".gif";
  imgtest::write_bytes(dir + "/src/" + long_name, bytes("photo"));
  ASSERT_EQ(imgtest::sh("cd " + dir + " && tar cf RESOURCE.M01 -C src ."), 0);

  imgtest::InDir in(dir);
  library::Library lib;
  ASSERT_EQ(library::open("RESOURCE.M01", lib), 0);
  EXPECT_EQ(library::count(lib), 3u);  // the directories are not entries
  std::vector<uint8_t> got;
  ASSERT_EQ(library::read(lib, "TEBAT.PCX", got), 0);
  EXPECT_EQ(got, filled(3000, 4));
  ASSERT_EQ(library::read(lib, "FONTS/EFONT.SYS", got), 0);
  EXPECT_EQ(got, bytes("font"));
  ASSERT_EQ(library::read(lib, long_name, got), 0);
  EXPECT_EQ(got, bytes("photo"));
}

TEST(Library, MissingAndForeignFilesAreRefused) {
  const std::string dir = imgtest::temp_dir("lib_bad");
  imgtest::InDir in(dir);
  library::Library lib;
  EXPECT_EQ(library::open("RESOURCE.M04", lib), -1);
  imgtest::write_bytes(dir + "/text.m01", bytes(std::string(2000, 'x')));
  EXPECT_EQ(library::open("TEXT.M01", lib), -2);
  imgtest::write_bytes(dir + "/empty.m01", {});
  EXPECT_EQ(library::open("EMPTY.M01", lib), -2);
  // Nothing but a file is read: a folder, and a FIFO refused without
  // waiting for a writer.
  std::filesystem::create_directory(dir + "/folder.m01");
  EXPECT_EQ(library::open("FOLDER.M01", lib), -2);
  ASSERT_EQ(mkfifo((dir + "/fifo.m01").c_str(), 0600), 0);
  EXPECT_EQ(library::open("FIFO.M01", lib), -2);
  EXPECT_EQ(library::count(lib), 0u);
}

// Damage to a two-entry archive: a bad first header refuses the file, a bad
// later one ends the listing; nothing listed lies outside the data.
TEST(Library, DamagedHeadersNeverReachOutsideTheData) {
  const std::string dir = imgtest::temp_dir("lib_damage");
  ASSERT_EQ(library::write(dir + "/a.tar", {{"ONE", filled(700, 1)}, {"TWO", filled(100, 2)}}), 0);
  const std::vector<uint8_t> good = imgtest::read_bytes(dir + "/a.tar");
  const size_t second = 512 + 1024;  // header of TWO
  struct Case {
    const char* what;
    size_t at;  // where the damage goes, SIZE_MAX: cut the file there instead
    std::string bytes;
    size_t cut;
    bool resum;  // give the damaged header a right checksum
    int rc;
    size_t entries;
  };
  const Case cases[] = {
      {"first checksum wrong", 148, "000001", 0, false, -2, 0},
      {"first size not octal", 124, "0000000012x", 0, true, -2, 0},
      {"first size in base-256", 124, "\x80", 0, true, -2, 0},
      {"second checksum wrong", second + 148, "000001", 0, false, 0, 1},
      {"second size past the end", second + 124, "77777777777", 0, true, 0, 1},
      {"second size just past the end", second + 124, "00000020001", 0, true, 0, 1},
      {"cut in the second entry's data", 0, "", second + 512 + 50, false, 0, 1},
      {"cut in the second header", 0, "", second + 100, false, 0, 1},
      {"cut in the first header", 0, "", 300, false, -2, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    if (c.cut) {
      bad.resize(c.cut);
    } else {
      std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + c.at);
    }
    if (c.resum) {
      uint8_t* h = bad.data() + c.at / 512 * 512;
      unsigned sum = 0;
      for (int i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? ' ' : h[i];
      std::snprintf(reinterpret_cast<char*>(h + 148), 8, "%06o", sum);
    }
    std::vector<library::Entry> entries;
    EXPECT_EQ(library::parse(bad.data(), bad.size(), entries), c.rc) << c.what;
    EXPECT_EQ(entries.size(), c.entries) << c.what;
    for (const auto& e : entries) EXPECT_LE(e.offset + e.size, bad.size()) << c.what;
  }
}

// Header checksums by either sum of the bytes: unsigned (the format) or
// signed (some old writers), with bytes of 128 and more in the header.
TEST(Library, ChecksumsOfEitherSumAreTakenAndOthersRefused) {
  const std::string dir = imgtest::temp_dir("lib_sums");
  ASSERT_EQ(library::write(dir + "/a.tar", {{"\xE9t\xE9.GIF", filled(700, 200)}}), 0);
  const std::vector<uint8_t> good = imgtest::read_bytes(dir + "/a.tar");
  ASSERT_GE(good.size(), 512u);
  unsigned sum = 0;
  int signed_sum = 0;
  for (int i = 0; i < 512; ++i) {
    const uint8_t c = (i >= 148 && i < 156) ? ' ' : good[i];
    sum += c;
    signed_sum += static_cast<int8_t>(c);
  }
  ASSERT_NE(static_cast<int>(sum), signed_sum);
  for (auto [what, stored, listed] : {std::tuple{"unsigned", static_cast<int>(sum), true},
                                      {"signed", signed_sum, true},
                                      {"unsigned, one off", static_cast<int>(sum) + 1, false},
                                      {"signed, one off", signed_sum - 1, false}}) {
    std::vector<uint8_t> a = good;
    std::snprintf(reinterpret_cast<char*>(a.data() + 148), 8, "%06o",
                  static_cast<unsigned>(stored));
    std::vector<library::Entry> entries;
    EXPECT_EQ(library::parse(a.data(), a.size(), entries), listed ? 0 : -2) << what;
    EXPECT_EQ(entries.size(), listed ? 1u : 0u) << what;
  }
}

// Thousands of entries of many sizes (headers on both sides of every read
// of the file, one entry larger than a read, names in both cases, names given
// twice): every entry found, the later of a name given twice, read with the
// bytes a parse of the whole archive in memory gives.
TEST(Library, BigArchiveIsFoundAsAFullParseListsIt) {
  const std::string dir = imgtest::temp_dir("lib_big");
  std::vector<library::NewEntry> in;
  for (int i = 0; i < 3000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, i % 2 ? "PP%06d.GIF" : "pp%06d.gif", i);
    in.push_back({name, filled(static_cast<size_t>(i * 37 % 1700), static_cast<uint8_t>(i))});
  }
  in[1500].data = filled(200000, 7);
  in.push_back({"PP000010.GIF", bytes("again")});  // "pp000010.gif" once more
  ASSERT_EQ(library::write(dir + "/RESOURCE.M04", in), 0);
  const std::vector<uint8_t> whole = imgtest::read_bytes(dir + "/RESOURCE.M04");
  std::vector<library::Entry> parsed;
  ASSERT_EQ(library::parse(whole.data(), whole.size(), parsed), 0);
  ASSERT_EQ(parsed.size(), in.size());

  imgtest::InDir at(dir);
  library::Library lib;
  ASSERT_EQ(library::open("RESOURCE.M04", lib), 0);
  EXPECT_EQ(library::count(lib), parsed.size());
  for (size_t i = 0; i < parsed.size(); ++i) {
    const library::Entry& e = parsed[i];
    const bool replaced = i == 10;
    std::vector<uint8_t> got;
    ASSERT_EQ(library::read(lib, e.name, got), 0) << e.name;
    const library::Entry& want = replaced ? parsed.back() : e;
    EXPECT_EQ(got, std::vector<uint8_t>(whole.begin() + want.offset,
                                        whole.begin() + want.offset + want.size))
        << e.name;
    if (!replaced) {
      EXPECT_EQ(got, in[i].data) << e.name;
    }
  }
  for (const char* name : {"PP000000.GIF", "pp001500.GIF", "PP002999.gif"})
    EXPECT_EQ(library::find(lib, name), 0) << name;
  EXPECT_NE(library::find(lib, "PP003000.GIF"), 0);
}

// Opening reads the first header only; the entries are those of the file at
// the first lookup.
TEST(Library, EntriesAreListedAtTheFirstLookup) {
  const std::string dir = imgtest::temp_dir("lib_lazy");
  imgtest::InDir at(dir);
  ASSERT_EQ(library::write(dir + "/A.TAR", {{"ONE", bytes("1")}}), 0);
  library::Library lib;
  ASSERT_EQ(library::open("A.TAR", lib), 0);
  ASSERT_EQ(library::write(dir + "/A.TAR", {{"ONE", bytes("1")}, {"TWO", bytes("22")}}), 0);
  std::vector<uint8_t> got;
  ASSERT_EQ(library::read(lib, "two", got), 0);
  EXPECT_EQ(got, bytes("22"));
  // Once listed, the listing stays.
  ASSERT_EQ(library::write(dir + "/A.TAR", {{"ONE", bytes("1")}}), 0);
  EXPECT_EQ(library::find(lib, "TWO"), 0);
}

TEST(Library, NamesThatCannotBeStoredAreRefused) {
  const std::string dir = imgtest::temp_dir("lib_names");
  for (const std::string& name :
       {std::string(), std::string(101, 'a'), std::string(200, 'b') + "/c", std::string("a\0b", 3)})
    EXPECT_EQ(library::write(dir + "/x.tar", {{name, {1}}}), -1) << name.size();
  EXPECT_FALSE(std::filesystem::exists(dir + "/x.tar"));
  EXPECT_EQ(library::write(dir + "/no/such/x.tar", {{"A", {1}}}), -1);
}

}  // namespace
