#include "platform/library.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <map>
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

// -- Lookups against a plain model of the listing -------------------------

// One header as a writer might make it: each field's bytes given outright
// where the case needs them, else filled in the usual way.
struct RawEntry {
  std::string name;  // the 100-byte name field's bytes (may hold bytes past a NUL)
  std::string data;
  char type;
  std::string prefix;                // ustar prefix field
  std::string size_field;            // in place of "%011o" of the data's size
  std::string sum_field;             // in place of "%06o\0 " of the sum
  const char* sum_format = nullptr;  // or the sum by this format, NULs after it
  bool signed_sum = false;           // the checksum of signed bytes
  bool ustar;
  bool zeros = false;  // a block of zeros in place of the header and data
  RawEntry(std::string n, std::string d, char t = '0', std::string p = "", bool u = true)
      : name(std::move(n)), data(std::move(d)), type(t), prefix(std::move(p)), ustar(u) {}
};

std::vector<uint8_t> raw_archive(const std::vector<RawEntry>& es) {
  std::vector<uint8_t> out;
  for (const RawEntry& e : es) {
    uint8_t h[512] = {};
    if (e.zeros) {
      out.insert(out.end(), h, h + 512);
      continue;
    }
    std::memcpy(h, e.name.data(), std::min<size_t>(e.name.size(), 100));
    std::memcpy(h + 100, "0000644", 7);
    std::memcpy(h + 108, "0000000", 7);
    std::memcpy(h + 116, "0000000", 7);
    char size[16];
    std::snprintf(size, sizeof size, "%011o", static_cast<unsigned>(e.data.size()));
    const std::string sz = e.size_field.empty() ? std::string(size) : e.size_field;
    std::memcpy(h + 124, sz.data(), std::min<size_t>(sz.size(), 12));
    std::memcpy(h + 136, "00000000000", 11);
    h[156] = static_cast<uint8_t>(e.type);
    if (e.ustar)
      std::memcpy(h + 257,
                  "ustar\0"
                  "00",
                  8);
    std::memcpy(h + 345, e.prefix.data(), std::min<size_t>(e.prefix.size(), 155));
    int sum = 0;
    for (int i = 0; i < 512; ++i) {
      const uint8_t c = i >= 148 && i < 156 ? ' ' : h[i];
      sum += e.signed_sum ? static_cast<int8_t>(c) : c;
    }
    char field[16];
    std::snprintf(field, sizeof field, "%06o", static_cast<unsigned>(sum));
    std::string sf = e.sum_field.empty() ? std::string(field, 7) + " " : e.sum_field;
    if (e.sum_format) {
      std::memset(field, 0, sizeof field);
      std::snprintf(field, sizeof field, e.sum_format, static_cast<unsigned>(sum));
      sf = std::string(field, 8);
    }
    std::memcpy(h + 148, sf.data(), std::min<size_t>(sf.size(), 8));
    out.insert(out.end(), h, h + 512);
    out.insert(out.end(), e.data.begin(), e.data.end());
    out.resize((out.size() + 511) / 512 * 512);
  }
  out.resize(out.size() + 1024);
  return out;
}

// The listing's rules spelt out byte by byte, one header at a time: what a
// lookup of each name must give. -2 for a file that is not an archive.
struct ModelEntry {
  std::string name;
  size_t offset, size;
};
int model_list(const std::vector<uint8_t>& a, std::vector<ModelEntry>& out) {
  out.clear();
  auto octal = [](const uint8_t* f, size_t len, uint64_t& v) {
    size_t i = 0, digits = 0;
    while (i < len && f[i] == ' ') ++i;
    for (v = 0; i < len && f[i] >= '0' && f[i] <= '7'; ++i, ++digits) v = v * 8 + (f[i] - '0');
    for (; i < len; ++i)
      if (f[i] != ' ' && f[i] != 0) return false;
    return digits > 0;
  };
  std::string long_name;
  for (size_t pos = 0; pos + 512 <= a.size();) {
    const uint8_t* h = a.data() + pos;
    uint64_t stored, size;
    long sum = 0, ssum = 0;
    for (int i = 0; i < 512; ++i) {
      const uint8_t c = i >= 148 && i < 156 ? ' ' : h[i];
      sum += c;
      ssum += static_cast<int8_t>(c);
    }
    const bool ok = octal(h + 148, 8, stored) &&
                    (static_cast<long>(stored) == sum || static_cast<long>(stored) == ssum) &&
                    octal(h + 124, 12, size);
    if (!ok) {
      if (std::all_of(h, h + 512, [](uint8_t c) { return c == 0; })) break;
      if (pos == 0) return -2;
      break;
    }
    const size_t data = pos + 512;
    if (size > a.size() - data) break;
    const char type = static_cast<char>(h[156]);
    if (type == 'L') {
      if (size > 4096) break;
      long_name = std::string(reinterpret_cast<const char*>(h + 512), size);
      long_name.resize(std::strlen(long_name.c_str()));
    } else {
      if (type == '0' || type == 0 || type == '7') {
        std::string name = long_name;
        if (name.empty()) {
          name.assign(reinterpret_cast<const char*>(h), 100);
          name.resize(std::strlen(name.c_str()));
          std::string prefix(reinterpret_cast<const char*>(h + 345), 155);
          prefix.resize(std::strlen(prefix.c_str()));
          if (std::memcmp(h + 257, "ustar", 6) == 0 && !prefix.empty()) name = prefix + "/" + name;
        }
        while (name.compare(0, 2, "./") == 0) name.erase(0, 2);
        if (!name.empty() && name.back() != '/') out.push_back({name, data, size});
      }
      long_name.clear();
    }
    pos = data + (size + 511) / 512 * 512;
  }
  return 0;
}

// The entries a lookup must find, by name with letters in lower case: the
// last one named so, letters of either case alike and nothing else.
std::string fold(std::string s) {
  while (s.compare(0, 2, "./") == 0) s.erase(0, 2);
  for (char& c : s) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  return s;
}
std::map<std::string, ModelEntry> model_index(const std::vector<ModelEntry>& es) {
  std::map<std::string, ModelEntry> found;
  for (const ModelEntry& e : es) found.insert_or_assign(fold(e.name), e);
  return found;
}

struct ModelCase {
  const char* what;
  std::vector<RawEntry> entries;
  size_t cut = 0;  // the file cut to this many bytes when not 0
};

// The library's lookups, reads, count and listing in memory of each case
// against the model's, in the archive dir/L.TAR.
void check_against_model(const std::vector<ModelCase>& cases, const std::string& dir);

// Crafted archives, each looked up by every name it holds (as stored, in the
// other case, with "./") and by near misses: the file's lookups, reads and
// count, and the listing in memory, are the model's.
TEST(Library, LookupsAgreeWithThePlainListingRules) {
  auto many = [](int n, const char* fmt) {
    std::vector<RawEntry> v;
    for (int i = 0; i < n; ++i) {
      char name[40];
      std::snprintf(name, sizeof name, fmt, i);
      v.push_back({name, std::to_string(i)});
    }
    return v;
  };
  auto with = [](std::vector<RawEntry> v, size_t at, auto change) {
    change(v[at]);
    return v;
  };
  std::vector<RawEntry> lengths;
  for (size_t n = 1; n <= 40; ++n)
    lengths.push_back({std::string(n, 'a' + n % 26), std::to_string(n)});
  lengths.push_back({std::string(99, 'Q'), "99"});
  lengths.push_back({std::string(100, 'R'), "100, no NUL"});
  const std::vector<RawEntry> five = many(5, "PP%06d.GIF");
  const std::vector<ModelCase> cases = {
      {"names of every length", lengths},
      {"a name given thrice in three cases",
       {{"PP1.GIF", "a"}, {"pp2.gif", "b"}, {"pp1.gif", "c"}, {"X", "d"}, {"Pp1.GiF", "e"}}},
      {"names alike but for bits that are not letter case",
       {{"@A", "1"},
        {"`a", "2"},
        {"[X]", "3"},
        {"{x}", "4"},
        {"\xC9T\xC9", "5"},
        {"\xE9t\xE9", "6"},
        {"1", "7"},
        {"\x11", "8"},
        {"A.GIF", "9"},
        {"A\x0EGIF", "10"}}},
      {"bytes after the NUL of a name",
       {{std::string("PP1.GIF\0junk", 12), "1"},
        {std::string("PP2\0PP1.GIF", 11), "2"},
        {std::string("PP000003.GIF\0XYZ", 16), "3"},
        {std::string("PP000000000004.G\0Z", 18), "4"}}},
      {"a damaged header in the middle hides a later copy",
       with(with(many(6, "N%d"), 3, [](RawEntry& e) { e.sum_field = "000001"; }), 5,
            [](RawEntry& e) { e.name = "n1"; })},
      {"data past the end in the middle",
       with(many(4, "N%d"), 2, [](RawEntry& e) { e.size_field = "77777777777"; })},
      {"a size that is not octal",
       with(five, 2, [](RawEntry& e) { e.size_field = "0000000001x"; })},
      {"fields with spaces and NULs",
       with(with(with(five, 1, [](RawEntry& e) { e.size_field = std::string("    1", 5); }), 2,
                 [](RawEntry& e) { e.size_field = std::string("1 \0 ", 4); }),
            3, [](RawEntry& e) { e.size_field = std::string("000000000001"); })},
      {"checksums written in other forms",
       with(with(with(with(five, 1, [](RawEntry& e) { e.sum_format = "  %o "; }), 2,
                      [](RawEntry& e) { e.sum_format = "%07o"; }),
                 3, [](RawEntry& e) { e.sum_format = "%o"; }),
            4, [](RawEntry& e) { e.sum_format = "%08o"; })},
      {"a checksum with a stray byte after it",
       with(five, 2, [](RawEntry& e) { e.sum_format = "%06o\x01"; })},
      {"a checksum of signed bytes",
       with(many(3, "\xE9t\xE9%d"), 1, [](RawEntry& e) { e.signed_sum = true; })},
      {"a size of digits only in all twelve bytes",
       with(five, 4, [](RawEntry& e) { e.size_field = "000000000001"; })},
      {"a block of zeros in the middle ends the listing",
       with(with(five, 2, [](RawEntry& e) { e.zeros = true; }), 4,
            [](RawEntry& e) { e.name = "pp000000.gif"; })},
      {"a damaged first header", with(five, 0, [](RawEntry& e) { e.sum_field = "0"; })},
      {"prefixes, long names, folders, links and ./",
       {{"B.GIF", "1", '0', "photos"},
        {"././LINKED", "2"},
        {"ONLYDIR/", "3"},
        {"DIR5", "", '5'},
        {"LNK", "", '2'},
        {"././@LongLink", std::string(120, 'L') + ".GIF", 'L'},
        {"short", "4"},
        {"C.GIF", "5", '7'},
        {"D.GIF", "6", '\0'},
        {"E.GIF", "7", '0', "pre", false}}},
      {"a cut in the data of the last entry", five, 512 * 9},
      {"a cut in a header", five, 512 * 6 + 100},
      {"many names", many(3000, "PQ%06d.GIF")},
      {"many names of many lengths with no data", [] {
         std::vector<RawEntry> v;
         for (int i = 0; i < 400; ++i)
           v.push_back({std::to_string(i) + std::string(i * 37 % 96, 'n'), ""});
         return v;
       }()},
  };
  const std::string dir = imgtest::temp_dir("lib_model");
  imgtest::InDir at(dir);
  // Every way of checking the headers this processor has, the default again
  // at the end however the test ends.
  struct Restore {
    ~Restore() { library::use_checks(library::Checks::kFastest); }
  } restore;
  const std::pair<library::Checks, const char*> ways[] = {
      {library::Checks::kSse2, "128-bit sums"},
      {library::Checks::kAvx2, "256-bit sums"},
      {library::Checks::kAvx2Bmi2, "common headers checked whole"}};
  int tried = 0;
  for (const auto& [way, way_name] : ways) {
    if (!library::use_checks(way)) continue;
    ++tried;
    SCOPED_TRACE(way_name);
    check_against_model(cases, dir);
  }
  EXPECT_GE(tried, 1);
}

void check_against_model(const std::vector<ModelCase>& cases, const std::string& dir) {
  for (const ModelCase& c : cases) {
    std::vector<uint8_t> a = raw_archive(c.entries);
    if (c.cut) a.resize(c.cut);
    std::vector<ModelEntry> want;
    const int rc = model_list(a, want);
    imgtest::write_bytes(dir + "/L.TAR", a);
    library::Library lib;
    ASSERT_EQ(library::open("L.TAR", lib), rc) << c.what;
    std::vector<library::Entry> parsed;
    ASSERT_EQ(library::parse(a.data(), a.size(), parsed), rc) << c.what;
    ASSERT_EQ(parsed.size(), want.size()) << c.what;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(parsed[i].name, want[i].name) << c.what;
      EXPECT_EQ(parsed[i].offset, want[i].offset) << c.what;
      EXPECT_EQ(parsed[i].size, want[i].size) << c.what;
    }
    if (rc != 0) continue;
    EXPECT_EQ(library::count(lib), want.size()) << c.what;
    std::vector<std::string> names;
    for (const RawEntry& e : c.entries) {
      std::string n(e.name.c_str());
      names.insert(names.end(), {n, n + "X", n.substr(0, n.size() - 1), "./" + n, "x" + n});
      for (char& ch : n) ch = static_cast<char>(islower(ch) ? toupper(ch) : tolower(ch));
      names.push_back(n);
      names.push_back(e.prefix + "/" + n);
    }
    for (const ModelEntry& e : want) names.push_back(e.name);
    const std::map<std::string, ModelEntry> index = model_index(want);
    // Each name looked up in the library that has seen all the others (its
    // index made after the first few) and, for the smaller archives, as the
    // first lookup of a library of its own.
    for (const std::string& n : names) {
      auto hit = index.find(fold(n));
      const ModelEntry* m = hit == index.end() ? nullptr : &hit->second;
      library::Library fresh;
      ASSERT_EQ(library::open("L.TAR", fresh), 0);
      for (library::Library* l : {&lib, &fresh}) {
        if (l == &fresh && want.size() > 100) break;
        std::vector<uint8_t> got;
        ASSERT_EQ(library::find(*l, n), m ? 0 : -1) << c.what << ": " << n;
        ASSERT_EQ(library::read(*l, n, got), m ? 0 : -1) << c.what << ": " << n;
        if (m) {
          EXPECT_EQ(got,
                    std::vector<uint8_t>(a.begin() + m->offset, a.begin() + m->offset + m->size))
              << c.what << ": " << n;
        }
      }
    }
  }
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
