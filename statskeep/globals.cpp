// The stats keeper's global state and its host profile: one instance each,
// alive from start-up to exit (the toolkit's host globals are ui/host's).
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
int useXMS = 1;
int rungm = 1;
text::Font tfont, efont;

const HostProfile host_profile = kStatsKeeperProfile;
