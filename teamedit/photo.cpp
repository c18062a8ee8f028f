#include "teamedit/photo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/gif.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/vbuffer.h"
#include "teamedit/roster.h"
#include "teamedit/state.h"
#include "ui/host.h"
#include "ui/mouse.h"

namespace {

constexpr int kPhotoWidth = 56;
constexpr int kPhotoHeight = 62;
constexpr long kMaxPhotoFile = 64L << 20;

// Steps common to both sources: the picture moved in by (4, 9) and framed.
void PutPhoto(vbuffer::Buffer& pic, int x, int y) {
  x += 4;
  y += 9;
  vbuffer::to_screen(pic, 0, 0, x + 11, y + 9, x + 66, y + 70);
  vbuffer::destroy(pic);
  screen::set_line_style(0xFFFF, 1);
  screen::set_color(0);
  screen::rect(x + 11, y + 9, x + 66, y + 71, screen::RectMode::Outline);
}

// Decoded photos by number, so that a page drawn again does not read and
// decode its photo again. An entry holds while its source is the same (for a
// file of the photo folder: the same file, size and time) and the palette it
// was mapped to is the one in force.
struct CachedPhoto {
  std::string source;
  uint8_t palette[48];
  gif::Image image;
};
std::map<int, CachedPhoto> photos;
constexpr size_t kMaxCached = 64;

std::string FileSource(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return path + '|' + std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + ':' +
         std::to_string(st.st_size) + ':' + std::to_string(st.st_mtim.tv_sec) + '.' +
         std::to_string(st.st_mtim.tv_nsec);
}

// The photo `number` from `source` (read by `read`) into a fresh buffer, then
// put in place; there must be room for it first.
template <typename Read>
void LoadPhoto(int number, const char* name, const std::string& source, int x, int y, Read read) {
  if (vbuffer::free_bytes(BUFTYPE) < long{kPhotoWidth} * kPhotoHeight) errorexit("No vb for pic");
  uint8_t palette[48];
  screen::get_palette(palette);
  auto hit = photos.find(number);
  if (hit == photos.end() || hit->second.source != source ||
      std::memcmp(hit->second.palette, palette, sizeof palette) != 0) {
    std::vector<uint8_t> bytes;
    CachedPhoto fresh;
    fresh.source = source;
    std::memcpy(fresh.palette, palette, sizeof palette);
    if (source.empty() || read(bytes) != 0 ||
        gif::decode(bytes.data(), bytes.size(), palette, fresh.image) != 0) {
      std::snprintf(ebuf, sizeof ebuf, "Can't access %s", name);
      errorexit(ebuf);
    }
    if (photos.size() >= kMaxCached) photos.clear();
    hit = photos.insert_or_assign(number, std::move(fresh)).first;
  }
  const gif::Image& img = hit->second.image;
  vbuffer::Buffer pic;
  if (vbuffer::create(pic, BUFTYPE, img.width, img.height) != 0) {
    std::snprintf(ebuf, sizeof ebuf, "Can't access %s", name);
    errorexit(ebuf);
  }
  pic.px.assign(img.px.begin(), img.px.end());
  PutPhoto(pic, x, y);
}

}  // namespace

void ShowPhoto(int number, int x, int y) {
  char name[16];
  std::snprintf(name, sizeof name, "PP%06d.GIF", number);
  hidemouse();
  if (library::find(photolib, name) == 0) {
    LoadPhoto(number, name, std::string("library|") + name, x, y,
              [&](std::vector<uint8_t>& bytes) { return library::read(photolib, name, bytes); });
  } else if (std::string path = dos::resolve(std::string("PHOTOS\\") + name);
             ::access(path.c_str(), F_OK) == 0) {
    LoadPhoto(number, name, FileSource(path), x, y, [&](std::vector<uint8_t>& bytes) {
      return dos::read_whole(path, bytes, kMaxPhotoFile);
    });
  } else {
    screen::set_fill_style(screen::kFillSolid, 8, false);
    screen::rect(x, y, x + 87, y + 96, screen::RectMode::Filled);
    text::set_font(&efont);
    text::set_color(15, 0);
    text::set_face(text::kFaceTransparent);
    aligntext("No Photo", x + 43, y + 26, 1);
    aligntext("On File", x + 43, y + 56, 1);
    text::set_face(0);
  }
  showmouse();
}
