// Unsaved edits that outlive the editor being ended from outside: kept in a
// file of the history folder on an end signal or a destroyed window, and
// offered back at the next start (see formats/kept_edits.h).
#pragma once

// The forced-end handler: the team's unsaved edits (a loaded team with
// changes, or a new team with some) written to ZYRHIST/KEY.UNS, and a line on
// the terminal saying so.
void KeepUnsavedEdits();
// At start-up, with kept edits present: asks once about the newest; on
// "Yes" loads their team with them as unsaved edits (the file then goes) and
// returns true. On "No", or when their team cannot be loaded now, the file
// stays (zyrtool unsaved lists and exports it) and false is returned.
bool OfferKeptEdits();
