// zyrtool site: the game directory as a static website, made from the files
// as they are. The model is read first (teams, pictures, history), then the
// pages are made from it in memory and written as one folder.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "filetool/commands.h"
#include "filetool/game_dir.h"
#include "formats/league_file.h"

namespace filetool {

int run_site(const Context& c, const std::string& out_dir);

namespace site {

struct Team {
  Place place;
  BB_TFB tfb;
  std::string page;   // "team/major-3.html", from the site's root
  std::string title;  // the record's title, UTF-8
  int year = -1;      // from the key's two digits (ATL94: 1994), -1 without them
  int batters = 0, pitchers = 0;
  std::string cap;  // "img/cap-7.png", "" when there is none to show
};

struct League {
  int number = 0;    // 0..3 for A..D
  std::string file;  // as found in the directory
  BB_LEAGUE_DATA data{};
  std::vector<int> teams;  // indexes into Model::teams, in slot order
};

struct Photo {
  std::string png;  // "img/pp001080.png"; "" when it could not be shown
  bool found = false;
};

// One kept change as the changes page shows it: each team it touched, with
// its fields before and after that change.
struct ChangeView {
  int number = 0;
  int64_t time = 0;
  std::string program, command, key;
  int after_damaged = 0;  // a damaged newer change, which hides this one's fields
  struct TeamChange {
    int team = -1;                                   // index into Model::teams
    std::vector<std::array<std::string, 3>> fields;  // name, old, new
  };
  std::vector<TeamChange> teams;
};

struct Model {
  std::vector<Team> teams;  // the databases, then the leagues, as list_teams gives them
  std::vector<League> leagues;
  std::map<int, Photo> photos;      // by photo number, for every number a roster holds
  std::vector<ChangeView> changes;  // newest first
  std::vector<std::string> not_shown;
  // Files beside the pages (pictures), path from the root to bytes.
  std::map<std::string, std::string> files;
  std::string dir;
};

// Reads the directory into a model; false (with the reason on c.err) only
// when it is not a game directory at all.
bool read_model(const Context& c, Model& m);

// Every page and asset of the site, path from the root to its bytes.
std::map<std::string, std::string> make_pages(const Model& m);

// Shared by the pages.
std::string html(const std::string& utf8);                 // escaped for text and attributes
std::string name_of(const char* field, std::size_t size);  // a game text as UTF-8
int photo_number(const BATTERDATA& b);
int photo_number(const PITCHERDATA& p);
int stat(const BATTERDATA& b, int index);
int stat(const PITCHERDATA& p, int index);

}  // namespace site
}  // namespace filetool
