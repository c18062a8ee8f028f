// Small pieces the commands share: the list-box form of a name table, the
// notice box and the bell.
#include <cstdio>

#include "platform/trace.h"
#include "statskeep/rldata.h"
#include "ui/message.h"

void ring_bell() {
  trace::event("bell");
  std::fputc(7, stdout);
  std::fflush(stdout);
}

std::vector<const char*> name_list(const char (*names)[kNameSize], int count) {
  std::vector<const char*> items;
  for (int i = 0; i < count && names[i][0] != '\0'; ++i) items.push_back(names[i]);
  items.push_back("");
  return items;
}

void notice(const std::string& text) {
  dialog(text.c_str());
}
