// The relief order editor: games pitched, started, finished and saves of
// every pitcher on the roster.
#pragma once

void mod_rel();
