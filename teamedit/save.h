// Saving the team where it came from, and making a new team for a season.
#pragma once

// Writes the team back in place (major or farm database, or its league
// file), or appends a new team to the major database with its index entry.
void SaveTeam();
// Asks for a franchise and a two-digit year the major index does not hold
// yet and makes an empty team of it in memory.
void NewTeam();
// The empty new team of the key in teamfile (one the major index does not
// hold) in memory, as the new-team command leaves it.
void SetUpNewTeam();
// The "Leaving ..." question on unsaved changes, asked once on the way out.
// True when the program may end: nothing to save, saved, or "Don't Save";
// false when the save failed (its box said so), to stay with the edits.
bool save_before_leaving();
