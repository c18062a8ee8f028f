// GIF pictures from a file or the library into a buffer.
#include "platform/gif.h"

#include <vector>

#include "platform/dos.h"
#include "platform/screen.h"

namespace gif {
namespace {

// Reads a whole GIF into memory, decodes it against the current screen palette and copies the
// pixels into a new buffer, stopping with a negative code at the first step that fails.
constexpr long kMaxFile = 64L << 20;

int to_buffer(const uint8_t* data, size_t size, int memtype, vbuffer::Buffer& b) {
  uint8_t pal[48];
  screen::get_palette(pal);
  Image img;
  // Decoding comes before vbuffer::create, so a damaged picture leaves b as it was.
  if (decode(data, size, pal, img) != 0) return -2;
  if (vbuffer::create(b, memtype, img.width, img.height) != 0) return -3;
  b.px.assign(img.px.begin(), img.px.end());
  return 0;
}

}  // namespace

int file_to_buffer(const std::string& path, int memtype, vbuffer::Buffer& b) {
  std::vector<uint8_t> data;
  // A file over 64 MiB gives -2, the same code as a damaged picture.
  if (int rc = dos::read_whole(path, data, kMaxFile); rc != 0) return rc;
  return to_buffer(data.data(), data.size(), memtype, b);
}

int lib_to_buffer(const library::Library& lib, const std::string& name, int memtype,
                  vbuffer::Buffer& b) {
  std::vector<uint8_t> data;
  if (library::read(lib, name, data) != 0) return -1;
  return to_buffer(data.data(), data.size(), memtype, b);
}

}  // namespace gif
