// The toolkit's boxes called with ordinary string lists, for both programs:
// the line and item arrays the toolkit takes (ended by an empty string) are
// built here.
#pragma once
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

int ShowAlert(const Lines& lines, const std::string& title, const std::string& buttons);
void ShowMessage(const Lines& lines, const std::string& title, const std::string& buttons);
// items ends at its first empty string, as the toolkit's lists do.
int ShowListBox(const char* const* items, const std::string& title);
int ShowListBox(const Lines& items, const std::string& title);
