// The captions of the roster pages: the same texts at the same places on
// every page drawn, so each one's ink is found once and then set directly.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

class CaptionSet {
 public:
  // Draws s centred on x with its top at y, in colour fg in the current font
  // and the transparent face, as aligntext(s, x, y, 1) would. Slot n keeps the ink of the
  // text last drawn through it, found again when the text, the place, the
  // colour, the font or the face differ.
  void Draw(size_t slot, std::string_view s, int x, int y, int fg);

 private:
  struct Caption {
    std::string text;
    int x = 0, y = 0, fg = -1, face = 0;
    const text::Font* font = nullptr;
    std::vector<int> ink;  // offsets into the screen
  };
  std::vector<Caption> slots_;
};
