// check: whether PCX pictures, GIF photos and BDF fonts decode as the
// programs decode them (the same decoders), and, where they do not, what in
// the bytes is wrong.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>

#include "codecs/bdf.h"
#include "codecs/gif.h"
#include "codecs/palette.h"
#include "codecs/pcx.h"
#include "filetool/check.h"

namespace filetool {

namespace {

// Little-endian: bytes 0x80 0x02 give 640. The casts keep bytes of 0x80 and above from going
// negative, and at + 1 must lie inside b.
int u16(const std::string& b, std::size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}

}  // namespace

// Called once the decoder has refused the bytes. The size test must stay first, since the later
// ones index the header up to byte 67; an empty result means that no fault was found.
std::string pcx_problem(const std::string& b) {
  if (b.size() < 128 || b[0] != 10) return "not a PCX picture";
  if (b[2] != 1) return "not run-length encoded";
  const int bits = static_cast<uint8_t>(b[3]), planes = static_cast<uint8_t>(b[65]);
  // The corners are inclusive, hence the + 1: 0 to 639 is a width of 640. Corners in the wrong
  // order give a value below 1 and are refused below.
  const int width = u16(b, 8) - u16(b, 4) + 1, height = u16(b, 10) - u16(b, 6) + 1;
  const int line = u16(b, 66);
  if (bits != 1 || planes != 4) return "not a 16-colour picture of four planes";
  if (width < 1 || width > 640 || height < 1 || height > 480)
    return "its size " + std::to_string(width) + " x " + std::to_string(height) +
           " is not within 640 x 480";
  // One bit a pixel in each plane, so 80 bytes a line cover 640 pixels.
  if (line * 8 < width || line > 1024) return "its line length does not fit its width";
  // The runs must give every byte of every plane of every line.
  const long wanted = static_cast<long>(height) * planes * line;
  long got = 0;
  std::size_t at = 128;
  while (got < wanted && at < b.size()) {
    const auto c = static_cast<uint8_t>(b[at++]);
    // Two top bits set mark a run: 0xC5 and the byte after it stand for five bytes. Any other byte
    // stands for itself.
    if ((c & 0xC0) == 0xC0) {
      // A run whose value byte is missing adds nothing to the count.
      if (at >= b.size()) break;
      ++at;
      got += c & 0x3F;
    } else {
      ++got;
    }
  }
  if (got < wanted)
    return "its pixels end after " + std::to_string(got) + " of " + std::to_string(wanted) +
           " bytes";
  return "";
}

// Walks the block structure without unpacking the pixels, so damage inside the compressed data
// comes back as an empty string, which photo_problem words itself.
std::string gif_problem(const std::string& b) {
  if (b.size() < 13 || (b.compare(0, 6, "GIF87a") != 0 && b.compare(0, 6, "GIF89a") != 0))
    return "not a GIF picture";
  std::size_t at = 13;
  const auto flags = static_cast<uint8_t>(b[10]);
  // A colour table holds three bytes for each of 2^(n+1) colours: n = 7 skips 768 bytes. A jump
  // past the end is caught by the loop's own test.
  if (flags & 0x80) at += 3u << ((flags & 7) + 1);
  // The sub-blocks from at; false when they run past the end.
  auto skip_blocks = [&]() {
    while (at < b.size()) {
      const auto n = static_cast<uint8_t>(b[at++]);
      if (n == 0) return true;
      at += n;
    }
    return false;
  };
  bool image = false;
  while (at < b.size()) {
    const auto kind = static_cast<uint8_t>(b[at++]);
    if (kind == 0x3B) return image ? "" : "holds no image";
    if (kind == 0x21) {
      ++at;
      if (!skip_blocks()) break;
    } else if (kind == 0x2C) {
      // Nine bytes of image descriptor and the code size byte must be there before the flags at at
      // + 8 are read.
      if (at + 10 > b.size()) break;
      const auto local = static_cast<uint8_t>(b[at + 8]);
      at += 9;
      if (local & 0x80) at += 3u << ((local & 7) + 1);
      ++at;  // the code size
      if (!skip_blocks()) break;
      image = true;
    } else {
      return "holds a block of unknown kind";
    }
  }
  // Reached when the bytes run out before the trailer; one complete image is enough to find no
  // fault.
  return image ? "" : "is cut short";
}

std::string bdf_problem(const std::string& text) {
  std::istringstream in(text);
  std::string word;
  if (!(in >> word) || word != "STARTFONT") return "not a BDF font";
  long chars = -1, started = 0, ended = 0, bitmaps = 0;
  bool end = false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    if (!(l >> word)) continue;
    // A CHARS line without a number stops here, so chars keeps -1 only when there is no such line
    // at all.
    if (word == "CHARS" && !(l >> chars)) return "its CHARS line holds no count";
    started += word == "STARTCHAR";
    bitmaps += word == "BITMAP";
    ended += word == "ENDCHAR";
    end = end || word == "ENDFONT";
  }
  if (chars < 1) return "names no characters";
  // A character counts as whole only with all three of its marks: three STARTCHAR and BITMAP but
  // two ENDCHAR make two.
  const long whole = std::min({started, ended, bitmaps});
  if (whole != chars)
    return "promises " + std::to_string(chars) + " characters and holds " + std::to_string(whole) +
           " whole ones";
  // The smallest count can match the promise while another is larger, as with a fourth STARTCHAR
  // after three whole characters.
  if (started != ended || started != bitmaps) return "holds a character cut short";
  if (!end) return "is cut short (no ENDFONT)";
  return "";
}

namespace {

std::string as_text(const std::vector<uint8_t>& b) {
  return std::string(b.begin(), b.end());
}

}  // namespace

// The decoder alone decides; the header is examined only to explain a refusal, so pcx_problem
// never fails a picture that decodes.
std::string picture_problem(const std::vector<uint8_t>& b) {
  pcx::Image img;
  if (pcx::decode(b.data(), b.size(), palette::kStandard, img) == 0) return "";
  const std::string why = pcx_problem(as_text(b));
  return "the programs cannot decode it" + (why.empty() ? std::string() : " (" + why + ")");
}

std::string photo_problem(const std::vector<uint8_t>& b) {
  gif::Image img;
  if (gif::decode(b.data(), b.size(), palette::kStandard, img) == 0) return "";
  const std::string why = gif_problem(as_text(b));
  return "the programs cannot decode it" +
         (why.empty() ? std::string(" (its picture data is damaged)") : " (" + why + ")");
}

std::string font_problem(const std::vector<uint8_t>& b) {
  auto font = std::make_unique<text::Font>();
  if (text::parse_bdf(b.data(), b.size(), *font) == 0) return "";
  const std::string why = bdf_problem(as_text(b));
  return "the programs cannot load this font" +
         (why.empty() ? std::string(" (a character's lines are damaged)") : " (" + why + ")");
}

}  // namespace filetool
