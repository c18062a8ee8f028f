/*
 * Makes up player names from syllable tables and looks up club nicknames by franchise number. A
 * name is five picks from the caller's generator, glued together by a join that drops a third
 * equal letter, and drawn again while it is too long. Since the generator is shared with the
 * caller, a change to a table's size or order, or to the length limit, alters the names a seed
 * gives and can shift later draws.
 */
#include "tools/zyrdata/names.h"

#include <iterator>

namespace zyrdata {
namespace {

constexpr const char* kFirstStart[] = {
    "Al",  "Bar",  "Cal", "Dar",  "Ed",   "Fen",  "Gar", "Hal", "Ith", "Jas",  "Kel", "Lon",
    "Mar", "Nor",  "Os",  "Per",  "Quen", "Rod",  "Sil", "Tor", "Ul",  "Vern", "Wal", "Yor",
    "Zeb", "Bran", "Cor", "Dell", "Em",   "Flet", "Gil", "Hub", "Lar", "Mil",  "Ros", "Ty"};
constexpr const char* kFirstEnd[] = {"",    "an",  "ey", "o",  "en",  "is", "y",  "er",
                                     "ton", "ric", "as", "ie", "vin", "um", "el", "ard"};

constexpr const char* kLastStart[] = {
    "Ab",   "Bram", "Cald", "Dun",  "Eck",  "Farr",  "Grell", "Hask", "Ingle", "Jerr",
    "Kest", "Lumm", "Marr", "Nob",  "Ost",  "Penn",  "Quill", "Rusk", "Stav",  "Thorn",
    "Ums",  "Vell", "Wick", "Yar",  "Zell", "Brock", "Corm",  "Dray", "Fosk",  "Gorm",
    "Holl", "Kipp", "Lark", "Mott", "Pell", "Rett",  "Sapp",  "Tull", "Wren",  "Brix"};
// The three empty entries are weights: they make a surname without a middle syllable more frequent
// than one with any particular middle.
constexpr const char* kLastMiddle[] = {"", "", "", "a", "e", "i", "o", "en", "er", "in"};
constexpr const char* kLastEnd[] = {"ley", "ton",  "worth", "berg", "ard",   "ick", "ow",   "man",
                                    "by",  "ford", "well",  "son",  "ett",   "ham", "wick", "more",
                                    "ly",  "stad", "ner",   "kin",  "ville", "cott"};

// Joined syllables never put one letter three times in a row ("Zellly").
std::string join(std::string a, const char* b) {
  // The test looks at the text built so far, so it works across the seam: "Zell" and "ley" give
  // "Zelley".
  for (const char* c = b; *c; ++c) {
    const size_t n = a.size();
    if (n >= 2 && a[n - 1] == *c && a[n - 2] == *c) continue;
    a += *c;
  }
  return a;
}

template <typename T, size_t N>
const char* pick(Rng& rng, const T (&list)[N]) {
  return list[rng.range(0, static_cast<int>(N) - 1)];
}

// Indexed by franchise number, so the order matters. With the size fixed at 38, a missing entry
// would be a null pointer.
constexpr const char* kNicknames[38] = {
    "Thunderbirds", "Harbormen", "Commons",    "Beacons", "Trolleys",    "Condors",    "Gales",
    "Lakeshores",   "Rivermen",  "Ironsides",  "Peaks",   "Motormen",    "Flamingos",  "Orbiters",
    "Fountains",    "Cattlemen", "Starlights", "Palms",   "Brewmasters", "Lakefronts", "Northmen",
    "Voyageurs",    "Knights",   "Hudsons",    "Meteors", "Acorns",      "Keystones",  "Liberty",
    "Forgemen",     "Surfers",   "Foghorns",   "Sound",   "Evergreens",  "Riverboats", "Archers",
    "Wranglers",    "Lynx",      "Statesmen"};

}  // namespace

std::string player_name(Rng& rng) {
  for (;;) {
    // One draw per statement: the order of function arguments is unspecified.
    const char* first_start = pick(rng, kFirstStart);
    const char* first_end = pick(rng, kFirstEnd);
    const char* last_start = pick(rng, kLastStart);
    const char* last_middle = pick(rng, kLastMiddle);
    const char* last_end = pick(rng, kLastEnd);
    const std::string first = join(first_start, first_end);
    const std::string last = join(join(last_start, last_middle), last_end);
    std::string name = first + " " + last;
    // The limit counts the space: "Quenton Ingleenworth" has 20 characters and is drawn again,
    // "Quenan Ingleenworth" has 19 and passes.
    if (name.size() <= 19) return name;
  }
}

// A number outside 0 to 37 gives an empty string, never null.
const char* team_nickname(int franchise) {
  return franchise >= 0 && franchise < static_cast<int>(std::size(kNicknames))
             ? kNicknames[franchise]
             : "";
}

}  // namespace zyrdata
