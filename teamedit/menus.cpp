/*
 * Sets the colours of the menu bar, paints its band before DrawBar puts the titles on it, and
 * switches the injury-report item on or off.
 */
#include "teamedit/menus.h"

#include "formats/menu_codes.h"
#include "platform/screen.h"
#include "ui/mouse.h"
#include "ui/pulldown.h"

void SetUpMenuBar() {
  mud->MENUBG = 3;
  mud->BARBG = 7;
  mud->KEYCOLOR = 12;
  mud->BARKEYCOLOR = 1;
  hidemouse();
  screen::set_fill_style(screen::kFillSolid, 7, false);
  screen::rect(0, 0, 639, 22, screen::RectMode::Filled);
  showmouse();
  DrawBar();
}

void SetInjuryItem(bool enabled) {
  using menu_codes::item_of;
  using menu_codes::menu_of;
  constexpr int m = menu_of(te_menu::kInjuryReport), i = item_of(te_menu::kInjuryReport);
  // An item that has no text is left alone.
  if (mud->pdmenu[m][i].text) mud->pdmenu[m][i].active = enabled ? 1 : 0;
}
