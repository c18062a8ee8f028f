#include "ui/game_directory.h"

#include "formats/file_io.h"
#include "formats/journal.h"
#include "formats/replace.h"
#include "platform/trace.h"

void trace_file_writes() {
  formats::set_write_observer([](const std::string& name, long offset, long length) {
    trace::event(
        "file-write",
        {{"name", name}, {"offset", std::to_string(offset)}, {"length", std::to_string(length)}});
  });
  formats::set_journal_observer([](const std::string& event, const std::string& name, long length) {
    trace::Fields fields = {{"event", event}, {"name", name}};
    if (length > 0) fields.push_back({"length", std::to_string(length)});
    trace::event("journal", fields);
  });
}

std::string recover_game_directory() {
  formats::Recovery found;
  formats::Status s = formats::recover(".", found);
  formats::remove_stale_temporaries(".");
  if (!s.ok())
    return "An interrupted change could not be undone: " + s.file +
           " cannot be written: " + s.reason() + ".";
  return formats::recovery_text(found);
}
