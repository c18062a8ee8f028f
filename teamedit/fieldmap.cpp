/*
 * Reads the editor's text files a line at a time into the shared buffer buf, and fills fieldrect
 * at start-up from four numbers per field, one to a line.
 */
#include "teamedit/fieldmap.h"

#include <cstring>
#include <string>

#include "formats/textline.h"
#include "teamedit/startup.h"
#include "teamedit/state.h"
#include "ui/host.h"
#include "ui/message.h"

FIELDRECT fieldrect[kBatterFields];
char batfield[kBatterFields][kFieldTextBytes];
char pitfield[kPitcherFields][kFieldTextBytes];

const char* ReadLine(FILE* f) {
  // Clearing the whole buffer keeps the strncpy below terminated, as it copies at most kLineBytes
  // - 1 characters.
  std::memset(buf, 0, kLineBytes);
  std::string line;
  if (!textline::Next(f, line)) {
    dialog("Unexpected EOF");
  } else {
    std::strncpy(buf, line.c_str(), kLineBytes - 1);
  }
  return buf;
}

void LoadFieldMap() {
  FILE* f = OpenFile("TEFIELDS.MAP", "rt", 357);
  auto next = [f] { return static_cast<int16_t>(textline::LeadingNumber(ReadLine(f))); };
  for (auto& r : fieldrect) {
    r.x1 = next();
    r.y1 = static_cast<int16_t>(next() - 2);
    r.x2 = next();
    r.y2 = static_cast<int16_t>(next() - 2);
  }
  std::fclose(f);
}
