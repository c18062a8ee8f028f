// Lines on stderr beside the boxes: for a user who cannot read a box (no
// font yet, no window) and for what a box does not say.
#pragma once

// "zyrte: fatal: TEXT"
void note_fatal(const char* text);
// "zyrte: ZYR_94.MAP: No such file or directory" (err is an errno value)
void note_open_failure(const char* name, int err);
// Where the General Manager was looked for, why it did not start, and that
// nogm just exits.
void note_gm_failure(int err);
