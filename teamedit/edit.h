// Editing the shown player in place (edit mode), storing the field texts in
// the record, and removing a player from the roster.
#pragma once

// Edit mode on the current player of the shown page, starting at `field`.
void EditPlayer(int field);
// The field texts of the current player into its record.
void StoreBatterFields();
void StorePitcherFields();
// The position code 0..12 of a text ("" gives 12, no match 0).
int PositionCode(const char* text);
// Removes the player in `row` of the shown page; refused silently on a blank
// row and when only one player is left.
void DeletePlayer(int row);
