// The menu set: loading the .DDM resource, the bar and the pull-down boxes.
#include "ui/pulldown.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <vector>

#include "formats/ddm_format.h"
#include "platform/dos.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "ui/draw.h"
#include "ui/host.h"
#include "ui/mouse.h"

// Loads a menu resource into mud and draws the bar and its boxes from there. InitMenus allocates
// mud and sets the colours before LoadDDM fills in titles and items, so it must come before the
// other calls. DrawBar works out the title positions as it draws. DrawMenuBox saves the screen
// under a box in the MBACK entry chosen by mud->menudepth, and RestoreMenuBox puts it back, so the
// depth must be the same for both.
MENU_DATA* mud = nullptr;
vbuffer::Buffer MBACK[2];

namespace {

// A deque because push_back leaves existing elements in place; in a vector, growth could move the
// strings and leave the pointers in mud dangling.
std::deque<std::string> menu_texts;  // the item and accelerator texts mud points into

char* keep(const std::string& s) {
  menu_texts.push_back(s);
  return menu_texts.back().data();
}

using draw::fill;

// Stops at the first null text or after 20 items. An empty text still counts, as its pointer is
// not null.
int item_count(const menudata* items) {
  int n = 0;
  while (n < 20 && items[n].text) ++n;
  return n;
}

}  // namespace

void InitMenus(const char* path) {
  mud = new (std::nothrow) MENU_DATA{};
  if (!mud) errorexit("OOMmud");
  mud->menux[0] = 40;
  mud->MENUFG = 0;
  mud->MENUBG = 11;
  mud->BARFG = 0;
  mud->BARBG = 15;
  mud->KEYCOLOR = 12;
  mud->BARKEYCOLOR = 1;
  LoadDDM(path);
}

void LoadDDM(const char* path) {
  // mended: the menu resource is only read, so it is opened for reading and a
  // read-only one loads.
  FILE* f = dos::open(path, "rb");
  if (!f) {
    char text[300];
    std::snprintf(text, sizeof text, "Can't access '%s'.", path);
    errorexit(text);
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
    bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(f);

  DdmMenus set;
  switch (ddm_decode(bytes.data(), bytes.size(), set)) {
    case DdmError::invalid:
      errorexit("Invalid DDM Resource.");
    case DdmError::corrupt:
      errorexit("Corrupt DDM Resource.");
    case DdmError::ok:
      break;
  }
  // Frees the texts that the old items point into, so the items are reset right after, before
  // anything can read them.
  menu_texts.clear();
  // Titles are copied without a terminator and rely on these zeros to end them. One that fills its
  // slot has no zero, which is why DrawBar measures with strnlen.
  std::memset(mud->menubar, 0, sizeof mud->menubar);
  for (auto& menu : mud->pdmenu)
    for (menudata& it : menu) it = {};
  mud->totalmenus = static_cast<int>(set.menus.size());
  mud->hmenus = set.hmenus;
  for (size_t m = 0; m < set.menus.size(); ++m) {
    // The decoder refuses a title past its 16-byte slot, so this fits.
    std::memcpy(mud->menubar[m], set.menus[m].title.c_str(), set.menus[m].title.size());
    for (size_t i = 0; i < set.menus[m].items.size(); ++i) {
      const DdmItem& src = set.menus[m].items[i];
      menudata& it = mud->pdmenu[m][i];
      it.text = keep(src.text);
      it.active = static_cast<signed char>(src.active);
      it.hid = static_cast<signed char>(src.hid);
      it.acc = keep(src.acc);
    }
  }
}

// Also records where each title starts: menux[i + 1] is the end of title i plus 20, so a first
// title 32 pixels wide at 40 puts the second at 92.
void DrawBar() {
  hidemouse();
  fill(0, 0, screen::kWidth - 1, 21, mud->BARBG);
  const text::Font* saved = text::font();
  text::set_font(&alertfont);
  text::set_face(1);
  int x = mud->menux[0];
  for (int i = 0; i < 10 && mud->menubar[i][0]; ++i) {
    std::string title(mud->menubar[i], strnlen(mud->menubar[i], sizeof mud->menubar[i]));
    // The tilde marks the key letter and is not drawn: "E~xit" shows "Exit" with the x in the key
    // colour. Without one, the first letter is coloured.
    size_t p = title.find('~');
    if (p != std::string::npos)
      title.erase(p, 1);
    else
      p = 0;
    const int y = 10 - text::char_height() / 2;
    text::set_color(mud->BARFG, mud->BARBG);
    text::put_string(title, x, y);
    if (p < title.size()) {
      text::set_color(mud->BARKEYCOLOR, mud->BARBG);
      text::put_string(title.substr(p, 1), x + text::string_width(title.substr(0, p)), y);
    }
    x += text::string_width(title) + 20;
    mud->menux[i + 1] = x;
  }
  text::set_font(saved);
  text::set_face(0);
  showmouse();
}

int DrawMenuBox(menudata* items, int x, int y) {
  const int d = mud->menudepth;
  const text::Font* saved_font = text::font();
  const int saved_face = text::face();
  text::set_font(&alertfont);
  text::set_face(1);
  const int oh = mud->optheight = text::char_height();

  const int count = item_count(items);
  // The box is at least 100 wide, with extra room for accelerators and for the triangle of state
  // 3. A widest text of 90 and an accelerator of 40 give W = 160, and with the triangle and shadow
  // x2 = x + 185.
  int W = 100, a = 0, m = 0;
  for (int i = 0; i < count; ++i) {
    W = std::max(W, text::string_width(items[i].text) + 20);
    if (items[i].acc) a = std::max(a, text::string_width(items[i].acc));
    if (items[i].active == 3) m = 20;
  }
  if (a > 0) W += a + 10;
  int x2 = x + W + m + 5;
  const int y2 = y + (oh + 2) * count + 15;
  // Shifts the box left by its overhang, keeping its width, but only for hosts whose profile asks
  // for it.
  if (host_profile.menu_box_moves_left && x2 > screen::kWidth - 1) {
    x -= x2 - (screen::kWidth - 1);
    x2 = screen::kWidth - 1;
  }

  // Hidden before the copy, so that the pointer is not saved as part of the background.
  hidemouse();
  if (vbuffer::create(MBACK[d], BUFTYPE, x2 - x + 1, y2 - y + 1) != 0)
    errorexit("No virtual buffer for MBACK");
  vbuffer::from_screen(x, y, x2, y2, MBACK[d]);

  fill(x, y, x2 - 5, y2 - 5, mud->MENUBG);
  screen::set_color(mud->MENUFG);
  screen::rect(x, y, x2 - 5, y2 - 5, screen::RectMode::Outline);
  screen::set_fill_style(screen::kFillHalftone, 8, true);
  screen::rect(x + 5, y2 - 4, x2, y2, screen::RectMode::Filled);
  screen::rect(x2 - 4, y + 5, x2, y2, screen::RectMode::Filled);

  for (int i = 0; i < count; ++i) {
    const menudata& it = items[i];
    const int tx = x + 10, ty = y + oh / 2 + i * (oh + 2);
    std::snprintf(mud->menutitle[d][i], sizeof mud->menutitle[d][i], "%s", it.text);
    mud->active[d][i] = static_cast<unsigned char>(it.active);
    // State 2 is a double separator line without text, 0 is text dimmed by a half-tone of the
    // background colour laid over it, and 3 is a live item with a triangle at the right.
    if (it.active == 2) {
      screen::set_color(mud->MENUFG);
      screen::line(x, ty + oh / 2, x2 - 5, ty + oh / 2);
      screen::line(x, ty + oh / 2 + 1, x2 - 5, ty + oh / 2 + 1);
    } else {
      text::set_color(mud->MENUFG, mud->MENUBG);
      text::put_string(it.text, tx, ty);
      if (it.active == 0) {
        screen::set_fill_style(screen::kFillHalftone, mud->MENUBG, true);
        screen::rect(tx, ty, x2 - 10, ty + oh, screen::RectMode::Filled);
      } else if (it.text[0]) {
        text::set_color(mud->KEYCOLOR, mud->MENUBG);
        text::put_string(std::string(1, it.text[0]), tx, ty);
      }
      if (it.active == 3) {
        const int tri[] = {x2 - 25, ty + 1, x2 - 13, ty + oh / 2, x2 - 25, ty + oh - 2};
        std::copy(tri, tri + 6, mud->tri);
        screen::set_fill_style(screen::kFillSolid, 12, false);
        screen::poly(3, tri, true);
      }
    }
    if (it.acc && it.acc[0]) {
      text::set_color(1, mud->MENUBG);
      text::put_string(it.acc, x2 - text::string_width(it.acc) - 10, ty);
    }
  }
  showmouse();

  text::set_font(saved_font);
  text::set_face(saved_face);
  mud->MENUx1[d] = x;
  mud->MENUy1[d] = y;
  mud->MENUx2[d] = x2;
  mud->MENUy2[d] = y2;
  // The index of the last item, not the count; an empty list gives -1.
  mud->MENUoptions[d] = count - 1;
  return count - 1;
}

// Finds the picture and its rectangle by menudepth, so call it before the depth changes. The
// buffer is released here and made anew by the next DrawMenuBox.
void RestoreMenuBox() {
  const int d = mud->menudepth;
  hidemouse();
  vbuffer::to_screen(MBACK[d], 0, 0, mud->MENUx1[d], mud->MENUy1[d], mud->MENUx2[d],
                     mud->MENUy2[d]);
  vbuffer::destroy(MBACK[d]);
  showmouse();
}

// Looks for the next item starting with the key's letter, in either case, passing over dimmed
// items and separators. It wraps round: with cur = 2 and last = 5 it tries 3, 4, 5, 0, 1, so
// pressing the same key again steps through items sharing a letter. When nothing else matches, cur
// comes back unchanged.
int searchitemlist(int key, int cur, int last, int menu) {
  if (menu < 0 || menu >= 10) return cur;
  const int want = std::toupper(key & 0xFF);
  auto matches = [&](int i) {
    const menudata& it = mud->pdmenu[menu][i];
    return it.text && std::toupper(static_cast<unsigned char>(it.text[0])) == want &&
           it.active != 0 && it.active != 2;
  };
  for (int i = cur + 1; i <= last && i < 20; ++i)
    if (matches(i)) return i;
  for (int i = 0; i < cur && i < 20; ++i)
    if (matches(i)) return i;
  return cur;
}
