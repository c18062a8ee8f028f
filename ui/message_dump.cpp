// The message dump: an alert's texts on the printer (Ctrl+Alt+F12).
#include "ui/message_dump.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/dos.h"
#include "ui/message.h"
#include "ui/message_box.h"

// Builds the whole page in memory, with CR LF line ends and a closing form feed, then opens the
// printer, writes the page in one call and closes it. A failure at any of the three steps ends in
// a dialog giving the printer's reason. Null title, lines or buttons print as empty.
void message_dump(int x, int y, const char* const* lines, const char* title, const char* buttons) {
  const time_t now = static_cast<time_t>(dos::wall_seconds());
  std::string when = std::ctime(&now);
  // ctime ends its text with a newline, which would break the heading in two.
  if (!when.empty() && when.back() == '\n') when.pop_back();

  std::string out = "\r\n";
  auto line = [&out](const std::string& s) { out += s + "\r\n"; };
  line("MESSAGE DUMP  (" + when + ")");
  line("");
  line("XLOC = " + std::to_string(x));
  line("YLOC = " + std::to_string(y));
  line("");
  line(std::string("TITLE: \"") + (title ? title : "") + "\"");
  line("");
  int n = 0;
  for (; lines && lines[n] && lines[n][0]; ++n) {
    char index[16];
    std::snprintf(index, sizeof index, "%02d: ", n);
    line(std::string(index) + "\"" + lines[n] + "\"");
  }
  line("");
  line("(End of " + std::to_string(n) + " line message)");
  line("");
  line(std::string("BUTTONS: \"") + (buttons ? buttons : "") + "\"");
  out += '\f';

  // The alert stays open either way; a dump that did not reach the printer
  // is said so.
  dos::Printer p;
  dos::PrintJob job;
  job.title = "Message dump";
  bool printed = dos::printer_open(p, job) == 0;
  if (printed) {
    printed = dos::printer_write(p, out.data(), out.size()) == 0;
    // The close stands first in the condition so that it runs even after a failed write.
    printed = dos::printer_close(p) == 0 && printed;
  }
  if (!printed) dialog(("Can't print the message dump.\n" + p.reason).c_str());
}
