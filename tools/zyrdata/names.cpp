#include "tools/zyrdata/names.h"

#include <iterator>

namespace zyrdata {
namespace {

constexpr const char* kFirstStart[] = {
    "Al",  "Bar", "Cal", "Dar", "Ed",  "Fen", "Gar", "Hal", "Ith", "Jas", "Kel", "Lon",
    "Mar", "Nor", "Os",  "Per", "Quen", "Rod", "Sil", "Tor", "Ul",  "Vern", "Wal", "Yor",
    "Zeb", "Bran", "Cor", "Dell", "Em",  "Flet", "Gil", "Hub", "Lar", "Mil", "Ros", "Ty"};
constexpr const char* kFirstEnd[] = {"", "an", "ey", "o", "en", "is", "y", "er", "ton",
                                     "ric", "as", "ie", "vin", "um", "el", "ard"};

constexpr const char* kLastStart[] = {
    "Ab",   "Bram",  "Cald", "Dun",  "Eck",  "Farr", "Grell", "Hask", "Ingle", "Jerr",
    "Kest", "Lumm",  "Marr", "Nob",  "Ost",  "Penn", "Quill", "Rusk", "Stav",  "Thorn",
    "Ums",  "Vell",  "Wick", "Yar",  "Zell", "Brock", "Corm", "Dray", "Fosk",  "Gorm",
    "Holl", "Kipp",  "Lark", "Mott", "Pell", "Rett",  "Sapp", "Tull", "Wren",  "Brix"};
constexpr const char* kLastMiddle[] = {"", "", "", "a", "e", "i", "o", "en", "er", "in"};
constexpr const char* kLastEnd[] = {"ley", "ton", "worth", "berg", "ard", "ick", "ow",  "man",
                                    "by",  "ford", "well", "son",  "ett", "ham", "wick", "more",
                                    "ly",  "stad", "ner",  "kin",  "ville", "cott"};

template <typename T, size_t N>
const char* pick(Rng& rng, const T (&list)[N]) {
  return list[rng.range(0, static_cast<int>(N) - 1)];
}

constexpr const char* kNicknames[38] = {
    "Thunderbirds", "Harbormen",  "Commons",    "Beacons",    "Trolleys",   "Condors",
    "Gales",        "Lakeshores", "Rivermen",   "Ironsides",  "Peaks",      "Motormen",
    "Flamingos",    "Orbiters",   "Fountains",  "Cattlemen",  "Starlights", "Palms",
    "Brewmasters",  "Lakefronts", "Northmen",   "Voyageurs",  "Knights",    "Hudsons",
    "Meteors",      "Acorns",     "Keystones",  "Liberty",    "Forgemen",   "Surfers",
    "Foghorns",     "Sound",      "Evergreens", "Riverboats", "Archers",    "Wranglers",
    "Lynx",         "Statesmen"};

}  // namespace

std::string player_name(Rng& rng) {
  for (;;) {
    std::string first = std::string(pick(rng, kFirstStart)) + pick(rng, kFirstEnd);
    std::string last =
        std::string(pick(rng, kLastStart)) + pick(rng, kLastMiddle) + pick(rng, kLastEnd);
    std::string name = first + " " + last;
    if (name.size() <= 19) return name;
  }
}

const char* team_nickname(int franchise) {
  return franchise >= 0 && franchise < static_cast<int>(std::size(kNicknames))
             ? kNicknames[franchise]
             : "";
}

}  // namespace zyrdata
