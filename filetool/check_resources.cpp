// check: the picture and font library, the photos, the cap map, the field
// and stat maps and the menu resources.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "filetool/check.h"
#include "filetool/stat_map_file.h"
#include "formats/ddm_format.h"
#include "formats/field.h"
#include "formats/textline.h"
#include "io/read_whole.h"

namespace filetool {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// Far past the largest picture library of a game directory; the bound only
// keeps a wrong file (a device, a huge file) from costing a wait or the memory.
constexpr std::size_t kLargestResource = 256u << 20;

bool read_whole(const std::string& path, std::string& bytes) {
  return io::read_whole(path, kLargestResource, bytes).ok();
}

// An image library: a POSIX tar archive. Entries by upper-case name.
using Library = std::map<std::string, std::string>;

std::string read_library(const std::string& bytes, Library& entries) {
  std::size_t at = 0;
  while (at + 512 <= bytes.size()) {
    const char* h = bytes.data() + at;
    if (std::all_of(h, h + 512, [](char c) { return c == 0; })) return "";
    unsigned sum = 0;
    for (int i = 0; i < 512; ++i) sum += i >= 148 && i < 156 ? ' ' : static_cast<uint8_t>(h[i]);
    unsigned long stored = 0, size = 0;
    if (std::sscanf(std::string(h + 148, 8).c_str(), "%lo", &stored) != 1 || stored != sum)
      return at == 0 ? "not an image library"
                     : "entry header at " + std::to_string(at) + " is damaged";
    if (std::sscanf(std::string(h + 124, 12).c_str(), "%lo", &size) != 1)
      return "entry header at " + std::to_string(at) + " has no size";
    const std::string name(h, strnlen(h, 100));
    if (at + 512 + size > bytes.size())
      return "cut short in the entry " + name + " (" + std::to_string(size) + " bytes promised)";
    if (h[156] == '0' || h[156] == '\0') entries[upper(name)] = bytes.substr(at + 512, size);
    at += 512 + (size + 511) / 512 * 512;
  }
  return at == bytes.size() ? "" : "cut short after its last entry";
}

class ResourceCheck {
 public:
  ResourceCheck(const std::string& dir, std::vector<Finding>& out) : dir_(dir), out_(out) {}

  // A library file; false when it is missing or cannot be listed.
  bool library(const char* name, Library& entries) {
    const std::string path = find_file(dir_, name);
    std::string bytes;
    if (path.empty() || !read_whole(path, bytes)) {
      add(name, "missing");
      return false;
    }
    const std::string problem = read_library(bytes, entries);
    if (!problem.empty()) add(name, problem);
    return problem.empty();
  }

  void pictures_and_fonts() {
    Library lib;
    if (!library("RESOURCE.M01", lib)) return;
    for (const char* pic : {"TEBAT.PCX", "TEPIT.PCX", "HATS.PCX", "ZYRICON.PCX", "LSK2.PCX"})
      entry(lib, "RESOURCE.M01", pic, pcx_problem);
    for (const char* font :
         {"EFONT.SYS", "MFONT.SYS", "AFONT.SYS", "BARFNT.SYS", "PFONT.SYS", "PIOFNT.SYS"})
      entry(lib, "RESOURCE.M01", font, bdf_problem);
  }

  void photos(const Teams& teams) {
    Library lib;
    library("RESOURCE.M04", lib);
    std::set<std::string> folder;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_, ec)) {
      if (!e.is_directory(ec) || !formats::equal_nocase(e.path().filename().string(), "PHOTOS"))
        continue;
      for (const auto& p : fs::directory_iterator(e.path(), ec)) {
        std::string bytes;
        const std::string name = p.path().filename().string();
        if (!p.is_regular_file(ec) || upper(p.path().extension().string()) != ".GIF") continue;
        folder.insert(upper(name));
        const std::string problem =
            read_whole(p.path().string(), bytes) ? gif_problem(bytes) : "cannot be read";
        if (!problem.empty()) add("PHOTOS/" + name, problem);
      }
    }
    for (const auto& [name, bytes] : lib) {
      const std::string problem = gif_problem(bytes);
      if (!problem.empty()) add("RESOURCE.M04", name + ": " + problem);
    }
    for (const Place& p : teams.places) {
      BB_TFB tfb;
      if (read_place(p, tfb) != io::Error::none) continue;
      for (int i = 0; i < count_batters(tfb); ++i)
        photo(p, lib, folder, "batters", i, tfb.bd[i].name,
              reinterpret_cast<const char*>(&tfb.bd[i]) + offsetof(BATTERDATA, pstat) +
                  2 * formats::kBatterPhotoStat);
      for (int i = 0; i < count_pitchers(tfb); ++i)
        photo(p, lib, folder, "pitchers", i, tfb.pd[i].name,
              reinterpret_cast<const char*>(&tfb.pd[i]) + offsetof(PITCHERDATA, pstat) +
                  2 * formats::kPitcherPhotoStat);
    }
  }

  void cap_map() {
    // "ZYRHATS.RSC": a 33-byte title, then 48 records of {abbr[4], x, y, 4 bytes}.
    static constexpr char kMagic[] = "QUARNELBROOK BASEBALL CAP MAP";
    std::string b;
    const std::string path = find_file(dir_, "ZYRHATS.RSC");
    if (path.empty() || !read_whole(path, b)) return add("ZYRHATS.RSC", "missing");
    if (b.size() < 33 + 48 * 12 || std::strncmp(b.data(), kMagic, 33) != 0)
      return add("ZYRHATS.RSC", "not a cap map (or cut short)");
    for (int k = 0; k < 48; ++k) {
      int16_t xy[2];
      std::memcpy(xy, b.data() + 33 + 12 * k + 4, 4);
      if (xy[0] < 0 || xy[0] >= 640 || xy[1] < 0 || xy[1] >= 480)
        add("ZYRHATS.RSC", "cap " + std::to_string(k) + " at (" + std::to_string(xy[0]) + ", " +
                               std::to_string(xy[1]) + ") lies off the cap sheet");
    }
  }

  void field_map() {
    // 55 fields of four numbers, x1 y1 x2 y2, one a line.
    const std::string path = find_file(dir_, "TEFIELDS.MAP");
    io::File f(path.empty() ? dir_ + "/TEFIELDS.MAP" : path, "r");
    if (!f) return add("TEFIELDS.MAP", "missing");
    for (int n = 0; n < 220; ++n) {
      std::string line;
      if (!textline::Next(f.get(), line))
        return add("TEFIELDS.MAP", "ends at line " + std::to_string(n + 1) + " (220 wanted)");
      const int limit = n % 2 == 0 ? 639 : 481;
      char* end = nullptr;
      const long v = std::strtol(line.c_str(), &end, 10);
      if (line.empty() || *end != '\0' || v < 0 || v > limit)
        add("TEFIELDS.MAP", "line " + std::to_string(n + 1) + ": '" + line +
                                "' is not a screen position (0 to " + std::to_string(limit) + ")");
    }
  }

  void legend() {
    // 55 batter lines then 45 pitcher lines of "ABBR,description".
    const std::string path = find_file(dir_, "LEGEND.SYS");
    io::File f(path.empty() ? dir_ + "/LEGEND.SYS" : path, "r");
    if (!f) return add("LEGEND.SYS", "missing");
    for (int n = 1; n <= 100; ++n) {
      std::string line;
      const long at = std::ftell(f.get());
      if (!textline::Next(f.get(), line))
        return add("LEGEND.SYS", "ends at line " + std::to_string(n) + " (100 wanted)");
      if (std::ftell(f.get()) - at > 255)
        add("LEGEND.SYS", "line " + std::to_string(n) +
                              " is longer than 254 characters (the pages read it as two)");
    }
  }

  void stat_map() {
    statorder::StatMap map;
    std::string problem;
    if (!load_stat_map(dir_, map, problem))
      add("TEREMAP.MAP", problem.substr(problem.find(' ') + 1));
  }

  void menus() {
    for (const char* name : {"ZYRTE.DDM", "ZYRSK.DDM"}) {
      std::string b;
      const std::string path = find_file(dir_, name);
      if (path.empty() || !read_whole(path, b)) {
        add(name, "missing");
        continue;
      }
      DdmMenus menus;
      const DdmError e = ddm_decode(reinterpret_cast<const uint8_t*>(b.data()), b.size(), menus);
      if (e == DdmError::invalid) add(name, "not a menu resource");
      if (e == DdmError::corrupt)
        add(name, "a damaged menu resource (cut short or a text past its slot)");
    }
  }

 private:
  void add(const std::string& file, const std::string& problem) { out_.push_back({file, problem}); }

  void entry(const Library& lib, const char* file, const char* name,
             std::string (*problem_of)(const std::string&)) {
    const auto it = lib.find(name);
    if (it == lib.end()) return add(file, std::string(name) + ": missing");
    const std::string problem = problem_of(it->second);
    if (!problem.empty()) add(file, std::string(name) + ": " + problem);
  }

  void photo(const Place& p, const Library& lib, const std::set<std::string>& folder,
             const char* group, int slot, const char (&player)[20], const char* stat) {
    int16_t number;
    std::memcpy(&number, stat, 2);
    if (number < 0) return;
    char name[16];
    std::snprintf(name, sizeof name, "PP%06d.GIF", number);
    if (lib.count(name) || folder.count(name)) return;
    out_.push_back({file_name(p),
                    p.key + " " + group + "[" + std::to_string(slot) + "] (" +
                        formats::field_string(player) + "): photo " + name +
                        " is neither in RESOURCE.M04 nor in PHOTOS",
                    true});
  }

  std::string dir_;
  std::vector<Finding>& out_;
};

}  // namespace

void check_resources(const std::string& dir, const Teams& teams, std::vector<Finding>& out) {
  ResourceCheck c(dir, out);
  c.pictures_and_fonts();
  c.photos(teams);
  c.cap_map();
  c.field_map();
  c.stat_map();
  c.legend();
  c.menus();
}

}  // namespace filetool
