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

// Changes ASCII letters only and leaves other bytes alone. Library entries and folder photos both
// pass through here, so their names can be looked up in upper case whatever their case on disk.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// Far past the largest picture library of a game directory; the bound only
// keeps a wrong file (a device, a huge file) from costing a wait or the memory.
constexpr std::size_t kLargestResource = 256u << 20;

// The kind of failure is dropped, so callers can't tell an absent file from an unreadable one.
bool read_whole(const std::string& path, std::string& bytes) {
  return io::read_whole(path, kLargestResource, bytes).ok();
}

// An image library: a POSIX tar archive, listed from its headers alone (the
// entries are read one at a time, so a library of many thousand photos costs
// no more memory than its largest entry). Entries by upper-case name; a
// later entry of a name replaces the earlier one, as the programs find it.
struct LibEntry {
  // In bytes; offset points at the entry's data, just past its 512-byte header.
  uint64_t offset = 0, size = 0;
};
struct Library {
  std::string path;
  std::map<std::string, LibEntry> entries;
};

// Returns an empty string for a sound listing, else the problem. Entries found before the problem
// stay in lib, so a caller can go on with them.
std::string read_library(io::File& f, uint64_t file_size, Library& lib) {
  uint64_t at = 0;
  char h[512];
  while (at + 512 <= file_size) {
    if (fseeko(f.get(), static_cast<off_t>(at), SEEK_SET) != 0 ||
        std::fread(h, 1, sizeof h, f.get()) != sizeof h)
      return "cannot be read at " + std::to_string(at);
    // A header block of zeros ends the archive; what follows it isn't looked at.
    if (std::all_of(h, h + 512, [](char c) { return c == 0; })) return "";
    unsigned sum = 0;
    // The checksum is the sum of the header's bytes as unsigned values, with its own field (148 to
    // 155) counted as eight spaces, because the sum is made before that field is filled in.
    for (int i = 0; i < 512; ++i) sum += i >= 148 && i < 156 ? ' ' : static_cast<uint8_t>(h[i]);
    unsigned long stored = 0, size = 0;
    // The octal fields are copied to a string first, since they need not end in a NUL and sscanf
    // could read on into the next field. A bad sum in the very first header means the file is no
    // library; later on it means damage.
    if (std::sscanf(std::string(h + 148, 8).c_str(), "%lo", &stored) != 1 || stored != sum)
      return at == 0 ? "not an image library"
                     : "entry header at " + std::to_string(at) +
                           " is damaged (the programs find no entry from there on)";
    if (std::sscanf(std::string(h + 124, 12).c_str(), "%lo", &size) != 1)
      return "entry header at " + std::to_string(at) + " has no size";
    // A name that fills all 100 bytes has no NUL, so the length is bounded.
    const std::string name(h, strnlen(h, 100));
    // Tested before the entry is recorded, so each recorded entry lies within the file size and
    // entry_bytes never sizes its buffer from a promise the file can't hold.
    if (at + 512 + size > file_size)
      return "cut short in the entry " + name + " (" + std::to_string(size) +
             " bytes promised; the programs find no entry from there on)";
    // Only ordinary files are recorded ('0', or NUL in older archives). Other kinds, such as
    // folders, are stepped over.
    if (h[156] == '0' || h[156] == '\0') lib.entries[upper(name)] = {at + 512, size};
    // Data is padded to whole 512-byte blocks: a size of 1000 takes 1024, so with its header the
    // step is 1536. A size of 0 steps over the header alone.
    at += 512 + (size + 511) / 512 * 512;
  }
  // Without an end block, the listing is whole only if the last padded entry stops exactly at the
  // end of the file.
  return at == file_size ? "" : "cut short after its last entry";
}

// An entry's bytes; false when they cannot be read.
bool entry_bytes(io::File& f, const LibEntry& e, std::vector<uint8_t>& out) {
  // The caller's buffer is reused from entry to entry. An empty entry reads nothing and still
  // counts as read.
  out.resize(e.size);
  return fseeko(f.get(), static_cast<off_t>(e.offset), SEEK_SET) == 0 &&
         std::fread(out.data(), 1, out.size(), f.get()) == out.size();
}

class ResourceCheck {
 public:
  // Keeps a reference to out, so the vector must outlive this object; findings are appended and
  // earlier ones stay.
  ResourceCheck(const std::string& dir, std::vector<Finding>& out) : dir_(dir), out_(out) {}

  // A library file, open in f; false when it is missing or not a library.
  // A library damaged part way keeps the entries before the damage, as the
  // programs do.
  bool library(const char* name, io::File& f, Library& lib) {
    lib.path = find_file(dir_, name);
    std::error_code ec;
    // Only a regular file is opened. For anything else f stays closed and the library is reported
    // as missing.
    if (!lib.path.empty() && fs::is_regular_file(lib.path, ec)) f = io::File(lib.path, "rb");
    if (lib.path.empty() || !f) {
      add("missing", name, "missing");
      return false;
    }
    const uint64_t size = fs::file_size(lib.path, ec);
    const std::string problem = read_library(f, ec ? 0 : size, lib);
    if (!problem.empty()) add("library-damaged", name, problem);
    // Compares with the exact text read_library returns for a bad first header; a change of
    // wording there must be made here too. Other damage still gives true.
    return problem != "not an image library";
  }

  // Every picture and font of the library, decoded by the programs' own
  // decoders: what they cannot decode, they stop on.
  void pictures_and_fonts() {
    Library lib;
    io::File f;
    if (!library("RESOURCE.M01", f, lib)) return;
    // The names are in upper case because the keys of entries are. Absence is reported here, since
    // the loop below sees only entries that exist.
    for (const char* pic : {"TEBAT.PCX", "TEPIT.PCX", "HATS.PCX", "ZYRICON.PCX", "LSK2.PCX"})
      if (!lib.entries.count(pic))
        add("entry-missing", "RESOURCE.M01", std::string(pic) + ": missing");
    for (const char* font :
         {"EFONT.SYS", "MFONT.SYS", "AFONT.SYS", "BARFNT.SYS", "PFONT.SYS", "PIOFNT.SYS"})
      if (!lib.entries.count(font))
        add("entry-missing", "RESOURCE.M01", std::string(font) + ": missing");
    std::vector<uint8_t> bytes;
    for (const auto& [name, e] : lib.entries) {
      // The last four characters of a longer name, dot included: "HATS.PCX" gives ".PCX". In this
      // library every .SYS entry is decoded as a font.
      const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
      if (ext != ".PCX" && ext != ".SYS" && ext != ".GIF") continue;
      if (!entry_bytes(f, e, bytes)) {
        add("entry-unreadable", "RESOURCE.M01", name + ": cannot be read");
        continue;
      }
      const std::string problem = ext == ".PCX"   ? picture_problem(bytes)
                                  : ext == ".GIF" ? photo_problem(bytes)
                                                  : font_problem(bytes);
      if (!problem.empty()) add("entry-undecodable", "RESOURCE.M01", name + ": " + problem);
    }
  }

  void photos(const Teams& teams) {
    Library lib;
    io::File f;
    // The result is not needed: without a library, entries is empty, its loop does nothing, and
    // photos can still be found in the folder.
    library("RESOURCE.M04", f, lib);
    std::set<std::string> folder;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_, ec)) {
      // Any case of the folder's name matches, and if several folders match, their photos are
      // pooled.
      if (!e.is_directory(ec) || !formats::equal_nocase(e.path().filename().string(), "PHOTOS"))
        continue;
      for (const auto& p : fs::directory_iterator(e.path(), ec)) {
        std::string bytes;
        const std::string name = p.path().filename().string();
        if (!p.is_regular_file(ec) || upper(p.path().extension().string()) != ".GIF") continue;
        // Recorded before it is decoded, so a damaged photo is reported as undecodable and not a
        // second time as missing.
        folder.insert(upper(name));
        const std::string problem =
            read_whole(p.path().string(), bytes)
                ? photo_problem(std::vector<uint8_t>(bytes.begin(), bytes.end()))
                : "cannot be read";
        if (!problem.empty()) add("photo-undecodable", "PHOTOS/" + name, problem);
      }
    }
    std::vector<uint8_t> bytes;
    // Unlike in RESOURCE.M01, each entry is taken for a photo whatever its extension.
    for (const auto& [name, e] : lib.entries) {
      const std::string problem =
          entry_bytes(f, e, bytes) ? photo_problem(bytes) : "cannot be read";
      if (!problem.empty()) add("photo-undecodable", "RESOURCE.M04", name + ": " + problem);
    }
    for (const Place& p : teams.places) {
      BB_TFB tfb;
      // A team that can't be read is passed over here without a finding.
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
    if (path.empty() || !read_whole(path, b)) return add("missing", "ZYRHATS.RSC", "missing");
    // At least 609 bytes; a longer file passes. The comparison stops at the title's terminating
    // NUL, so that NUL must be in the file, but the filler after it isn't compared.
    if (b.size() < 33 + 48 * 12 || std::strncmp(b.data(), kMagic, 33) != 0)
      return add("cap-map-invalid", "ZYRHATS.RSC", "not a cap map (or cut short)");
    for (int k = 0; k < 48; ++k) {
      int16_t xy[2];
      // x and y follow the four-byte abbreviation: cap 0 has them at byte 37, cap 1 at byte 49.
      // These offsets are odd, so the numbers are copied, not read through a pointer.
      std::memcpy(xy, b.data() + 33 + 12 * k + 4, 4);
      if (xy[0] < 0 || xy[0] >= 640 || xy[1] < 0 || xy[1] >= 480)
        add("cap-off-sheet", "ZYRHATS.RSC",
            "cap " + std::to_string(k) + " at (" + std::to_string(xy[0]) + ", " +
                std::to_string(xy[1]) + ") lies off the cap sheet");
    }
  }

  void field_map() {
    // 55 fields of four numbers, x1 y1 x2 y2, one a line.
    const std::string path = find_file(dir_, "TEFIELDS.MAP");
    io::File f(path.empty() ? dir_ + "/TEFIELDS.MAP" : path, "r");
    if (!f) return add("missing", "TEFIELDS.MAP", "missing");
    for (int n = 0; n < 220; ++n) {
      std::string line;
      // n counts from 0, so n + 1 is the first line that is absent. A short file ends the check,
      // while a bad number is reported and the reading goes on.
      if (!textline::Next(f.get(), line))
        return add("field-map-short", "TEFIELDS.MAP",
                   "ends at line " + std::to_string(n + 1) + " (220 wanted)");
      const int limit = n % 2 == 0 ? 639 : 481;
      char* end = nullptr;
      const long v = std::strtol(line.c_str(), &end, 10);
      // An empty line needs its own test, because strtol would give 0 and leave end at the NUL,
      // just as for a valid zero. Anything left after the number, even a blank, is refused.
      if (line.empty() || *end != '\0' || v < 0 || v > limit)
        add("field-map-position", "TEFIELDS.MAP",
            "line " + std::to_string(n + 1) + ": '" + line + "' is not a screen position (0 to " +
                std::to_string(limit) + ")");
    }
  }

  void legend() {
    // 55 batter lines then 45 pitcher lines of "ABBR,description".
    const std::string path = find_file(dir_, "LEGEND.SYS");
    io::File f(path.empty() ? dir_ + "/LEGEND.SYS" : path, "r");
    if (!f) return add("missing", "LEGEND.SYS", "missing");
    for (int n = 1; n <= 100; ++n) {
      std::string line;
      const long at = std::ftell(f.get());
      if (!textline::Next(f.get(), line))
        return add("legend-short", "LEGEND.SYS",
                   "ends at line " + std::to_string(n) + " (100 wanted)");
      // The distance between the two positions includes the line ending: 254 characters and a
      // one-byte newline make 255 and pass, one character more is reported.
      if (std::ftell(f.get()) - at > 255)
        add("legend-long-line", "LEGEND.SYS",
            "line " + std::to_string(n) +
                " is longer than 254 characters (the pages read it as two)");
    }
  }

  void stat_map() {
    statorder::StatMap map;
    std::string problem;
    // Drops the first word of the message. If there is no space, npos + 1 wraps to 0 and the whole
    // message is kept.
    if (!load_stat_map(dir_, map, problem))
      add("stat-map-invalid", "TEREMAP.MAP", problem.substr(problem.find(' ') + 1));
  }

  void menus() {
    for (const char* name : {"ZYRTE.DDM", "ZYRSK.DDM"}) {
      std::string b;
      const std::string path = find_file(dir_, name);
      if (path.empty() || !read_whole(path, b)) {
        add("missing", name, "missing");
        continue;
      }
      DdmMenus menus;
      const DdmError e = ddm_decode(reinterpret_cast<const uint8_t*>(b.data()), b.size(), menus);
      if (e == DdmError::invalid) add("menu-invalid", name, "not a menu resource");
      if (e == DdmError::corrupt)
        add("menu-damaged", name, "a damaged menu resource (cut short or a text past its slot)");
    }
  }

 private:
  void add(const char* code, const std::string& file, const std::string& problem) {
    out_.push_back({file, problem, false, code, "", ""});
  }
  void team(const char* code, const std::string& key, const std::string& field,
            const std::string& file, const std::string& problem) {
    out_.push_back({file, problem, false, code, key, field});
  }

  // Reports a player whose photo is in neither place. The library and the folder must have been
  // listed before this is called, or each numbered photo would seem missing.
  void photo(const Place& p, const Library& lib, const std::set<std::string>& folder,
             const char* group, int slot, const char (&player)[20], const char* stat) {
    int16_t number;
    std::memcpy(&number, stat, 2);
    // A negative number means no photo; 0 is a number like any other and asks for PP000000.GIF.
    if (number < 0) return;
    char name[16];
    // Padded to six digits: 123 gives PP000123.GIF. An int16_t that isn't negative has at most
    // five digits, so the 12 characters and the NUL fit in 16.
    std::snprintf(name, sizeof name, "PP%06d.GIF", number);
    if (lib.entries.count(name) || folder.count(name)) return;
    out_.push_back({file_name(p),
                    p.key + " " + group + "[" + std::to_string(slot) + "] (" +
                        formats::field_string(player) + "): photo " + name +
                        " is neither in RESOURCE.M04 nor in PHOTOS",
                    true, "photo-missing", p.key,
                    std::string(group) + "[" + std::to_string(slot) + "].stats.photo"});
  }

  std::string dir_;
  std::vector<Finding>& out_;
};

}  // namespace

// Findings are added to out in the order of these calls. Each check opens its own files, and an
// early return from one doesn't keep the next from running. Only the photo check needs the teams.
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
