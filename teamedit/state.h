// The editor-wide state: everything the team editor's commands share, alive
// for the whole run. The toolkit's host globals (mousepresent, BUFTYPE,
// gxlib, buf, graphics, defpal, ...) are declared and defined in ui/host.
#pragma once
#include <cstdint>
#include <string>

#include "formats/team_record.h"
#include "platform/library.h"
#include "platform/text.h"
#include "platform/vbuffer.h"
#include "ui/host.h"

extern int useXMS;          // virtual buffers may go to extended memory ("noxms" clears)
extern int rungm;           // start the General Manager on exit ("nogm" clears)
extern int showbatters;     // 1 batter page, 0 pitcher page
extern int curbatter;       // current batter row 0..24
extern int curpitcher;      // current pitcher row 0..14
extern int totalbatters;    // rows the arrows cycle through: 25 after a load, 24 after a new team
extern int totalpitchers;   // 15
extern int actualbatters;   // named batters, at most 24
extern int actualpitchers;  // named pitchers, at most 15
extern int teamchanged;     // changes since the last load, save or new team
extern int newteam;         // made by the new-team command, not yet in the database
extern int farmteam;        // came from the farm database
extern int leagueteam;      // came from a league file ...
extern int league;          // ... number 0..3 (A..D)
extern int teamloaded;      // a team has been loaded since start-up
extern int restartself;     // the exit starts the team editor again
extern int32_t teamoffset;  // byte position of the team record in its file
extern uint8_t teamcode;    // franchise index written into every player's team byte
extern int colorindex;      // franchise index of the title colours
extern char teamtitle[58];  // "%s '%s": city and the key from its fourth character
extern char teamfile[58];   // source file of a loaded team, or the key of a new team
extern int printtodisk;     // the team report goes to a disk file

extern char ebuf[256];   // message texts
extern uint8_t pal[48];  // palette of the cap sheet

extern BB_TFB tfb;  // the one team the editor works on (statistics in working order)
// The record as it was read from its file (or last saved there), to tell
// whether another program changed it since.
extern BB_TFB loaded_record;
// The key the team in memory is known by in its file (ATL94, ATL94_F,
// ATL94_A); "" for a new team not yet saved.
extern std::string loaded_key;

extern library::Library photolib;       // RESOURCE.M04
extern text::Font mfont, efont, tfont;  // lineup editor, field texts, large titles

extern vbuffer::Buffer bat_screen;  // TEBAT.PCX
extern vbuffer::Buffer pit_screen;  // TEPIT.PCX, only with useXMS
extern vbuffer::Buffer hat_screen;  // HATS.PCX, the cap sheet
