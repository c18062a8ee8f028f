// What a user at a terminal sees around the window: the options, the
// settings file, the lines on stderr and the exit status.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scenario.h"

namespace fs = std::filesystem;

namespace {

const char* const kPrograms[] = {"zyrte", "zyrsk"};

std::string bin(const std::string& program) {
  return scenario::env(program == "zyrte" ? "ZYRTE_BIN" : "ZYRSK_BIN");
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The first box each program shows once its files are read.
const char* first_box(const std::string& program) {
  return program == "zyrte" ? "title=\"Team Data\"" : "title=\"League Selection\"";
}

TEST(Terminal, HelpNamesEveryOptionAndTheGameWords) {
  std::string dir = scenario::make_empty_dir("help");
  for (const std::string program : kPrograms) {
    for (const char* flag : {"--help", "-h"}) {
      auto r = scenario::run(bin(program), dir, {flag}, "");
      EXPECT_EQ(r.status, 0) << program << flag;
      EXPECT_EQ(r.err, "");
      for (const char* part : {"Usage: ", "--help", "--version", "-C,--dir DIR", "--fullscreen",
                               "--scale N", "nogm", "noxms", "any letter case", "zyr.ini"})
        EXPECT_TRUE(has(r.out, part)) << program << " " << flag << " lacks " << part;
      EXPECT_TRUE(has(r.out, "Usage: " + program)) << r.out;
    }
    auto v = scenario::run(bin(program), dir, {"--version"}, "");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, program + " 1.0.0\n");
  }
}

TEST(Terminal, AUsageErrorGivesTheMessageAndTheUsageAndStatus2) {
  std::string dir = scenario::make_empty_dir("usage");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--bogus"}, "The following argument was not expected: --bogus"},
      {{"-x", "nogm"}, "The following argument was not expected: -x"},
      {{"--scale", "0"}, "--scale: Value 0 not in range 1 to 8"},
      {{"--scale", "two"}, "--scale"},
      {{"--dir"}, "--dir"},
  };
  for (const std::string program : kPrograms) {
    for (const Case& c : cases) {
      auto r = scenario::run(bin(program), dir, c.args, "");
      EXPECT_EQ(r.status, 2) << program << " " << c.args[0];
      EXPECT_EQ(r.err.rfind(program + ": ", 0), 0u) << r.err;
      EXPECT_TRUE(has(r.err, c.message)) << r.err;
      EXPECT_TRUE(has(r.err, "Usage: " + program)) << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.trace, "") << "the program started after a usage error";
    }
  }
}

TEST(Terminal, TheGameDirectoryOption) {
  std::string game = scenario::make_game_dir("dir-game");
  std::string elsewhere = scenario::make_empty_dir("dir-elsewhere");
  for (const std::string program : kPrograms) {
    for (const char* flag : {"-C", "--dir"}) {
      auto r = scenario::run(bin(program), elsewhere, {flag, game, "nogm"}, "");
      EXPECT_TRUE(scenario::has_line(r, first_box(program))) << program << flag << r.err;
      EXPECT_EQ(r.status, 3);  // the script ran out at that box
    }
    auto missing = scenario::run(bin(program), elsewhere, {"-C", game + "/nowhere"}, "");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, program + ": cannot use the game directory " + game +
                               "/nowhere: No such file or directory\n");
  }
}

// Pixels of `ink` inside the bounding box of the pixels of `ground`.
int ink_on(const scenario::Png& png, uint32_t ground, uint32_t ink) {
  int x1 = png.width, y1 = png.height, x2 = -1, y2 = -1;
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x)
      if (png.at(x, y) == ground) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
      }
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += png.at(x, y) == ink;
  return n;
}

// In an empty folder named with -C the game's fonts are missing: the
// terminal says what is missing, the status says it failed, and the fatal box
// is written in the program's built-in font (white on the blue title, black
// on the cyan line).
TEST(Terminal, AnEmptyDirectoryIsReportedOnStderrAndInAWrittenBox) {
  std::string dir = scenario::make_empty_dir("empty");
  struct Case {
    const char* program;
    const char* fatal;
  } cases[] = {{"zyrte", "No 'RESOURCE.M01'"}, {"zyrsk", "Can't access image library 1."}};
  for (const Case& c : cases) {
    const std::string p = c.program, shot = dir + "/../" + p + "-fatal.png";
    auto r = scenario::run(bin(p), dir, {"-C", dir, "nogm"}, "shot " + shot + "\nkey Enter\n");
    EXPECT_EQ(r.status, 1) << r.trace;
    EXPECT_EQ(r.err,
              p + ": RESOURCE.M01: No such file or directory\n" + p + ": fatal: " + c.fatal + "\n");
    EXPECT_TRUE(scenario::has_line(r, "box-open kind=\"alert\" title=\"FATAL ERROR\"")) << r.trace;
    const scenario::Png png = scenario::load_png(shot);
    EXPECT_GT(ink_on(png, 0x0000AA, 0xFFFFFF), 50) << p << ": the title is not written";
    EXPECT_GT(ink_on(png, 0x00AAAA, 0x000000), 50) << p << ": the line is not written";
  }
}

// Script lines that load a team (or a league) and quit, so that the program
// starts ZYRGM.EXE in the directory it works in.
std::string load_and_quit(const std::string& program) {
  return program == "zyrte" ? "key Enter\nkey Enter\nkey Enter\nkey Esc\nkey Enter\n"
                            : "key Enter\nkey Esc\nkey Enter\n";
}

// Which directory a program works in: -C first, else the current directory
// when it is a game directory, else the settings' directory (a relative one
// below the settings file's folder), else none, which is said so.
TEST(Terminal, TheGameDirectoryChosen) {
  const std::string option = scenario::make_game_dir("choice-option");
  const std::string current = scenario::make_game_dir("choice-current");
  const std::string setting = scenario::make_game_dir("choice-setting");
  const std::string empty = scenario::make_empty_dir("choice-empty");
  const std::string config = scenario::make_empty_dir("choice-config");
  fs::create_directories(config + "/zyr");
  for (const std::string& d : {option, current, setting, empty})
    scenario::write_stub_program(d, "ZYRGM.EXE");
  struct Case {
    const char* name;
    bool with_option;
    const std::string& cwd;
    const char* directory_setting;  // nullptr: no settings file
    const std::string* used;        // nullptr: none
  };
  const std::string absolute = setting, relative = "../../choice-setting";
  const Case cases[] = {
      {"option first", true, current, absolute.c_str(), &option},
      {"option in an empty folder", true, empty, nullptr, &option},
      {"current game directory over the setting", false, current, absolute.c_str(), &current},
      {"current game directory", false, current, nullptr, &current},
      {"setting from an empty folder", false, empty, absolute.c_str(), &setting},
      {"relative setting", false, empty, relative.c_str(), &setting},
      {"none", false, empty, nullptr, nullptr},
  };
  for (const std::string program : kPrograms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(program + ": " + c.name);
      for (const std::string& d : {option, current, setting, empty})
        fs::remove(d + "/ZYRGM.EXE.args");
      fs::remove(config + "/zyr/zyr.ini");
      if (c.directory_setting)
        scenario::write_file(config + "/zyr/zyr.ini",
                             std::string("directory = ") + c.directory_setting + "\n");
      std::vector<std::string> args;
      if (c.with_option) args = {"-C", option};
      // With none, the first-run box offers a sample: Quit.
      auto r = scenario::run(bin(program), c.cwd, args,
                             c.used ? load_and_quit(program) : "key Tab\nkey Enter\n",
                             {"XDG_CONFIG_HOME=" + config, "XDG_DATA_HOME=" + empty});
      for (const std::string& d : {option, current, setting, empty})
        EXPECT_EQ(scenario::file_exists(d + "/ZYRGM.EXE.args"), c.used && d == *c.used) << d;
      if (c.used) {
        EXPECT_EQ(r.status, 0) << r.err << r.trace;
        EXPECT_EQ(r.err, "");
      } else {
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(scenario::has_line(r, "box-open kind=\"alert\" title=\"No Game Directory\""))
            << r.trace;
        EXPECT_FALSE(scenario::has_line(r, first_box(program))) << r.trace;
        EXPECT_EQ(r.err, program + ": no game directory: " + empty +
                             " holds none of the game's files (RESOURCE.M01, ZYR_94.MAP, "
                             "LEAGUE_A.BLR, ...)\n" +
                             program + ": start " + program +
                             " in the game's directory, name it with -C DIR, or set 'directory "
                             "= DIR' in " +
                             config + "/zyr/zyr.ini (zyrdata DIR makes a sample game directory)\n");
      }
    }
  }
}

TEST(Terminal, WithoutADisplayTheProgramEndsAtOnce) {
  std::string dir = scenario::make_game_dir("no-display");
  for (const std::string program : kPrograms) {
    auto start = std::chrono::steady_clock::now();
    auto r = scenario::run(bin(program), dir, {"nogm"}, "",
                           {"ZYR_SCRIPT=", "DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0) << program;
    EXPECT_EQ(r.status, 1) << program;
    EXPECT_EQ(r.err, program + ": cannot open a window: no display: DISPLAY is not set\n" +
                         program +
                         ": set DISPLAY to a running X display, or run headless with "
                         "ZYR_SCRIPT=FILE\n");
  }
}

// A bad line is reported with its number; the good ones still count (a
// comment may end a line), and the command line wins over the file.
TEST(Terminal, TheSettingsFile) {
  std::string game = scenario::make_game_dir("settings-game");
  std::string elsewhere = scenario::make_empty_dir("settings-elsewhere");
  std::string config = scenario::make_empty_dir("settings-config");
  fs::create_directories(config + "/zyr");
  scenario::write_file(config + "/zyr/zyr.ini",
                       "; my settings\n"
                       "directory = " +
                           game +
                           "\n"
                           "scale = big\n"
                           "\n"
                           "colour = red\n"
                           "fullscreen = perhaps\n"
                           "just some words\n"
                           "sound = no  # quiet at night\n"
                           "scale = 2 ; twice the size\n"
                           "printer = loud\n"
                           "printer_queue = -oraw\n");
  for (const std::string program : kPrograms) {
    auto r = scenario::run(bin(program), elsewhere, {"nogm"}, "", {"XDG_CONFIG_HOME=" + config});
    const std::string at = program + ": " + config + "/zyr/zyr.ini:";
    EXPECT_EQ(r.err, at + "3: scale must be a whole number from 1 to 8, not: big\n" + at +
                         "5: unknown setting (directory, scale, fullscreen, sound, printer, "
                         "printer_queue or handover): colour\n" +
                         at + "6: fullscreen must be yes or no, not: perhaps\n" + at +
                         "7: not a NAME = VALUE line: just some words\n" + at +
                         "10: printer must be text or raw, not: loud\n" + at +
                         "11: printer_queue must be a print queue name (letters, digits, _.-@+), "
                         "not: -oraw\n");
    EXPECT_TRUE(scenario::has_line(r, first_box(program))) << program << r.err;

    auto wins = scenario::run(bin(program), elsewhere, {"-C", elsewhere, "nogm"}, "key Enter\n",
                              {"XDG_CONFIG_HOME=" + config});
    EXPECT_TRUE(has(wins.err, "fatal: ")) << "the command line's directory was not used";
    EXPECT_EQ(wins.status, 1);
  }
}

// A settings file that is a folder is said so; without HOME the settings
// are looked for in the home the password database gives, never below the
// current directory.
// The first start in a folder holding no game file, with no settings: the
// first-run box says how to name a game directory and offers a sample in
// the data folder; the data tool makes it and the program goes on in it.
// The next start offers that sample again; Quit ends with status 1.
TEST(Terminal, TheFirstRunBoxMakesASampleAndGoesOnInIt) {
  const std::string home = scenario::make_empty_dir("first-run-home");
  const std::string data = home + "/data";
  const std::string tools = fs::path(scenario::env("ZYRDATA_BIN")).parent_path().string();
  const std::vector<std::string> env = {"HOME=" + home, "XDG_CONFIG_HOME=", "XDG_DATA_HOME=" + data,
                                        std::string("PATH=") + tools + ":" + std::getenv("PATH")};
  const std::string sample = data + "/zyr/game";
  for (const std::string program : kPrograms) {
    SCOPED_TRACE(program);
    fs::remove_all(data);
    const std::string box =
        "box-open kind=\"alert\" title=\"No Game Directory\" lines=\"This folder "
        "holds none of the game's files.\\nStart " +
        program +
        " in the game's directory,\\nname it with -C DIR, or "
        "set\\ndirectory = DIR in ~/.config/zyr/zyr.ini.\\n";
    auto made =
        scenario::run(bin(program), home, {"nogm"}, "key Enter\n" + load_and_quit(program), env);
    EXPECT_EQ(made.status, 0) << made.err << made.trace;
    EXPECT_TRUE(scenario::has_line(made, box + "Or make a sample game directory\\nin "
                                               "~/data/zyr/game.\" buttons=\"Make Sample|Quit\""))
        << made.trace;
    EXPECT_GT(scenario::find_line(made, first_box(program)),
              scenario::find_line(made, "sample tool="))
        << made.trace;
    for (const char* file : {"RESOURCE.M01", "ZYR_94.BTR", "LEAGUE_A.BLR", "ZYRTE.DDM"})
      EXPECT_TRUE(fs::is_regular_file(sample + "/" + file)) << file;
    EXPECT_FALSE(fs::exists(home + "/ZYR_94.BTR"))
        << "the sample was made in the folder started in";

    auto again =
        scenario::run(bin(program), home, {"nogm"}, "key Enter\n" + load_and_quit(program), env);
    EXPECT_EQ(again.status, 0) << again.err << again.trace;
    EXPECT_TRUE(scenario::has_line(again, box + "Or go on in the sample game directory\\nin "
                                                "~/data/zyr/game.\" buttons=\"Use Sample|Quit\""))
        << again.trace;
    EXPECT_FALSE(scenario::has_line(again, "sample tool=")) << again.trace;
    EXPECT_TRUE(scenario::has_line(again, first_box(program))) << again.trace;

    fs::remove_all(data);
    auto quit = scenario::run(bin(program), home, {"nogm"}, "key Tab\nkey Enter\n", env);
    EXPECT_EQ(quit.status, 1);
    EXPECT_FALSE(fs::exists(sample));
    EXPECT_TRUE(has(quit.err, program + ": no game directory: ")) << quit.err;
  }
}

// The settings' handover: none ends as nogm does; a command runs in place of
// the game directory's ZYRGM.EXE, with the argument RELOAD after its own.
TEST(Terminal, TheHandoverSetting) {
  const std::string dir = scenario::make_game_dir("handover");
  scenario::write_stub_program(dir, "ZYRGM.EXE");
  const std::string tools = scenario::make_empty_dir("handover-tools");
  scenario::write_stub_program(tools, "emulator");
  const std::string config = scenario::make_empty_dir("handover-config");
  fs::create_directories(config + "/zyr");
  struct Case {
    std::string setting;  // the handover line, "" for none
    bool game_program;    // the game directory's ZYRGM.EXE ran
    std::string command;  // what the emulator stand-in was given, "" = not run
  } cases[] = {
      {"", true, ""},
      {"handover = none\n", false, ""},
      {"handover = NONE # nothing after quitting\n", false, ""},
      {"handover = " + tools + "/emulator  -c  ZYRGM.EXE\n", false, "-c ZYRGM.EXE RELOAD\n"},
  };
  for (const std::string program : kPrograms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(program + ": " + c.setting);
      fs::remove(dir + "/ZYRGM.EXE.args");
      fs::remove(tools + "/emulator.args");
      scenario::write_file(config + "/zyr/zyr.ini", c.setting);
      auto r = scenario::run(bin(program), dir, {}, load_and_quit(program),
                             {"XDG_CONFIG_HOME=" + config});
      EXPECT_EQ(r.status, 0) << r.err << r.trace;
      EXPECT_EQ(scenario::file_exists(dir + "/ZYRGM.EXE.args"), c.game_program);
      if (c.command.empty())
        EXPECT_FALSE(scenario::file_exists(tools + "/emulator.args"));
      else
        EXPECT_EQ(scenario::read_file(tools + "/emulator.args"), c.command);
    }
  }
}

TEST(Terminal, WhereTheSettingsFileIs) {
  const std::string config = scenario::make_empty_dir("settings-folder");
  fs::create_directories(config + "/zyr/zyr.ini");
  const std::string game = scenario::make_game_dir("settings-where-game");
  const std::string empty = scenario::make_empty_dir("settings-where-empty");
  fs::create_directories(empty + "/.config/zyr");
  scenario::write_file(empty + "/.config/zyr/zyr.ini", "directory = " + game + "\n");
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  const std::string home_settings = std::string(pw->pw_dir) + "/.config/zyr/zyr.ini";
  const bool home_has_settings = fs::exists(home_settings);
  for (const std::string program : kPrograms) {
    auto folder = scenario::run(bin(program), game, {"nogm"}, "", {"XDG_CONFIG_HOME=" + config});
    EXPECT_EQ(folder.err,
              program + ": " + config + "/zyr/zyr.ini: Is a directory; no settings were read\n");
    EXPECT_TRUE(scenario::has_line(folder, first_box(program))) << folder.err;

    if (home_has_settings) continue;  // the user's own settings would answer
    // The first-run box: Quit.
    auto homeless = scenario::run(bin(program), empty, {"nogm"}, "key Tab\nkey Enter\n",
                                  {"HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME="});
    EXPECT_EQ(homeless.status, 1);
    EXPECT_TRUE(has(homeless.err, "'directory = DIR' in " + home_settings)) << homeless.err;
  }
}

}  // namespace
