// The player photo of the roster pages.
#pragma once

// Draws photo "PP%06d.GIF" of player `number` in the box at (x, y): from
// RESOURCE.M04, else from the PHOTOS folder, else the "No Photo" box.
void ShowPhoto(int number, int x, int y);
