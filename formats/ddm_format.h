// The .DDM menu resource, byte for byte (little-endian): a 33-byte magic
// (the 31 characters below, their zero, one unchecked byte), the menu count,
// a second count, each bar title as a 16-bit length and its bytes, then each
// menu's 16-bit item count and items (text, active byte, hid byte,
// accelerator), and the magic again. Every stored string carries its zero.
// Pure data: no drawing, no files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/file_io.h"

constexpr char kDdmMagic[] = "QUARNELBROOK, INC. DDM RESOURCE";
constexpr int kDdmMagicBytes = 33;
constexpr int kDdmMaxMenus = 10;
constexpr int kDdmMaxItems = 20;
constexpr int kDdmTitleSlot = 16;  // bytes, zero included
constexpr int kDdmItemSlot = 32;   // bytes, zero included

struct DdmItem {
  std::string text;
  int active = 1;  // 0 disabled, 1 enabled, 2 separator, 3 submenu marker
  int hid = 0;
  std::string acc;  // accelerator text, may be empty
};

struct DdmMenu {
  std::string title;  // "~" before the hot letter
  std::vector<DdmItem> items;
};

struct DdmMenus {
  int hmenus = 0;
  std::vector<DdmMenu> menus;
};

// The file bytes into out: Error::none, or Error::invalid_data (out empty)
// when the set does not fit the format: 1..10 menus, at most 20 items, a
// title of at most 15 characters, an item text of at most 31, an
// accelerator of at most 254. problem, when given, then says which.
io::Error ddm_encode(const DdmMenus& menus, std::vector<uint8_t>& out,
                     std::string* problem = nullptr);

enum class DdmError {
  ok,
  invalid,  // leading magic wrong ("Invalid DDM Resource.")
  corrupt,  // trailing magic wrong, file cut short, a count or text past its slot
};
// Strings are taken up to their first zero within their stored length.
DdmError ddm_decode(const uint8_t* data, size_t size, DdmMenus& out);
