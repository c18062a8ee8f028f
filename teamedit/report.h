// The team report: the loaded team as plain text, on the printer or in the
// file "%s.TXT" named after the team key, in the working directory.
#pragma once

// F3 and the menu entry: asks "Printer|Disk|Cancel", sets printtodisk and
// runs TeamReport for the first two.
void ReportQuestion();
void TeamReport();

// A player is listed in the reports while his name begins with a character
// of code 33 to 127.
bool ListedName(const char (&name)[20]);
