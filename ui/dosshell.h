// The command shell, run with the screen kept aside.
#pragma once

// Runs command ("" = interactive) through $COMSPEC (else $SHELL, /bin/sh)
// with the screen kept in "dosshell.tmp" and PROMPT / PS1 carrying a reminder.
void dosshell(const char* command);
