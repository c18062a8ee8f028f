// The injury report: the injured players of the loaded team in one box.
#pragma once

// Menu 1 item 6 (enabled only for league teams). Reads the injury fields of
// the second statistics block and changes nothing.
void InjuryReport();
