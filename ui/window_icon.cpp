/*
 * Takes ZYRICON.PCX from the library, decodes it and sets it as window icon; a failed step just
 * returns.
 */
#include "ui/window_icon.h"

#include <vector>

#include "platform/pcx.h"
#include "platform/platform.h"

void show_icon_on_window(const library::Library& lib) {
  std::vector<uint8_t> bytes;
  pcx::Image icon;
  if (library::read(lib, "ZYRICON.PCX", bytes) != 0 ||
      pcx::decode(bytes.data(), bytes.size(), icon) != 0)
    return;
  platform::set_window_icon(icon.width, icon.height, icon.px.data(), icon.palette);
}
