// The game's texts are bytes of the DOS code page 437; exports carry them as
// UTF-8. Bytes 1..127 stand for themselves.
#pragma once
#include <string>
#include <string_view>

namespace filetool {

// The bytes of a game text as UTF-8.
std::string to_utf8(std::string_view bytes);

// UTF-8 back to the game's bytes. False, with problem set ("'é' ... "), when
// the text is not valid UTF-8, holds a NUL, or holds a letter the code page
// has no byte for.
bool from_utf8(std::string_view text, std::string& bytes, std::string& problem);

}  // namespace filetool
