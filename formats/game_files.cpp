/*
 * Recognises a game directory by looking up its entries, turned to upper case, in one fixed list
 * of names.
 */
#include "formats/game_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace formats {

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

const std::vector<std::string>& game_file_names() {
  // Entries here must be in upper case, because game_files_in compares them with upper(name); a
  // lower-case letter would make an entry unmatchable.
  static const std::vector<std::string> names = {
      "RESOURCE.M01", "RESOURCE.M04", "ZYRTE.DDM",    "ZYRSK.DDM",    "TEFIELDS.MAP",
      "TEREMAP.MAP",  "ZYRHATS.RSC",  "LEGEND.SYS",   "PRINT.SYS",    "ZYR_94.MAP",
      "ZYR_94.BTR",   "ZYR_94FS.MAP", "ZYR_94FS.BTR", "LEAGUE_A.BLR", "LEAGUE_B.BLR",
      "LEAGUE_C.BLR", "LEAGUE_D.BLR"};
  return names;
}

std::vector<std::string> game_files_in(const std::string& dir) {
  std::vector<std::string> found;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return found;
  const std::vector<std::string>& names = game_file_names();
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (std::find(names.begin(), names.end(), upper(name)) == names.end()) continue;
    struct stat st {};
    // stat follows links, so a link to a regular file counts, while a folder with a game file's
    // name does not.
    if (::stat((dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) found.push_back(name);
  }
  ::closedir(d);
  // readdir promises no order, so sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

bool is_game_directory(const std::string& dir) {
  return !game_files_in(dir).empty();
}

}  // namespace formats
