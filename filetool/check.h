// The soundness check of a game directory: every file read as the programs
// read it, every problem found told with the file it lies in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "filetool/game_dir.h"

namespace filetool {

struct Finding {
  std::string file;
  std::string problem;
  // Not a fault: a photo number with no photo is a player the pages show
  // with "No Photo".
  bool note = false;
  // For check --json: a stable name of the kind of problem, and the team
  // and its field where the problem lies in one.
  std::string code;
  std::string key, field;
};

// The team databases, the league files, the codes of every team record, the
// team extract files and a journal left by a crash.
void check_data(const std::string& dir, const Teams& teams, std::vector<Finding>& out);
// The picture and font library, the photos, the cap map, the field and stat
// maps, the legend and the menu resources.
void check_resources(const std::string& dir, const Teams& teams, std::vector<Finding>& out);

// A picture, photo or font decoded as the programs decode them: "" when
// they can, else why not.
std::string picture_problem(const std::vector<uint8_t>& bytes);
std::string photo_problem(const std::vector<uint8_t>& bytes);
std::string font_problem(const std::vector<uint8_t>& bytes);

// Why PCX, GIF and BDF bytes do not hold what their headers promise ("" when
// nothing is found): the words for a decoder's refusal.
std::string pcx_problem(const std::string& bytes);
std::string gif_problem(const std::string& bytes);
std::string bdf_problem(const std::string& text);

}  // namespace filetool
