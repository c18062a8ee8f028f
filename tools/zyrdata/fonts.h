// The game's bitmap fonts, rendered at build time (tools/fontgen) as BDF text.
#pragma once
#include <string>
#include <vector>

namespace zyrdata {

struct FontFile {
  const char* name;  // entry name in the image library
  std::string bdf;
};

// EFONT.SYS, mfont.sys, BARFNT.SYS, afont.sys, PFONT.SYS, PIOFNT.SYS.
const std::vector<FontFile>& font_files();

}  // namespace zyrdata
