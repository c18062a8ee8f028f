// Off-screen buffers. The pools only count bytes; the pixels live in ordinary
// heap memory, so a pool being short is a policy, not a real allocation failure.
#include "platform/vbuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/screen.h"

namespace vbuffer {
namespace {

struct Pool {
  long size;
  long used = 0;
};
Pool g_conventional{640L * 1024};
Pool g_extended{8L * 1024 * 1024};

Pool* pool(int memtype) {
  if (memtype == kConventional) return &g_conventional;
  if (memtype == kExtended) return &g_extended;
  return nullptr;
}

// The intersection of the screen rectangle (x1, y1)-(x2, y2), normalised, and a
// buffer of w x h read from (sx, sy): the first screen pixel, the first buffer
// pixel and the size. False when nothing overlaps.
struct Copy {
  int x, y, bx, by, w, h;
};
bool clip(int x1, int y1, int x2, int y2, int sx, int sy, int bw, int bh, Copy& c) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Buffer pixel (bx, by) sits on screen at (x1 - sx + bx, y1 - sy + by).
  const long long ox = 1LL * x1 - sx, oy = 1LL * y1 - sy;
  const long long left = std::max({0LL, 1LL * x1, ox});
  const long long top = std::max({0LL, 1LL * y1, oy});
  const long long right = std::min({1LL * screen::kWidth - 1, 1LL * x2, ox + bw - 1});
  const long long bottom = std::min({1LL * screen::kHeight - 1, 1LL * y2, oy + bh - 1});
  if (left > right || top > bottom) return false;
  c.x = static_cast<int>(left);
  c.y = static_cast<int>(top);
  c.bx = static_cast<int>(left - ox);
  c.by = static_cast<int>(top - oy);
  c.w = static_cast<int>(right - left + 1);
  c.h = static_cast<int>(bottom - top + 1);
  return true;
}

// What a buffer costs its pool: a 16-colour buffer is kept as four bit
// planes, each row padded to a whole byte, as the display's memory held it.
long long cost(int width, int height) {
  return 4LL * ((width + 7) / 8) * height;
}

}  // namespace

int create(Buffer& b, int memtype, int width, int height) {
  destroy(b);
  Pool* p = pool(memtype);
  if (p == nullptr || width <= 0 || height <= 0) return -1;
  const long long bytes = cost(width, height);
  if (bytes > p->size - p->used) return -2;
  vbuffer::Pixels(static_cast<size_t>(width) * height).swap(b.px);  // zeroed by the allocator
  b.memtype = memtype;
  b.width = width;
  b.height = height;
  p->used += static_cast<long>(bytes);
  return 0;
}

void destroy(Buffer& b) {
  if (Pool* p = pool(b.memtype); p != nullptr && b.valid())
    p->used = std::max(0L, p->used - static_cast<long>(cost(b.width, b.height)));
  b.px.clear();
  b.px.shrink_to_fit();
  b.width = 0;
  b.height = 0;
}

void clear(Buffer& b, int colour) {
  std::fill(b.px.begin(), b.px.end(), static_cast<uint8_t>(colour & 15));
}

int from_screen(int x1, int y1, int x2, int y2, Buffer& b) {
  if (!b.valid()) return -1;
  // The buffer's (0, 0) is the rectangle's corner even when that is off-screen.
  Copy c;
  if (!clip(x1, y1, x2, y2, 0, 0, b.width, b.height, c)) return 0;
  const uint8_t* src = screen::pixels() + c.y * screen::kWidth + c.x;
  uint8_t* dst = b.px.data() + static_cast<size_t>(c.by) * b.width + c.bx;
  for (int r = 0; r < c.h; ++r, src += screen::kWidth, dst += b.width) std::memcpy(dst, src, c.w);
  return 0;
}

int to_screen(const Buffer& b, int sx, int sy, int x1, int y1, int x2, int y2) {
  if (!b.valid()) return -1;
  Copy c;
  if (!clip(x1, y1, x2, y2, sx, sy, b.width, b.height, c)) return 0;
  const uint8_t* src = b.px.data() + static_cast<size_t>(c.by) * b.width + c.bx;
  uint8_t* dst = screen::pixels() + c.y * screen::kWidth + c.x;
  for (int r = 0; r < c.h; ++r, src += b.width, dst += screen::kWidth) std::memcpy(dst, src, c.w);
  screen::touch();
  return 0;
}

long free_bytes(int memtype) {
  const Pool* p = pool(memtype);
  return p == nullptr ? 0 : std::max(0L, p->size - p->used);
}

void set_pool_size(int memtype, long bytes) {
  if (Pool* p = pool(memtype)) p->size = std::max(0L, bytes);
}

}  // namespace vbuffer
