// GIF pictures through giflib: the first image of the file on its logical
// screen, colours mapped to the display palette.
#include "platform/gif.h"

#include <gif_lib.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/dos.h"
#include "platform/pcx.h"
#include "platform/screen.h"

namespace gif {
namespace {

constexpr int kMaxSide = pcx::kMaxSide;
constexpr long kMaxFile = 64L << 20;

struct Source {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

int read_memory(GifFileType* g, GifByteType* buf, int n) {
  auto* s = static_cast<Source*>(g->UserData);
  size_t left = s->size - s->pos;
  size_t take = n < 0 ? 0 : (static_cast<size_t>(n) < left ? static_cast<size_t>(n) : left);
  std::memcpy(buf, s->data + s->pos, take);
  s->pos += take;
  return static_cast<int>(take);
}

struct GifCloser {
  void operator()(GifFileType* g) const {
    int err;
    DGifCloseFile(g, &err);
  }
};

int to_buffer(const uint8_t* data, size_t size, int memtype, vbuffer::Buffer& b) {
  uint8_t pal[48];
  screen::get_palette(pal);
  Image img;
  if (decode(data, size, pal, img) != 0) return -2;
  if (vbuffer::create(b, memtype, img.width, img.height) != 0) return -3;
  b.px = std::move(img.px);
  return 0;
}

}  // namespace

int decode(const uint8_t* data, size_t size, const uint8_t display_palette[48], Image& out) {
  out = Image{};
  if (!data) return -1;
  Source src{data, size, 0};
  int err = 0;
  std::unique_ptr<GifFileType, GifCloser> g(DGifOpen(&src, read_memory, &err));
  if (!g) return -1;
  // A file cut short anywhere is refused: giflib leaves the rest of a cut
  // image unwritten.
  if (DGifSlurp(g.get()) != GIF_OK) return -1;
  if (g->ImageCount < 1 || !g->SavedImages[0].RasterBits) return -1;
  const SavedImage& im = g->SavedImages[0];
  const GifImageDesc& d = im.ImageDesc;
  const ColorMapObject* cmap = d.ColorMap ? d.ColorMap : g->SColorMap;
  if (!cmap || d.Width <= 0 || d.Height <= 0) return -1;

  int w = g->SWidth, h = g->SHeight;
  if (w <= 0 || h <= 0) w = d.Left + d.Width, h = d.Top + d.Height;
  if (w > kMaxSide || h > kMaxSide) return -1;

  uint8_t map[256] = {};
  for (int i = 0; i < cmap->ColorCount && i < 256; ++i) {
    const GifColorType& c = cmap->Colors[i];
    map[i] = static_cast<uint8_t>(pcx::nearest_colour(c.Red, c.Green, c.Blue, display_palette, i));
  }
  int transparent = NO_TRANSPARENT_COLOR;
  GraphicsControlBlock gcb;
  if (DGifSavedExtensionToGCB(g.get(), 0, &gcb) == GIF_OK) transparent = gcb.TransparentColor;

  out.width = w;
  out.height = h;
  out.px.assign(static_cast<size_t>(w) * h, map[g->SBackGroundColor & 0xFF]);
  // DGifSlurp (giflib 5) already puts the rows of an interlaced image in
  // picture order.
  for (int r = 0; r < d.Height; ++r) {
    int y = d.Top + r;
    if (y < 0 || y >= h) continue;
    const GifByteType* row = im.RasterBits + static_cast<size_t>(r) * d.Width;
    for (int col = 0; col < d.Width; ++col) {
      int x = d.Left + col;
      if (x < 0 || x >= w || row[col] == transparent) continue;
      out.px[static_cast<size_t>(y) * w + x] = row[col] < cmap->ColorCount ? map[row[col]] : 0;
    }
  }
  return 0;
}

int file_to_buffer(const std::string& path, int memtype, vbuffer::Buffer& b) {
  std::vector<uint8_t> data;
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
