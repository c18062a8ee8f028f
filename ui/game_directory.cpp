#include "ui/game_directory.h"

#include "io/file_io.h"
#include "io/journal.h"
#include "io/replace.h"
#include "platform/trace.h"

void trace_file_writes() {
  io::set_write_observer([](const std::string& name, long offset, long length) {
    trace::event(
        "file-write",
        {{"name", name}, {"offset", std::to_string(offset)}, {"length", std::to_string(length)}});
  });
  io::set_journal_observer([](const std::string& event, const std::string& name, long length) {
    trace::Fields fields = {{"event", event}, {"name", name}};
    if (length > 0) fields.push_back({"length", std::to_string(length)});
    trace::event("journal", fields);
  });
}

std::string recover_game_directory() {
  io::Recovery found;
  io::Status s = io::recover(".", found);
  io::remove_stale_temporaries(".");
  if (!s.ok())
    return "An interrupted change could not be undone: " + s.file +
           " cannot be written: " + s.reason() + ".";
  return io::recovery_text(found);
}
