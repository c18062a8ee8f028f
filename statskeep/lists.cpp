// Small pieces the commands share: the list-box form of a name table, the
// notice box and the bell.
#include <cstdio>

#include "platform/trace.h"
#include "statskeep/rldata.h"
#include "ui/message.h"

// The flush sends the bell at once; a lone byte without a newline could otherwise wait in stdout's
// buffer.
void ring_bell() {
  trace::event("bell");
  std::fputc(7, stdout);
  std::fflush(stdout);
}

// The items point into names itself, so the table must stay unchanged while the list is in use.
// Positions match the table's: with "ATL", "BOS", "" the list is those two and the end mark, and a
// choice of 1 is names[1].
std::vector<const char*> name_list(const char (*names)[kNameSize], int count) {
  std::vector<const char*> items;
  for (int i = 0; i < count && names[i][0] != '\0'; ++i) items.push_back(names[i]);
  items.push_back("");
  return items;
}

void notice(const std::string& text) {
  dialog(text.c_str());
}

std::string cannot_write_text(const io::Status& s, const std::string& nothing_done) {
  // A held lock has its own wording; other errors give the status's reason.
  if (s.error == io::Error::locked)
    return s.file + " is being changed by another program. " + nothing_done;
  return s.file + " cannot be written: " + s.reason() + ". " + nothing_done;
}

std::string not_durable_text(const io::Status& s) {
  return s.file + " was written, but the disk did not confirm it: " + s.reason() +
         ".\nA crash now could still bring back the file it replaced.";
}

void cannot_write(const io::Status& s, const std::string& nothing_done) {
  notice(cannot_write_text(s, nothing_done));
}

std::string busy_text(const char* name) {
  return std::string(name) + " is being changed by another program. It could not be read now.";
}
