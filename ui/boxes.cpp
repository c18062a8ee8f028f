/*
 * Adapts vectors of strings to the toolkit's arrays of C pointers and hands them to its boxes,
 * passing zero for both coordinates of alerts and messages.
 */
#include "ui/boxes.h"

#include "ui/alert.h"
#include "ui/listbox.h"
#include "ui/message.h"

namespace {

// The toolkit's form: pointers to the lines, ended by a pointer to "".
std::vector<const char*> LineArray(const Lines& lines) {
  // These pointers borrow the strings in lines, so the array is good only while lines lives
  // unchanged. Callers pass it as a temporary, which lasts until the toolkit call returns.
  std::vector<const char*> out;
  for (const auto& l : lines) out.push_back(l.c_str());
  out.push_back("");
  return out;
}

}  // namespace

int ShowAlert(const Lines& lines, const std::string& title, const std::string& buttons) {
  return alert(0, 0, LineArray(lines).data(), title.c_str(), buttons.c_str());
}

void ShowMessage(const Lines& lines, const std::string& title, const std::string& buttons) {
  message(0, 0, LineArray(lines).data(), title.c_str(), buttons.c_str());
}

int ShowListBox(const char* const* items, const std::string& title) {
  return listbox(items, title.c_str());
}

int ShowListBox(const Lines& items, const std::string& title) {
  return listbox(LineArray(items).data(), title.c_str());
}
