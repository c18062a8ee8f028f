/*
 * Storage for the editor-wide state, with the values it has before a team is loaded: the batter
 * page showing and the counts at zero. Plain arrays without an initialiser start zeroed, being
 * static.
 */
#include "teamedit/state.h"

int useXMS = 1;
int rungm = 1;
int showbatters = 1;
int curbatter = 0;
int curpitcher = 0;
int totalbatters = 0;
int totalpitchers = 0;
int actualbatters = 0;
int actualpitchers = 0;
int teamchanged = 0;
int newteam = 0;
int farmteam = 0;
int leagueteam = 0;
int league = 0;
int teamloaded = 0;
int restartself = 0;
int32_t teamoffset = 0;
uint8_t teamcode = 0;
int colorindex = 0;
char teamtitle[58];
char teamfile[58];
int printtodisk = 0;

char ebuf[256];
uint8_t pal[48];

BB_TFB tfb;
BB_TFB loaded_record;
std::string loaded_key;

library::Library photolib;
text::Font mfont, efont, tfont;

vbuffer::Buffer bat_screen;
vbuffer::Buffer pit_screen;
vbuffer::Buffer hat_screen;
