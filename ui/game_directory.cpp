/*
 * Settles which directory the program works in and readies it before its data is read.
 * choose_game_directory only decides; the caller must make the result the working directory before
 * recover_game_directory, which works on ".". trace_file_writes has to be called before that too
 * if the steps of a roll-back are to reach the trace.
 */
#include "ui/game_directory.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "formats/game_files.h"
#include "io/file_io.h"
#include "io/journal.h"
#include "io/replace.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "ui/out_of_memory.h"

GameDirectory choose_game_directory(const std::string& option, const std::string& setting) {
  // Neither this path nor the setting is checked for game files here; only the current directory
  // is.
  if (!option.empty()) return {GameDirectory::From::option, option};
  if (formats::is_game_directory(".")) return {GameDirectory::From::current, ""};
  if (!setting.empty()) return {GameDirectory::From::settings, setting};
  return {};
}

void no_game_directory(const char* program, const std::string& settings_file) {
  std::error_code error;
  // The error_code overload does not throw when the current directory cannot be read; the message
  // then falls back to a general phrase.
  const std::string here = std::filesystem::current_path(error).string();
  platform::say(
      "no game directory: %s holds none of the game's files (RESOURCE.M01, "
      "ZYR_94.MAP, LEAGUE_A.BLR, ...)",
      error ? "the current directory" : here.c_str());
  platform::say(
      "start %s in the game's directory, name it with -C DIR, or set "
      "'directory = DIR' in %s (zyrdata DIR makes a sample game directory)",
      program, settings_file.empty() ? "$XDG_CONFIG_HOME/zyr/zyr.ini" : settings_file.c_str());
}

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
  // mended: a journal too big for memory ends in the fatal "Out of memory."
  // like any later allocation, not in an abort.
  exit_on_out_of_memory();
  io::Recovery found;
  io::Status s = io::recover(".", found);
  // Runs even when recovery failed, since the status is looked at only afterwards.
  io::remove_stale_temporaries(".");
  if (!s.ok())
    return "An interrupted change could not be undone: " + s.file +
           " cannot be written: " + s.reason() + ".";
  return io::recovery_text(found);
}
