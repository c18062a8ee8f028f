// zyrdata DIR [--seed N] [--force]: writes a complete, playable game
// directory. The same seed always gives the same bytes (no clock, no library
// randomness). A folder that already holds a game file is left alone unless
// --force says to write over it.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/game_files.h"
#include "platform/library.h"
#include "platform/pcx.h"
#include "tools/zyrdata/databases.h"
#include "tools/zyrdata/fonts.h"
#include "tools/zyrdata/layout.h"
#include "tools/zyrdata/menus.h"
#include "tools/zyrdata/pictures.h"
#include "tools/zyrdata/statmap.h"

namespace zyrdata {
namespace {

class Writer {
 public:
  // Keeps the target folder without a trailing slash being needed, since each method puts "/"
  // between it and the name it gets. The folder must exist before the first write, because nothing
  // in this class creates it.
  explicit Writer(std::string dir) : dir_(std::move(dir)) {}

  void file(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_ + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    // A short write counts as a failure just as a failed open does; an empty vector passes, as 0
    // bytes asked equals 0 written.
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close is checked too, because buffered bytes may reach the disk only then and a full
    // disk can show up here first. It runs even after a short write, so the handle is released.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) fail("cannot write " + path);
  }
  void file(const std::string& name, const std::string& text) {
    file(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  void library(const std::string& name, const std::vector<library::NewEntry>& entries) {
    if (library::write(dir_ + "/" + name, entries) != 0) fail("cannot write " + dir_ + "/" + name);
  }
  void folder(const std::string& name) {
    const std::string path = dir_ + "/" + name;
    // A folder that is already there is accepted, which lets a second run with --force get past
    // this step.
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) fail("cannot create " + path);
  }
  // Ends the program with status 1 at the first failure; files written before it stay on disk. It
  // is static so that pcx_bytes can report through it without a Writer.
  [[noreturn]] static void fail(const std::string& what) {
    std::fprintf(stderr, "zyrdata: %s\n", what.c_str());
    std::exit(1);
  }

 private:
  std::string dir_;
};

std::vector<uint8_t> pcx_bytes(const pcx::Image& img, const char* name) {
  std::vector<uint8_t> out = pcx::encode(img);
  // An empty result is taken as a failed encoding, so no empty picture gets into the library; the
  // name serves only the message.
  if (out.empty()) Writer::fail(std::string("cannot encode ") + name);
  return out;
}

std::vector<uint8_t> bytes_of(const std::string& s) {
  return {s.begin(), s.end()};
}

void write_pictures_and_fonts(Writer& w) {
  std::vector<library::NewEntry> entries = {
      {"TEBAT.PCX", pcx_bytes(batter_page(), "TEBAT.PCX")},
      {"TEPIT.PCX", pcx_bytes(pitcher_page(), "TEPIT.PCX")},
      {"HATS.PCX", pcx_bytes(cap_sheet(), "HATS.PCX")},
      {"ZYRICON.PCX", pcx_bytes(icon(), "ZYRICON.PCX")},
      {"LSK2.PCX", pcx_bytes(keeper_background(), "LSK2.PCX")},
  };
  for (const FontFile& f : font_files()) entries.push_back({f.name, bytes_of(f.bdf)});
  w.library("RESOURCE.M01", entries);
}

// Photos of the 1994 players: numbers divisible by 3 in the library (those
// divisible by 15 also in the PHOTOS folder, with a different backdrop),
// numbers leaving 1 only in the folder, numbers leaving 2 nowhere.
void write_photos(Writer& w, const Databases& db) {
  std::vector<library::NewEntry> entries;
  w.folder("PHOTOS");
  for (const PhotoSubject& p : photo_candidates(db)) {
    char name[16];
    std::snprintf(name, sizeof name, "PP%06d.GIF", p.number);
    // Number 33 goes only to the library as PP000033.GIF, 31 only to the folder, 45 to both and 32
    // to neither. The last argument of photo_gif picks the backdrop, so the two copies of 45 can
    // be told apart.
    if (p.number % 3 == 0) entries.push_back({name, photo_gif(p.number, p.franchise, false)});
    if (p.number % 3 == 1 || p.number % 15 == 0)
      w.file(std::string("PHOTOS/") + name, photo_gif(p.number, p.franchise, true));
  }
  // Library entries are gathered over the whole loop and written in one go, while folder photos
  // are written as they come.
  w.library("RESOURCE.M04", entries);
}

void write_data(Writer& w, const Databases& db, uint64_t seed) {
  // Both vectors are used for the major and then the farm database, so the first pair must be
  // written before the second call.
  std::vector<uint8_t> map, btr;
  database_files(db.major, "KESTREL TEAM DATABASE 1994", map, btr);
  w.file("ZYR_94.MAP", map);
  w.file("ZYR_94.BTR", btr);
  database_files(db.farm, "KESTREL FARM DATABASE 1994", map, btr);
  w.file("ZYR_94FS.MAP", map);
  w.file("ZYR_94FS.BTR", btr);
  // Each league gets a seed of its own, 32 and 33 for the default seed 1, and league_file starts a
  // fresh generator from it. A change in the draws of one league therefore leaves the other as it
  // was.
  w.file("LEAGUE_A.BLR", league_file(db, league_a(), seed * 31 + 1));
  w.file("LEAGUE_B.BLR", league_file(db, league_b(), seed * 31 + 2));
}

constexpr const char* kUsage = "usage: zyrdata DIR [--seed N] [--force]\n";

// Returns 2 for a bad command line, apart from the 1 that failures and a refused folder give.
int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int help() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "Writes a complete, playable sample game directory into DIR (created when missing).\n"
      "\n"
      "  --seed N   the seed of the fictional players and their figures (default 1)\n"
      "  --force    write even when DIR already holds a game file (it is replaced)\n"
      "  --help     this text\n"
      "  --version  the version\n",
      stdout);
  return 0;
}

}  // namespace
}  // namespace zyrdata

int main(int argc, char** argv) {
  using namespace zyrdata;
  std::string dir;
  uint64_t seed = 1;
  bool force = false;
  // Arguments are taken from left to right, so --help or --version takes effect only if nothing
  // before it was refused.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") return help();
    if (a == "--version") {
      std::printf("zyrdata %s\n", ZYR_VERSION);
      return 0;
    }
    if (a == "--force") {
      force = true;
    } else if (a == "--seed" && i + 1 < argc) {
      char* end = nullptr;
      seed = std::strtoull(argv[++i], &end, 10);
      // The whole value must be read as a number: "12x" stops at the x and is refused, and so is
      // an empty value. A --seed with nothing after it falls through to the usage text below.
      if (*argv[i] == '\0' || *end != '\0') return usage();
    } else if (dir.empty() && !a.empty() && a[0] != '-') {
      dir = a;
    } else {
      return usage();
    }
  }
  if (dir.empty()) return usage();
  // The user's own files are never written over by a sample unasked.
  if (const std::vector<std::string> found = formats::game_files_in(dir);
      !found.empty() && !force) {
    std::fprintf(stderr,
                 "zyrdata: %s already holds a game file (%s); nothing was written.\n"
                 "zyrdata: give another folder, or --force to replace its game files.\n",
                 dir.c_str(), found.front().c_str());
    return 1;
  }
  // Comes after the check for game files, so a refused run does not even create the folder. Only
  // the last part of the path is made; its parent must exist.
  if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) Writer::fail("cannot create " + dir);

  Writer w(dir);
  // Built once and handed to both write_data and write_photos, so the photos are chosen from the
  // same players that the databases and leagues hold.
  const Databases db = make_databases(seed);
  write_data(w, db, seed);
  w.file("TEFIELDS.MAP", tefields_text());
  w.file("TEREMAP.MAP", teremap_text());
  w.file("LEGEND.SYS", legend_text());
  w.file("ZYRHATS.RSC", cap_map());
  // Printer set-up: reset, condensed print (the report is 114 columns wide),
  // 1/8 inch line spacing.
  w.file("PRINT.SYS", std::vector<uint8_t>{0x1B, '@', 0x0F, 0x1B, '0'});
  w.file("ZYRTE.DDM", team_editor_menus());
  w.file("ZYRSK.DDM", stats_keeper_menus());
  write_pictures_and_fonts(w);
  write_photos(w, db);
  return 0;
}
