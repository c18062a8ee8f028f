// Ctrl+Alt+F12 in an alert: the box's texts to the printer.
#pragma once

void message_dump(int x, int y, const char* const* lines, const char* title, const char* buttons);
