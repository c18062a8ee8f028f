// The stack of saved screen rectangles.
#pragma once

extern int _svs;                                  // saved rectangles
void SaveScreen(int x1, int y1, int x2, int y2);  // fatal past the profile's levels
void RestoreScreen();                             // pops the newest
