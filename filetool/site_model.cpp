// zyrtool site: the directory read into the site's model. Every record and
// picture is read as the programs read it; one that cannot be read becomes a
// line of the "not shown" list, never a hole in a page.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "codecs/gif.h"
#include "codecs/library.h"
#include "codecs/palette.h"
#include "codecs/pcx.h"
#include "codecs/png.h"
#include "filetool/code_page.h"
#include "filetool/history_view.h"
#include "filetool/record_fields.h"
#include "filetool/site.h"
#include "filetool/store.h"
#include "formats/capmap.h"
#include "formats/field.h"
#include "formats/league_file.h"
#include "io/history.h"
#include "io/read_whole.h"

namespace filetool::site {

namespace fs = std::filesystem;

namespace {

// Reads the game directory into the model that the pages are later made from. read_model runs the
// stages in a fixed order: team records first, then the photos their rosters name, then the
// leagues and the history, since the last two store indexes into the finished list of teams. The
// cap sheet is read before the photos because its palette colours them. Pictures are turned into
// PNG bytes in Model::files, and the model's records keep their paths. A failed stage mostly adds
// a line to not_shown and leaves the rest to go on; a directory whose teams cannot be opened ends
// the reading.
constexpr std::size_t kMaxPicture = 64u << 20;  // as the programs bound a picture file
// team_page writes the same 76 by 59 into its img element, so the two places must change together.
constexpr int kCapWidth = 76, kCapHeight = 59;  // a cap's box on the cap sheet

// Gives each place a file name of its own, since the prefix tells the source and the slot tells
// the place in it: slot 3 of the major database is major-3, slot 5 of league 1 is B-5.
std::string source_name(const Place& p) {
  switch (p.source) {
    case Source::major:
      return "major-" + std::to_string(p.slot);
    case Source::farm:
      return "farm-" + std::to_string(p.slot);
    case Source::league:
      break;
  }
  return std::string(1, static_cast<char>('A' + p.league)) + "-" + std::to_string(p.slot);
}

// Looks at the fourth and fifth characters and ignores what follows, so the result lies in 1900 to
// 1999 or is -1: a key ending in 05 gives 1905. The casts keep isdigit defined for bytes above
// 127.
int year_of(const std::string& key) {
  if (key.size() < 5 || !std::isdigit(static_cast<unsigned char>(key[3])) ||
      !std::isdigit(static_cast<unsigned char>(key[4])))
    return -1;
  return 1900 + (key[3] - '0') * 10 + (key[4] - '0');
}

// The cap sheet and where each franchise's cap lies on it.
struct Caps {
  // Set as the last step of read_caps; until then the map and the sheet may be empty or half
  // filled and must not be used.
  bool usable = false;
  pcx::Image sheet;
  capmap::CapMap map;
};

// Needs the map, the library and the picture together. The first of them to fail adds one line to
// not_shown and returns caps that are not usable, so a missing cap file costs the caps and nothing
// more.
Caps read_caps(const std::string& dir, const library::Library* gxlib, Model& m) {
  Caps caps;
  const std::string rsc = find_file(dir, "ZYRHATS.RSC");
  std::vector<uint8_t> bytes;
  if (rsc.empty()) {
    m.not_shown.push_back("ZYRHATS.RSC: missing; no team shows its cap");
    return caps;
  }
  if (!io::read_whole(rsc, kMaxPicture, bytes).ok() ||
      !capmap::Parse(bytes.data(), bytes.size(), caps.map)) {
    m.not_shown.push_back("ZYRHATS.RSC: not a cap map; no team shows its cap");
    return caps;
  }
  // A null library means open_library has already written its own line; this one then follows it
  // in the list.
  if (!gxlib || library::read(*gxlib, "HATS.PCX", bytes) != 0) {
    m.not_shown.push_back("HATS.PCX: not in RESOURCE.M01; no team shows its cap");
    return caps;
  }
  if (pcx::decode(bytes.data(), bytes.size(), palette::kStandard, caps.sheet) != 0) {
    m.not_shown.push_back("HATS.PCX: the picture cannot be decoded; no team shows its cap");
    return caps;
  }
  caps.usable = true;
  return caps;
}

// The cap of a key as the roster page copies it from the sheet, clipped to
// the sheet; "" when the map holds no cap for the key.
std::string cap_png(const Caps& caps, const std::string& key, Model& m) {
  if (!caps.usable) return "";
  const capmap::HatRecord* h = capmap::Find(caps.map, key);
  if (!h) return "";
  // Find returns a pointer into hatrec, so the subtraction gives the record's index. Naming the
  // picture by that index lets teams with the same record share one file, and the check below
  // saves making it twice.
  const int index = static_cast<int>(h - caps.map.hatrec);
  const std::string path = "img/cap-" + std::to_string(index) + ".png";
  if (m.files.count(path)) return path;
  const int x0 = h->x, y0 = h->y;
  // Pixels outside the sheet keep index 0. On a sheet 640 wide, a cap at x 600 gets its columns 0
  // to 39 copied and its columns 40 to 75 left at 0.
  std::vector<uint8_t> px(static_cast<std::size_t>(kCapWidth) * kCapHeight, 0);
  for (int y = 0; y < kCapHeight; ++y)
    for (int x = 0; x < kCapWidth; ++x) {
      const int sx = x0 + x, sy = y0 + y;
      if (sx >= 0 && sy >= 0 && sx < caps.sheet.width && sy < caps.sheet.height)
        px[static_cast<std::size_t>(y) * kCapWidth + x] =
            caps.sheet.px[static_cast<std::size_t>(sy) * caps.sheet.width + sx];
    }
  const std::vector<uint8_t> png =
      png::encode_indexed(kCapWidth, kCapHeight, px, caps.sheet.palette);
  if (png.empty()) return "";
  m.files[path] = std::string(png.begin(), png.end());
  return path;
}

// A photo as the roster page finds it: the photo library first, then the
// PHOTOS folder; decoded against the cap sheet's palette, the display
// palette the editor shows it in.
Photo read_photo(const std::string& dir, const library::Library* photolib, const uint8_t pal[48],
                 int number, Model& m) {
  char name[32];
  // The number is padded to six digits, so 1080 asks for PP001080.GIF.
  std::snprintf(name, sizeof name, "PP%06d.GIF", number);
  std::vector<uint8_t> bytes;
  std::string where;
  // The library wins over the folder. A photo that is listed there but cannot be read is not
  // looked for in PHOTOS; it counts as found, without a picture.
  if (photolib && library::find(*photolib, name) == 0) {
    where = std::string("RESOURCE.M04 ") + name;
    if (library::read(*photolib, name, bytes) != 0) {
      m.not_shown.push_back(where + ": cannot be read; the placard is shown");
      return {"", true};
    }
  } else {
    std::string folder;
    std::error_code ec;
    // The folder is searched for by comparing names without regard to case, because a file system
    // may tell photos from PHOTOS. The error_code forms end the loop on a failure instead of
    // throwing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (formats::equal_nocase(it->path().filename().string(), "PHOTOS") && it->is_directory(ec))
        folder = it->path().string();
    const std::string file = folder.empty() ? "" : find_file(folder, name);
    // A photo that is in neither place is an ordinary case: it gets the placard and no line in
    // not_shown.
    if (file.empty()) return {"", false};
    where = std::string("PHOTOS/") + fs::path(file).filename().string();
    if (!io::read_whole(file, kMaxPicture, bytes).ok()) {
      m.not_shown.push_back(where + ": cannot be read; the placard is shown");
      return {"", true};
    }
  }
  gif::Image img;
  if (gif::decode(bytes.data(), bytes.size(), pal, img) != 0) {
    m.not_shown.push_back(where + ": the picture cannot be decoded; the placard is shown");
    return {"", true};
  }
  // The palette written here must be the one given to the decoder above, since the pixels are
  // indexes into it.
  const std::vector<uint8_t> png = png::encode_indexed(img.width, img.height, img.px, pal);
  if (png.empty()) return {"", true};
  char path[40];
  std::snprintf(path, sizeof path, "img/pp%06d.png", number);
  m.files[path] = std::string(png.begin(), png.end());
  return {path, true};
}

// The text in what tells the reader of the site what the loss means and ends the line in
// not_shown. On false the callers pass a null library on.
bool open_library(const std::string& dir, const char* name, library::Library& lib, Model& m,
                  const char* what) {
  const std::string path = find_file(dir, name);
  if (path.empty()) {
    m.not_shown.push_back(std::string(name) + ": missing; " + what);
    return false;
  }
  if (library::open_path(path, lib) != 0) {
    m.not_shown.push_back(std::string(name) + ": not an image library; " + what);
    return false;
  }
  return true;
}

// The history walked from the newest change back: the records as they are
// now are the state after the newest change; laying a change's old bytes
// over the state after it gives the state before it.
void read_changes(const std::string& dir, Model& m) {
  std::error_code ec;
  bool any = false;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    any = any || formats::equal_nocase(it->path().filename().string(), io::kHistoryDir);
  // A directory without a history folder has no kept changes, which is not worth a line in
  // not_shown.
  if (!any) return;
  std::vector<io::HistoryEntry> entries;
  std::vector<int> damaged;
  if (const io::Status s = io::list_history(dir, entries, &damaged); !s.ok()) {
    m.not_shown.push_back(std::string(io::kHistoryDir) +
                          ": the history cannot be read: " + reason_of(s));
    return;
  }
  // A working copy of the records, by the same index as m.teams, which is wound back change by
  // change while the model keeps the records as they are now.
  std::vector<BB_TFB> state;
  state.reserve(m.teams.size());
  for (const Team& t : m.teams) state.push_back(t.tfb);
  for (int n : damaged)
    m.not_shown.push_back(std::string(io::kHistoryDir) + "/" + io::history_file_name(n) +
                          ": damaged; change " + std::to_string(n) + " is not shown");
  // Walking from the back counts on the entries standing oldest first. The result in m.changes is
  // then newest first, as the changes page prints it.
  for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
    ChangeView v;
    // Walking back past a damaged change, its old bytes are missing from
    // the state: the fields of every older change are not told.
    for (int n : damaged)
      if (n > e->number) v.after_damaged = std::max(v.after_damaged, n);
    // after_damaged is now the highest damaged number above this change, or 0. With 5 and 9
    // damaged, change 10 gets 0, and changes 7 and 4 both get 9.
    v.number = e->number;
    v.time = e->record.time;
    v.program = e->record.change.program;
    v.command = e->record.change.command;
    v.key = e->record.change.key;
    for (std::size_t i = 0; i < m.teams.size(); ++i) {
      BB_TFB before = state[i];
      if (v.after_damaged) continue;
      lay_old_bytes(m.teams[i].place, e->record, before);
      // Laying the old bytes leaves a team the change did not touch as it was, so equal bytes mean
      // there is nothing to show for it.
      if (std::memcmp(&before, &state[i], sizeof before) == 0) continue;
      ChangeView::TeamChange tc;
      tc.team = static_cast<int>(i);
      // The list can stay empty although the bytes differ, when no known field covers them; the
      // changes page has a sentence for that case.
      for (const Change& ch : compare(before, state[i]))
        tc.fields.push_back({std::string(ch.field->name), ch.before, ch.after});
      v.teams.push_back(std::move(tc));
      // The next older change starts from this state. Without this step its new values would be
      // read from the wrong moment.
      state[i] = before;
    }
    m.changes.push_back(std::move(v));
  }
}

}  // namespace

// Stops at the first NUL or at the field's end, so a name that fills its field without a NUL is
// read whole and not beyond.
std::string name_of(const char* field, std::size_t size) {
  std::size_t n = 0;
  while (n < size && field[n]) ++n;
  return to_utf8(std::string_view(field, n));
}

// Statistics are 16-bit numbers, so index 16 lies 32 bytes into pstat. Copying the bytes avoids
// any demand on alignment. The index is not checked; the caller keeps it within the record.
int stat(const BATTERDATA& b, int index) {
  int16_t v;
  std::memcpy(&v, reinterpret_cast<const char*>(&b) + offsetof(BATTERDATA, pstat) + 2 * index, 2);
  return v;
}
int stat(const PITCHERDATA& p, int index) {
  int16_t v;
  std::memcpy(&v, reinterpret_cast<const char*>(&p) + offsetof(PITCHERDATA, pstat) + 2 * index, 2);
  return v;
}
// The photo number is kept among the statistics and is signed like them; the pages treat a
// negative one as no number.
int photo_number(const BATTERDATA& b) {
  return stat(b, formats::kBatterPhotoStat);
}
int photo_number(const PITCHERDATA& p) {
  return stat(p, formats::kPitcherPhotoStat);
}

bool read_model(const Context& c, Model& m) {
  m.dir = c.dir;
  Teams teams;
  // The one failure that stops the whole reading; from here on a problem is recorded and the work
  // continues.
  if (!open_teams(c, teams)) return false;
  for (const std::string& p : teams.problems) m.not_shown.push_back(p);

  library::Library gxlib, photolib;
  const bool have_gx = open_library(c.dir, "RESOURCE.M01", gxlib, m, "no team shows its cap");
  const bool have_photos =
      open_library(c.dir, "RESOURCE.M04", photolib, m, "photos are taken from PHOTOS only");
  Caps caps = read_caps(c.dir, have_gx ? &gxlib : nullptr, m);
  // The cap sheet's palette is the display palette of the roster pages.
  uint8_t pal[48];
  // Starts from the standard palette, so photos still have colours when there is no usable cap
  // sheet to take them from.
  std::memcpy(pal, palette::kStandard, sizeof pal);
  if (caps.usable) std::memcpy(pal, caps.sheet.palette, sizeof pal);

  // The same player can stand in many rosters; the set makes each photo be read and converted
  // once.
  std::set<int> numbers;
  for (const Place& p : teams.places) {
    Team t;
    t.place = p;
    if (const io::Error e = read_place(p, t.tfb); e != io::Error::none) {
      m.not_shown.push_back(p.key + " (" + where(p) + ", " + file_name(p) +
                            "): the record cannot be read: " + io::error_text(e));
      // A skipped record leaves no gap, so indexes into m.teams can differ from those into
      // teams.places. Everything later uses the former.
      continue;
    }
    t.page = "team/" + source_name(p) + ".html";
    t.title = name_of(t.tfb.city, sizeof t.tfb.city);
    t.year = year_of(p.key);
    t.batters = count_batters(t.tfb);
    t.pitchers = count_pitchers(t.tfb);
    // The record's own file name chooses the cap, and the key stands in when that field is empty.
    t.cap = cap_png(
        caps,
        formats::field_string(t.tfb.fname).empty() ? p.key : formats::field_string(t.tfb.fname), m);
    for (int i = 0; i < t.batters; ++i) numbers.insert(photo_number(t.tfb.bd[i]));
    for (int i = 0; i < t.pitchers; ++i) numbers.insert(photo_number(t.tfb.pd[i]));
    m.teams.push_back(std::move(t));
  }
  for (int n : numbers)
    if (n >= 0) m.photos[n] = read_photo(c.dir, have_photos ? &photolib : nullptr, pal, n, m);

  for (int league = 0; league < formats::kLeagues; ++league) {
    const std::string path = find_file(c.dir, formats::league_file_name(league));
    if (path.empty()) continue;
    League l;
    l.number = league;
    l.file = fs::path(path).filename().string();
    BB_LEAGUE_HEADER header;
    // After an error the data is kept if it still counts some teams; otherwise it is zeroed, so
    // the home page finds no conferences in it instead of half-read ones.
    if (formats::read_league_front(path, header, l.data) != io::Error::none &&
        formats::team_count(l.data) == 0)
      std::memset(&l.data, 0, sizeof l.data);
    for (int i = 0; i < static_cast<int>(m.teams.size()); ++i)
      if (m.teams[i].place.source == Source::league && m.teams[i].place.league == league)
        l.teams.push_back(i);
    m.leagues.push_back(l);
  }
  // Runs last because it copies the records of m.teams and stores indexes into that list.
  read_changes(c.dir, m);
  return true;
}

}  // namespace filetool::site
