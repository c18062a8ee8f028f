// The menu bar and its pull-down menus, loaded from a .DDM menu resource.
#pragma once
#include "platform/vbuffer.h"

// One item. active: 0 disabled, 1 enabled, 2 separator, 3 enabled with a
// submenu marker. A null text ends a menu.
struct menudata {
  char* text;
  signed char active;
  signed char hid;  // read from the file, unused
  char* acc;        // accelerator text shown right-aligned, may be ""
};

struct MENU_DATA {
  char menutitle[2][20][32];
  char menubar[11][16];  // "~" marks the hot letter; "" ends the bar
  menudata pdmenu[10][20];
  menudata pdhmenu[10][20];                        // not used
  int menuon;                                      // kept by the hosts
  int MENUx1[2], MENUy1[2], MENUx2[2], MENUy2[2];  // open box, shadow included
  int menux[11];       // left x of each title; entry i+1 is title i's right limit
  int MENUoptions[2];  // last item index of the open box
  int opt1[2];         // highlighted item (-1 none): the result
  int opt2[2];         // item under pointer/cursor; the menu index before a keyboard call
  int optheight;       // text height of the menu font
  int keycntl;         // 1 while in keyboard (sticky) mode
  int tri[8];
  int totalmenus;
  int hmenus;
  int menudepth;  // always 0
  unsigned char active[2][20];
  int MENUFG, MENUBG, BARFG, BARBG, KEYCOLOR, BARKEYCOLOR;
};

extern MENU_DATA* mud;
extern vbuffer::Buffer MBACK[2];

// Allocates mud with the default colours (MENUFG 0, MENUBG 11, BARFG 0,
// BARBG 15, KEYCOLOR 12, BARKEYCOLOR 1), menux[0] = 40, then LoadDDM.
void InitMenus(const char* path);
// Fatal: "Can't access '%s'.", "Invalid DDM Resource.", "Corrupt DDM Resource.".
void LoadDDM(const char* path);
void DrawBar();
int DrawMenuBox(menudata* items, int x, int y);  // index of the last item
void RestoreMenuBox();
// Next item after cur (cyclic) starting with key's letter, enabled and not a
// separator; cur when none.
int searchitemlist(int key, int cur, int last, int menu);
