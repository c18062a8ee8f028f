// The programs' own icon picture on their window.
#pragma once
#include "platform/library.h"

// ZYRICON.PCX of lib on the window; nothing when it cannot be read (the
// picture on the menu bar has its own fatal check).
void show_icon_on_window(const library::Library& lib);
