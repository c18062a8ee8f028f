// Start and stop the machine: picks the backend (script when ZYR_SCRIPT is
// set, otherwise a window) and owns the graphics/text mode.
#pragma once

namespace platform {

void init(const char* window_title);
void shutdown();
// 1 graphics (window shown), 0 text (window hidden).
void set_mode(int mode);
int mode();
// Takes pending events into the key queue and mouse state and presents the
// frame if it changed. Called by every poll; cheap when nothing is pending.
void pump();

}  // namespace platform
