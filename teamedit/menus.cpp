#include "teamedit/menus.h"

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
  if (mud->pdmenu[1][6].text) mud->pdmenu[1][6].active = enabled ? 1 : 0;
}
