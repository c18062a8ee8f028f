// PCX pictures: the library, buffer and screen entry points of the decoder.
#include "platform/pcx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dos.h"
#include "platform/screen.h"

namespace pcx {
namespace {

// The limit file_to_screen() hands to dos::read_whole(): 64 << 20 is 67108864 bytes.
constexpr long kMaxFile = 64L << 20;

}  // namespace

int decode(const uint8_t* data, size_t size, Image& out) {
  uint8_t pal[48];
  screen::get_palette(pal);
  return decode(data, size, pal, out);
}

// The picture is decoded whole before b is written, so a failure leaves the buffer as it was. The
// decode also comes before the buffer check: a damaged picture gives -2 even if the buffer is not
// valid.
int lib_to_buffer(const library::Library& lib, const std::string& name, vbuffer::Buffer& b, int x,
                  int y) {
  library::Bytes data;
  if (library::read(lib, name, data) != 0) return -1;
  Image img;
  if (decode(data.data(), data.size(), img) != 0) return -2;
  if (!b.valid()) return -3;
  // The columns of the picture that fall inside the buffer.
  const long first = std::max(0L, -long{x}), last = std::min(long{img.width}, long{b.width} - x);
  for (int row = 0; row < img.height && first < last; ++row) {
    const long by = long{y} + row;
    if (by < 0 || by >= b.height) continue;
    // With x = -10, a picture 100 wide and a buffer 640 wide, first is 10 and last is 100: 90
    // bytes go from picture column 10 to buffer column 0.
    std::memcpy(&b.px[static_cast<size_t>(by) * b.width + x + first],
                &img.px[static_cast<size_t>(row) * img.width + first],
                static_cast<size_t>(last - first));
  }
  return 0;
}

int lib_into_buffer(const library::Library& lib, const std::string& name, vbuffer::Buffer& b) {
  library::Bytes data;
  if (library::read(lib, name, data) != 0) return -1;
  // Checked before decoding, because decode_into() writes straight into b.px.
  if (!b.valid()) return -3;
  uint8_t display[48];
  screen::get_palette(display);
  return decode_into(data.data(), data.size(), display, b.px.data(), b.width, b.height) == 0 ? 0
                                                                                             : -2;
}

int lib_palette(const library::Library& lib, const std::string& name, uint8_t pal[48]) {
  library::Bytes data;
  if (library::read(lib, name, data) != 0) return -1;
  uint8_t display[48];
  screen::get_palette(display);
  return palette_of(data.data(), data.size(), display, pal) == 0 ? 0 : -2;
}

int screen_to_file(const std::string& path) {
  Image img;
  img.width = screen::kWidth;
  img.height = screen::kHeight;
  img.px.assign(screen::pixels(), screen::pixels() + screen::kWidth * screen::kHeight);
  screen::get_palette(img.palette);
  std::vector<uint8_t> bytes = encode(img);
  FILE* f = dos::open(path, "wb");
  if (!f) return -1;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose() comes first in the test so that the file is closed even after a short write; its
  // result counts because buffered bytes may only fail to reach the disk then.
  return std::fclose(f) == 0 && ok ? 0 : -1;
}

int file_to_screen(const std::string& path) {
  std::vector<uint8_t> data;
  int rc = dos::read_whole(path, data, kMaxFile);
  if (rc != 0) return rc;
  Image img;
  if (decode(data.data(), data.size(), img) != 0) return -2;
  uint8_t* px = screen::pixels();
  const size_t width = static_cast<size_t>(std::min(img.width, screen::kWidth));
  for (int y = 0; y < img.height && y < screen::kHeight; ++y)
    std::memcpy(px + y * screen::kWidth, &img.px[static_cast<size_t>(y) * img.width], width);
  // The rows were copied past the drawing primitives, so the generation must be raised by hand or
  // present_if_changed() would see no new frame.
  screen::touch();
  return 0;
}

}  // namespace pcx
