// GIF pictures through giflib: the first image of the file on its logical
// screen, colours mapped to the display palette. The file is read record by
// record, so every size is checked before any pixel is decoded.
#include "codecs/gif.h"

#include <gif_lib.h>

#include <cstring>
#include <memory>

#include "codecs/pcx.h"

namespace gif {
namespace {

constexpr int kMaxSide = pcx::kMaxSide;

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

}  // namespace

int decode(const uint8_t* data, size_t size, const uint8_t display_palette[48], Image& out) {
  out = Image{};
  if (!data) return -1;
  Source src{data, size, 0};
  int err = 0;
  std::unique_ptr<GifFileType, GifCloser> g(DGifOpen(&src, read_memory, &err));
  if (!g) return -1;
  // mended: a damaged size is refused before anything is allocated for it,
  // so a small file cannot make us decode gigabytes.
  if (g->SWidth > kMaxSide || g->SHeight > kMaxSide) return -1;

  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(g.get(), &type) != GIF_OK) return -1;
    if (type == TERMINATE_RECORD_TYPE) return -1;  // no image at all
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(g.get(), &code, &ext) != GIF_OK) return -1;
      GraphicsControlBlock gcb;
      if (code == GRAPHICS_EXT_FUNC_CODE && ext &&
          DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK)
        transparent = gcb.TransparentColor;
      while (ext)
        if (DGifGetExtensionNext(g.get(), &ext) != GIF_OK) return -1;
      continue;
    }
    if (type == IMAGE_DESC_RECORD_TYPE) break;
  }
  if (DGifGetImageDesc(g.get()) != GIF_OK) return -1;
  const GifImageDesc& d = g->Image;
  if (d.Width <= 0 || d.Height <= 0 || d.Width > kMaxSide || d.Height > kMaxSide) return -1;
  const ColorMapObject* cmap = d.ColorMap ? d.ColorMap : g->SColorMap;
  if (!cmap) return -1;
  int w = g->SWidth, h = g->SHeight;
  if (w <= 0 || h <= 0) w = d.Left + d.Width, h = d.Top + d.Height;
  if (w > kMaxSide || h > kMaxSide) return -1;

  uint8_t map[256] = {};
  for (int i = 0; i < cmap->ColorCount && i < 256; ++i) {
    const GifColorType& c = cmap->Colors[i];
    map[i] = static_cast<uint8_t>(pcx::nearest_colour(c.Red, c.Green, c.Blue, display_palette, i));
  }
  Image img;
  img.width = w;
  img.height = h;
  img.px.assign(static_cast<size_t>(w) * h, map[g->SBackGroundColor & 0xFF]);
  // Rows come in file order; an interlaced image stores them in four passes.
  static constexpr int kFirst[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  std::vector<GifPixelType> row(static_cast<size_t>(d.Width));
  for (int pass = 0; pass < (d.Interlace ? 4 : 1); ++pass) {
    const int first = d.Interlace ? kFirst[pass] : 0, step = d.Interlace ? kStep[pass] : 1;
    for (int r = first; r < d.Height; r += step) {
      if (DGifGetLine(g.get(), row.data(), d.Width) != GIF_OK) return -1;
      const int y = d.Top + r;
      if (y < 0 || y >= h) continue;
      for (int col = 0; col < d.Width; ++col) {
        const int x = d.Left + col;
        if (x < 0 || x >= w || row[col] == transparent) continue;
        img.px[static_cast<size_t>(y) * w + x] = row[col] < cmap->ColorCount ? map[row[col]] : 0;
      }
    }
  }
  // A file cut short after its picture is refused too; later images are not
  // looked at.
  GifRecordType next;
  if (DGifGetRecordType(g.get(), &next) != GIF_OK) return -1;
  out = std::move(img);
  return 0;
}

}  // namespace gif
