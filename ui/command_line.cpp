// Command line parsing on top of CLI11.
#include "ui/command_line.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/platform.h"
#include "ui/game_directory.h"
#include "ui/settings.h"
#include "ui/start_error.h"

namespace {

constexpr const char* kWordsHelp =
    "The game's own words, in any letter case:\n"
    "  nogm    on quitting, return to the terminal instead of starting ZYRGM.EXE RELOAD\n"
    "  noxms   keep the off-screen pictures in the small conventional memory pool\n"
    "Any other word is ignored.\n"
    "\n"
    "The game directory: -C DIR, else the current directory when it holds the game's\n"
    "files, else the directory setting.\n"
    "\n"
    "Settings are read from $XDG_CONFIG_HOME/zyr/zyr.ini (else ~/.config/zyr/zyr.ini):\n"
    "directory, scale, fullscreen, sound, printer (text or raw), printer_queue and\n"
    "handover, one NAME = VALUE a line; the command line wins. ZYR_SCRIPT=FILE runs\n"
    "the program without a window, driven by FILE.";

std::string lower(std::string s) {
  // The cast to unsigned char matters because tolower is undefined for negative values other than
  // EOF, which a plain char above 127 can give.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// An empty dir keeps the current directory. Otherwise the whole process moves, so relative paths
// used later resolve from there.
void enter_directory(const std::string& dir, const char* title) {
  if (dir.empty() || ::chdir(dir.c_str()) == 0) return;
  // Copied at once, since later calls may change errno before the box shows the reason.
  const std::string why = std::strerror(errno);
  platform::say("cannot use the game directory %s: %s", dir.c_str(), why.c_str());
  end_before_window(title,
                    {"The game directory", dir, "cannot be used: " + why + ".",
                     "Name another with -C DIR or the", "directory setting."},
                    1);
}

// The running program's own file, "" when it cannot be told.
std::string own_program() {
  char buf[4096];
  // readlink adds no terminating zero, so the string is built from the returned length; a failure
  // returns -1 and gives "".
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
}

// Splits at runs of white space and knows no quoting: "run  -x a" gives run, -x and a, while a
// path holding a blank becomes two words. Blank input gives an empty list.
std::vector<std::string> words_of(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : command) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

}  // namespace

// The order matters: parsing comes first so that given options can override the settings, and the
// directory is entered before the restart command records it.
GameWords read_command_line(const ProgramName& program, int argc, char** argv) {
  platform::Options window;
  window.program = program.command;

  CLI::App app{program.title, program.command};
  app.set_version_flag("--version", std::string(program.command) + " " ZYR_VERSION);
  std::string dir;
  app.add_option("-C,--dir", dir,
                 "the game directory (default: the current directory when it is one, else the "
                 "directory setting)")
      ->type_name("DIR");
  bool fullscreen = false;
  CLI::Option* fullscreen_flag =
      app.add_flag("--fullscreen", fullscreen, "start in full screen (Alt+Enter switches back)");
  int scale = 0;
  CLI::Option* scale_option =
      app.add_option("--scale", scale, "window size as N times 640x480 (default: fit the desktop)")
          ->check(CLI::Range(1, kMaxScale))
          ->type_name("N");
  std::vector<std::string> words;
  app.add_option("words", words, "nogm or noxms (see below)")->type_name("WORD");
  app.footer(kWordsHelp);

  try {
    // The help and version exceptions derive from ParseError, so their handlers must come before
    // the general one, or --help would end as a usage error.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::exit(app.exit(e));
  } catch (const CLI::CallForVersion& e) {
    std::exit(app.exit(e));
  } catch (const CLI::ParseError& e) {
    platform::configure(window);
    platform::say("%s", e.what());
    std::fputs(app.help().c_str(), stderr);
    end_before_window(program.title, {e.what(), "See " + std::string(program.command) + " --help."},
                      2);
  }

  window.program = program.command;
  platform::configure(window);  // for the settings' messages
  const std::string settings_file = settings_path();
  const Settings settings = read_settings(settings_file);
  // count() tells whether the option was given at all, so the default 0 of scale never replaces
  // the setting.
  window.scale = scale_option->count() ? scale : settings.scale;
  window.fullscreen = fullscreen_flag->count() ? fullscreen : settings.fullscreen;
  window.sound = settings.sound;
  dos::set_printer({settings.printer_raw, settings.printer_queue});
  // Configured again, now with the merged scale, full screen and sound values.
  platform::configure(window);
  const GameDirectory game_dir = choose_game_directory(dir, settings.directory);
  GameWords game;
  game.settings_file = settings_file;
  if (game_dir.from == GameDirectory::From::none) {
    no_game_directory(program.command, settings_file);
    game.no_game_directory = true;
  }
  enter_directory(game_dir.path, program.title);

  for (const std::string& w : words) {
    // Only the comparison uses the lower-case copy; words keeps the original spelling for the
    // restart.
    const std::string word = lower(w);
    if (word == "nogm") game.nogm = true;
    if (word == "noxms") game.noxms = true;
  }

  // The program's own DOS name (a restart) is the running program again,
  // in the same game directory, with the same options and words.
  std::vector<std::string> again{own_program()};
  char here[4096];
  // Read after the directory change, so -C carries an absolute path and a relative one given by
  // the user is not applied twice.
  if (::getcwd(here, sizeof here)) again.insert(again.end(), {"-C", here});
  // Only options given on the command line are repeated; the rest come from the settings file
  // again at the restart.
  if (scale_option->count()) again.insert(again.end(), {"--scale", std::to_string(scale)});
  if (fullscreen_flag->count() && fullscreen) again.push_back("--fullscreen");
  again.insert(again.end(), words.begin(), words.end());
  // Without a known program path there is nothing to start, so no mapping is made.
  if (!again.front().empty()) dos::map_program(std::string(program.command) + ".EXE", again);
  // The hand-over on quitting: none, the game's ZYRGM.EXE, or the command
  // the settings name in its place.
  if (lower(settings.handover) == "none")
    game.nogm = true;
  else if (!words_of(settings.handover).empty())
    dos::map_program("ZYRGM.EXE", words_of(settings.handover));
  // By here nogm may come from the word or from a handover of none; a blank handover adds no
  // mapping for ZYRGM.EXE.
  return game;
}
