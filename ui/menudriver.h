// The menu bar's driver: mouse and keyboard over the bar and its boxes.
#pragma once

// -1 when nothing was chosen, else menu + 256 * item. Trace menu answer=.
// Keyboard call: mud->opt2[0] = menu, mud->keycntl = 1, MenuDriver(), keycntl = 0.
int MenuDriver();
