// The lineup editor: one of the team's six starting lineups, its batting
// order and the position each batter plays.
#pragma once

// The menu action: which lineup, the selection screen, the confirmation.
void EditLineup();
// The selection screen for lineup n (0..5): 1 accepted, 0 cancelled.
int SelectLineup(int n);
// Hit test of the selection screen, which also carries out its buttons: -1
// nothing to do, 0..E-1 an eligible row, 100 + code a position for the
// selected entry, 997 Cancel, 998 Delete Last, 999 Accept Lineup.
int LineupClick(int x, int y, int E);
// 1 when the working lineup is legal, else 0 after showing why.
int CheckLineup();
