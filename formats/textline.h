// The editor's text data files (field map, stat map, legend): one line at a
// time, tidied the same way for all of them.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace textline {

// Removes the line end (CR and LF only), then leading spaces and, when
// something is left, trailing spaces.
std::string Tidy(std::string_view raw);

// Reads the next line of at most 254 characters into out (tidied). False
// only when the file holds no further line at all.
bool Next(FILE* f, std::string& out);

// The line's leading decimal number as C's atoi reads it (0 when none).
int LeadingNumber(std::string_view s);

}  // namespace textline
