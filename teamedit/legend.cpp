#include "teamedit/legend.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "teamedit/fieldmap.h"
#include "teamedit/startup.h"
#include "ui/boxes.h"
#include "ui/host.h"

namespace {
constexpr int kEntries = 60;
constexpr int kBatterLines = 55;
constexpr int kPitcherLines = 45;
constexpr int kLegendEntryBytes = 80;

// One legend line "ABBR,description" as its list entry "%-6s %s" (no comma:
// all of it is the abbreviation), cut to fit the entry.
void LegendEntry(std::string_view line, char (&entry)[kLegendEntryBytes]) {
  size_t comma = line.find(',');
  std::string abbr(line.substr(0, comma));
  std::string text(comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1));
  std::snprintf(entry, sizeof entry, "%-6s %s", abbr.c_str(), text.c_str());
}

}  // namespace

void ShowLegend(int kind) {
  auto* entries = new (std::nothrow) char[kEntries][kLegendEntryBytes];
  if (!entries) errorexit("OOMstuff");
  std::memset(entries, 0, sizeof(char[kEntries][kLegendEntryBytes]));
  FILE* f = OpenFile("LEGEND.SYS", "rt", 948);
  if (kind == 1)
    for (int i = 0; i < kBatterLines; ++i) ReadLine(f);
  const int lines = kind == 1 ? kPitcherLines : kBatterLines;
  for (int i = 0; i < lines; ++i) {
    // A line the file no longer holds leaves its entry empty (the reader
    // says "Unexpected EOF"), which ends the list there.
    int c = std::fgetc(f);
    if (c != EOF) std::ungetc(c, f);
    const char* line = ReadLine(f);
    if (c != EOF) LegendEntry(line, entries[i]);
  }
  std::fclose(f);
  std::vector<const char*> items;
  for (int i = 0; i < kEntries; ++i) items.push_back(entries[i]);
  items.push_back("");
  ShowListBox(items.data(), kind == 1 ? "Pitcher Data Legend" : "Batter Data Legend");
  delete[] entries;
}
