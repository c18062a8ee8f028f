// The list box: a scrolling list of items with Accept and Cancel.
#pragma once

// items ends with an empty string; title may hold newlines. Returns the
// chosen index or -1 (cancel, or an empty list). Trace listbox title= items= answer=.
int listbox(const char* const* items, const char* title);
