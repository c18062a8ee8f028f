// The games-by-position editor: games at C, 1B, 2B, 3B, SS, LF, CF, RF and
// DH of every listed batter.
#pragma once

void mod_pos();
