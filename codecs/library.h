// The image library: a file of named pictures and fonts, kept as an
// uncompressed POSIX (ustar) tar archive. Entry names match case-insensitively.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace library {

// An allocator whose elements made without a value are left unset, not
// zeroed: for storage that is written whole before it is read.
template <class T>
struct UnsetAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <class U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// A growing array of trivially copyable elements in memory of the C library:
// it grows in place where it can (realloc), and zeroed storage comes from
// calloc, which asks nothing of fresh pages. For a listing of many entries,
// built once and then only read.
template <class T>
class FlatArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  FlatArray() = default;
  FlatArray(const FlatArray& o) { *this = o; }
  FlatArray& operator=(const FlatArray& o) {
    if (this != &o) {
      clear();
      if (o.size_) {
        reserve(o.size_);
        std::memcpy(p_, o.p_, o.size_ * sizeof(T));
        size_ = o.size_;
      }
    }
    return *this;
  }
  ~FlatArray() { std::free(p_); }

  size_t size() const { return size_; }
  size_t capacity() const { return cap_; }
  bool empty() const { return size_ == 0; }
  T* data() { return p_; }
  const T* data() const { return p_; }
  T& operator[](size_t i) { return p_[i]; }
  const T& operator[](size_t i) const { return p_[i]; }
  void clear() {
    std::free(p_);
    p_ = nullptr;
    size_ = cap_ = 0;
  }
  // n elements of value zero in place of what was held.
  void assign_zeros(size_t n) {
    clear();
    p_ = static_cast<T*>(std::calloc(n, sizeof(T)));
    if (!p_ && n) throw std::bad_alloc();
    size_ = cap_ = n;
  }
  // Room for n more; the new elements are unset until written. With room
  // past them for `slack` more, which may be written (they stay unset).
  T* extend(size_t n, size_t slack = 0) {
    if (cap_ - size_ < n + slack) reserve(std::max(size_ + n + slack, 2 * cap_ + 64));
    T* at = p_ + size_;
    size_ += n;
    return at;
  }
  void push_back(const T& v) { *extend(1) = v; }
  void shrink(size_t n) { size_ = std::min(size_, n); }
  // The first n elements, written by way of data() within the capacity.
  void set_size(size_t n) { size_ = std::min(n, cap_); }
  void reserve(size_t n) {
    if (n <= cap_) return;
    void* q = std::realloc(p_, n * sizeof(T));
    if (!q) throw std::bad_alloc();
    p_ = static_cast<T*>(q);
    cap_ = n;
  }

 private:
  T* p_ = nullptr;
  size_t size_ = 0, cap_ = 0;
};

struct Entry {
  std::string name;
  uint64_t offset = 0;  // of the data within the archive file
  uint64_t size = 0;
};

// An open archive. Opening checks the file and its first header only; the
// listing is read at the first lookup, so a program that opens a library it
// may never look into pays nothing for its entries.
struct Library {
  std::string path;  // resolved file path; empty when closed

  // The listing, kept by the first lookup.
  struct Item {
    uint64_t offset;
    uint64_t size;
    uint32_t name_at;  // in names
    uint32_t name_len;
    uint32_t hash;  // of the name in lower case
  };
  mutable bool listed = false;
  mutable FlatArray<Item> items;  // in archive order
  mutable FlatArray<char> names;  // every entry's name, one after another
  // The first lookups go through the items by hash, the later ones first; after
  // kLookupsBeforeIndex of them an index is made: open addressing by the
  // lower-case name, 0 for a free slot, else 1 + the index in items of the
  // entry find() answers. A power of two in size.
  static constexpr int kLookupsBeforeIndex = 8;
  mutable int lookups = 0;
  mutable std::string last_name;  // of the last lookup through the items
  mutable size_t last_found = 0;  // its answer: 1 + the index in items, 0 for none
  mutable FlatArray<uint32_t> slots;
};

// The archive at a file path (platform/library.h opens one by DOS name).
// 0 on success; negative when the file is missing (-1) or not a valid archive
// (-2; a folder, device or FIFO in its place is none, and is not waited on).
// Only regular files become entries, named without a leading "./". A damaged
// header or an entry whose data runs past the end of the file ends the listing
// there; when that happens at the very first header the file is refused (by
// open, which reads no further than that header). The rest is listed from the
// file as it is at the first lookup.
int open_path(const std::string& path, Library& lib);
void close(Library& lib);
// 0 when the entry is present. When an archive holds a name twice (tar -r
// appends a replacement), the later entry is the one found.
int find(const Library& lib, const std::string& name);
// How many entries the archive lists (names given twice counted twice).
size_t count(const Library& lib);
// Reads a whole entry; 0 on success, negative when missing (-1) or unreadable (-2).
// On failure `out` is empty.
int read(const Library& lib, const std::string& name, std::vector<uint8_t>& out);

// Bytes of an entry, read straight into storage that is not cleared first.
using Bytes = std::vector<uint8_t, UnsetAllocator<uint8_t>>;
// read into Bytes: the same, without a pass over the storage to clear it.
int read(const Library& lib, const std::string& name, Bytes& out);

// The ways a listing checks its headers: the fastest this processor has (the
// default), the checksum summed 128 bits at a time, 256 bits at a time, and
// that with the headers of the common form checked whole in line; all list
// the same entries. For the tests. Listings use `way` from then on: false,
// nothing changed, where this processor (or build) lacks it.
enum class Checks { kFastest, kSse2, kAvx2, kAvx2Bmi2 };
bool use_checks(Checks way);

// The listing of an archive held in memory, with the rules of open():
// 0, or -2 when the data is not an archive.
int parse(const uint8_t* data, size_t size, std::vector<Entry>& entries);

// Writing (the game data tool): entries in the given order. The archive is
// written beside path and renamed over it only when complete. 0 on success;
// -1 when a name cannot be stored (empty, or too long for a ustar header) or
// the file cannot be written.
struct NewEntry {
  std::string name;
  std::vector<uint8_t> data;
};
int write(const std::string& path, const std::vector<NewEntry>& entries);

}  // namespace library
