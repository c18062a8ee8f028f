// Off-screen buffers of colour indices, counted against two fixed memory pools
// (conventional and extended) so that "out of buffer memory" paths are real.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace vbuffer {

constexpr int kConventional = 0;
constexpr int kExtended = 3;

// Pixel memory taken zeroed from the C library (calloc): a large buffer's
// pages are not written until it is drawn into.
template <typename T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) { std::free(p); }
  // Value-initialised elements are left as calloc gave them, zero: a vector
  // of these is only ever sized from empty (create), never grown in place
  // after shrinking.
  template <typename U>
  void construct(U*) {}
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  bool operator==(const ZeroedAllocator&) const { return true; }
};
using Pixels = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;

struct Buffer {
  int memtype = kConventional;
  int width = 0;
  int height = 0;
  Pixels px;  // width * height indices, empty when not created
  bool valid() const { return !px.empty(); }
};

// 0 on success; -1 for an unknown memtype or a size that is not positive, -2
// when the pool of memtype lacks the buffer's bytes (four bit planes of
// (width + 7) / 8 bytes a row, as 16-colour display memory). A buffer that is already
// created is destroyed first. Pixels start as colour 0.
int create(Buffer& b, int memtype, int width, int height);
void destroy(Buffer& b);  // returns the bytes to its pool; harmless twice
void clear(Buffer& b, int colour);

// Screen rectangle (inclusive, clipped) into the buffer at (0, 0); clipping
// keeps the geometry (a corner off-screen leaves those buffer pixels alone).
// Both copies return -1 for a buffer that is not created.
int from_screen(int x1, int y1, int x2, int y2, Buffer& b);
// Buffer from (sx, sy) onto the screen rectangle (inclusive, clipped).
int to_screen(const Buffer& b, int sx, int sy, int x1, int y1, int x2, int y2);

long free_bytes(int memtype);
// Pool sizes; defaults 640 KB conventional (with noxms the team editor's pages
// and the deepest stack of boxes of any command fit in it), 8 MB extended.
// Tests shrink them.
void set_pool_size(int memtype, long bytes);

}  // namespace vbuffer
