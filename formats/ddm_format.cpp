// Encoder and decoder of the .DDM menu resource.
#include "formats/ddm_format.h"

#include <cstring>

namespace {

void put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void put_magic(std::vector<uint8_t>& out) {
  out.insert(out.end(), kDdmMagic, kDdmMagic + sizeof kDdmMagic);  // zero included
  out.push_back(0);                                                // the unchecked byte
}

// The first problem met is kept; the bytes are discarded when there is one.
struct Encoder {
  std::vector<uint8_t>& out;
  std::string problem;

  void refuse(const std::string& why) {
    if (problem.empty()) problem = why;
  }
  void string(const std::string& s, size_t max_chars, const char* what) {
    if (s.size() > max_chars || s.find('\0') != std::string::npos)
      refuse(std::string(what) + " too long: \"" + s + "\"");
    put16(out, static_cast<unsigned>(s.size() + 1));
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
  }
};

struct Reader {
  const uint8_t* p;
  size_t left;
  bool ok = true;

  bool take(void* dst, size_t n) {
    if (!ok || n > left) return ok = false;
    if (n) std::memcpy(dst, p, n);
    p += n;
    left -= n;
    return true;
  }
  int u16() {
    uint8_t b[2] = {0, 0};
    take(b, 2);
    return b[0] | (b[1] << 8);
  }
  int byte() {
    uint8_t b = 0;
    take(&b, 1);
    return b;
  }
  // A counted string of at most max bytes (its zero included); the text is
  // taken up to its first zero.
  std::string str(size_t max) {
    const size_t n = static_cast<size_t>(u16());
    if (!ok || n > max || n > left) {
      ok = false;
      return {};
    }
    const char* s = reinterpret_cast<const char*>(p);
    std::string text(s, strnlen(s, n));
    // A text that fills the whole slot leaves no room for its zero: it is
    // longer than its slot, and so corrupt.
    if (text.size() >= max) {
      ok = false;
      return {};
    }
    p += n;
    left -= n;
    return text;
  }
};

}  // namespace

io::Error ddm_encode(const DdmMenus& set, std::vector<uint8_t>& out, std::string* problem) {
  out.clear();
  Encoder e{out, {}};
  if (set.menus.empty() || set.menus.size() > kDdmMaxMenus) e.refuse("1 to 10 menus");
  put_magic(out);
  put16(out, static_cast<unsigned>(set.menus.size()));
  put16(out, static_cast<unsigned>(set.hmenus));
  for (const DdmMenu& m : set.menus) e.string(m.title, kDdmTitleSlot - 1, "title");
  for (const DdmMenu& m : set.menus) {
    if (m.items.size() > kDdmMaxItems) e.refuse("at most 20 items");
    put16(out, static_cast<unsigned>(m.items.size()));
    for (const DdmItem& it : m.items) {
      e.string(it.text, kDdmItemSlot - 1, "item text");
      out.push_back(static_cast<uint8_t>(it.active));
      out.push_back(static_cast<uint8_t>(it.hid));
      e.string(it.acc, 254, "accelerator");
    }
  }
  put_magic(out);
  if (e.problem.empty()) return io::Error::none;
  out.clear();
  if (problem) *problem = e.problem;
  return io::Error::invalid_data;
}

DdmError ddm_decode(const uint8_t* data, size_t size, DdmMenus& out) {
  out = {};
  Reader r{data, size};
  uint8_t magic[kDdmMagicBytes];
  if (!r.take(magic, sizeof magic) || std::memcmp(magic, kDdmMagic, sizeof kDdmMagic) != 0)
    return DdmError::invalid;
  const int count = r.u16();
  out.hmenus = r.u16();
  // mended: a count the menu tables cannot hold is refused, never indexed past.
  if (!r.ok || count < 1 || count > kDdmMaxMenus) return DdmError::corrupt;
  out.menus.resize(static_cast<size_t>(count));
  for (DdmMenu& m : out.menus) m.title = r.str(kDdmTitleSlot);
  for (DdmMenu& m : out.menus) {
    const int items = r.u16();
    if (!r.ok || items > kDdmMaxItems) return DdmError::corrupt;
    m.items.resize(static_cast<size_t>(items));
    for (DdmItem& it : m.items) {
      it.text = r.str(kDdmItemSlot);
      it.active = static_cast<signed char>(r.byte());
      it.hid = static_cast<signed char>(r.byte());
      it.acc = r.str(0xFFFF);
    }
  }
  // The trailer is compared as a string: the byte after its zero is not.
  if (!r.take(magic, sizeof magic) || std::memcmp(magic, kDdmMagic, sizeof kDdmMagic) != 0)
    return DdmError::corrupt;
  if (!r.ok) return DdmError::corrupt;
  return DdmError::ok;
}
