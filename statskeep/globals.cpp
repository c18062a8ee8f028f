// The stats keeper's global state and the toolkit's host globals: one
// instance each, alive from start-up to exit.
#include "statskeep/rldata.h"
#include "ui/host.h"

int ltl = 0;
char leagueresource[64] = "";
BB_LEAGUE_HEADER lrhdr{};
BB_LEAGUE_DATA leaguedata{};
STANDINGS sd{};
BB_TFB tfb{};
char tnames[kTeamNames][kNameSize] = {};
char rldnames[kRldNames][kNameSize] = {};
int norecs = 0;
char ebuf[128] = "";
unsigned char pal[48] = {};
unsigned char defpal[48] = {};
int useXMS = 1;
int rungm = 1;
int graphics = 0;
text::Font tfont, efont;

// The toolkit's host globals.
int mousepresent = 0;
int noisy = 0;
int mw[4] = {0, 0, 639, 479};
int BUFTYPE = 0;
text::Font alertfont;
library::Library gxlib;
static char line_buffer[512];
static char work_buffer[512];
char* buf = line_buffer;
char* workbuf = work_buffer;
int disptype = 7;
int scrwidth = 639;
int scrheight = 479;
const HostProfile host_profile = kStatsKeeperProfile;
