// The about box, the help box and the diagnostic box.
#pragma once

void aboutTeamEditor();
void HelpScreen();
// `where` names the caller's scope in the title ("main" from the main loop).
void InternalScope(const char* where);
