// The league stats keeper: its globals and routines. It works on one league
// file at a time: extracts a team into an .RLD file, writes an .RLD file of
// the same club back into a slot, and backs the league file up.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "formats/league_file.h"
#include "formats/team_record.h"
#include "io/file_io.h"
#include "io/status.h"
#include "platform/text.h"
#include "ui/host.h"

constexpr int kTeamNames = 39;  // tnames: the keys of the league, "" ends them
constexpr int kRldNames = 100;  // rldnames: at most 99 files, "" ends them
constexpr int kNameSize = 16;

extern int ltl;                  // current league 0..3
extern char leagueresource[64];  // "LEAGUE_%c.BLR" of the current league
extern BB_LEAGUE_HEADER lrhdr;   // read by the last league operation
extern BB_LEAGUE_DATA leaguedata;
extern STANDINGS sd;  // one standings record
extern BB_TFB tfb;    // one team record
extern char tnames[kTeamNames][kNameSize];
extern char rldnames[kRldNames][kNameSize];
extern int norecs;               // 11-byte records in section 0 (back-up)
extern char ebuf[128];           // text of the current error message
extern unsigned char pal[48];    // palette being set
extern int useXMS;               // "noxms" clears it
extern int rungm;                // "nogm" clears it
extern text::Font tfont, efont;  // PIOFNT.SYS, EFONT.SYS (alertfont is the toolkit's)

// Start-up (startup.cpp).
void program_init();
void load_fonts();
void formatscreen();

// Ends the program with "Can't open '%s:%s:%d'" (name, mode, tag: 6
// league/back-up, 8 extract written, 4 extract read).
[[noreturn]] void cant_open(const char* name, const char* mode, int tag);
// Opens a data file by its DOS name or ends the program with cant_open.
io::File OpenFile(const char* name, const char* mode, int tag);
// The fatal path for a text formatted into ebuf (snprintf-style).
[[noreturn]] void fatalf(const char* format, const char* arg);

// Commands.
int handleDDMEvent(int code);
void handleMouseEvent();
void aboutStatsKeeper();
void Descriptions_H();
int select_league();   // 0..3 leagues A..D, 4 Cancel
void choose_league();  // select_league, fatal on Cancel, then LoadLeagueFile
void LoadLeagueFile(int league);
void Extract();
void Overwrite();
void BackUp(int league);

// Reads the league file's header and league data from an open file into
// lrhdr and leaguedata; a file that fails the validity test (or is cut short,
// or counts more than 28 teams) ends the program with
// "Invalid league resource file (%s)".
void read_valid_league_front(FILE* fp);
// The current league file opened for reading only (load and extract) under
// the league's shared lock, with its front read as above; a missing file
// ends the program with "There is no '%s'", and an empty handle comes back
// when a writer holds the lock past the wait.
io::File read_valid_league();
// mended: a league whose sections do not lie back to back would have its
// standings or results torn by a block written (or read) where its header
// puts it: told with a notice ending in nothing_done, and true.
bool sections_overlap(const char* nothing_done);
// A list for the list box: the names up to the first empty one, then "".
std::vector<const char*> name_list(const char (*names)[kNameSize], int count);
// A refusal or failure shown in the "** MESSAGE **" box (lines split at
// newlines); the program goes on.
void notice(const std::string& text);
// The notice for a file that cannot be written now (status from formats):
// "LEAGUE_A.BLR is being changed by another program. Nothing was written." or
// "ATL94.RLD cannot be written: Permission denied. No file was written."
void cannot_write(const io::Status& s, const std::string& nothing_done);
std::string cannot_write_text(const io::Status& s, const std::string& nothing_done);
// The notice for a file that replaced its old one although the directory's
// fsync failed (io::Error::not_durable): "ATL94.RLD was written, but the
// disk did not confirm it: Input/output error.\nA crash now could ..."
std::string not_durable_text(const io::Status& s);
// "LEAGUE_A.BLR is being changed by another program. It could not be read now."
std::string busy_text(const char* name);
// Takes the shared lock of a file opened for reading, waiting up to two
// seconds for a writer; false when the writer still holds it.
bool lock_for_reading(FILE* fp, const char* name);
// The bell on standard output (traced as `bell`).
void ring_bell();
