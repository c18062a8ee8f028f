// Allocation failure as a fatal error: once installed, a std::bad_alloc that
// nothing catches ends the program through the host's errorexit with the
// text "Out of memory." instead of an abort. Allocations that check for
// failure themselves (nothrow new, a caught bad_alloc) keep their own texts.
// Before the platform is started the text goes to the terminal alone, and
// the program ends with status 1.
#pragma once

// Installs the handler and sets aside the memory the fatal box needs.
void exit_on_out_of_memory();
