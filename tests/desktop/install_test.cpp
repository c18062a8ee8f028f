// `cmake --install` into a fresh prefix: the programs, a manual page for
// each that man renders without a warning and that names every option the
// program's --help lists, the desktop entries and their icon.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/scenario.h"
#include "tests/support/tools.h"
#include "tests/support/xdisplay.h"

namespace fs = std::filesystem;

namespace {

std::string run(const std::string& command) {
  return xdisplay::output_of(command + " 2>&1");
}

// The long options a --help text lists (its lines that start with one,
// "  --scale N" or "  -C,--dir DIR").
std::set<std::string> long_options(const std::string& help) {
  std::set<std::string> out;
  size_t start = 0;
  while (start < help.size()) {
    size_t end = help.find('\n', start);
    if (end == std::string::npos) end = help.size();
    std::string line = help.substr(start, end - start);
    start = end + 1;
    line.erase(0, line.find_first_not_of(' '));
    if (line.size() > 3 && line[0] == '-' && line[1] != '-' && line[2] == ',') line.erase(0, 3);
    if (line.rfind("--", 0) != 0) continue;
    size_t n = 2;
    while (n < line.size() && (std::islower(static_cast<unsigned char>(line[n])) || line[n] == '-'))
      ++n;
    if (n > 2) out.insert(line.substr(0, n));
  }
  return out;
}

TEST(Install, ProgramsManualPagesDesktopEntriesAndIcon) {
  ZYR_REQUIRE_TOOL("man");
  const std::string prefix = scenario::make_empty_dir("install");
  run("'" CMAKE_COMMAND "' --install '" ZYR_BUILD_DIR "' --prefix '" + prefix + "'");

  struct Page {
    const char* program;
    const char* page;
  } pages[] = {{"zyrte", "man6/zyrte.6"},
               {"zyrsk", "man6/zyrsk.6"},
               {"zyrdata", "man1/zyrdata.1"},
               {"zyrtool", "man1/zyrtool.1"}};
  for (const Page& p : pages) {
    SCOPED_TRACE(p.program);
    const std::string bin = prefix + "/bin/" + p.program;
    EXPECT_TRUE(fs::exists(bin) &&
                (fs::status(bin).permissions() & fs::perms::owner_exec) != fs::perms::none);
    const std::string page = prefix + "/share/man/" + p.page;
    ASSERT_TRUE(fs::exists(page));
    const std::string warnings = run("MANWIDTH=80 man --warnings -l '" + page + "' > /dev/null");
    EXPECT_EQ(warnings, "");
    const std::string text = run("MANWIDTH=200 man -l '" + page + "'");
    EXPECT_NE(text.find("NAME"), std::string::npos) << text;
    EXPECT_NE(text.find(p.program), std::string::npos) << text;
    const std::set<std::string> options = long_options(run("'" + bin + "' --help"));
    EXPECT_GE(options.size(), 2u);
    for (const std::string& option : options)
      EXPECT_NE(text.find(option), std::string::npos) << option << " is not in " << p.page;
  }

  // zyrtool's page is the full one, of the program's version, naming the
  // schema installed beside it; its completions are there for both shells.
  const std::string tool_page =
      run("MANWIDTH=200 man -l '" + prefix + "/share/man/man1/zyrtool.1'");
  for (const std::string& part :
       {std::string("zyrte(6)"), std::string("zyrsk(6)"), std::string("zyrtool ") + ZYR_VERSION,
        std::string("EXAMPLES"), std::string("FILES"), std::string("--table"),
        std::string("/share/zyr/zyrtool-team.schema.json"),
        std::string("/share/zyr/zyrtool-directory.schema.json"), std::string("--league")})
    EXPECT_NE(tool_page.find(part), std::string::npos) << part << " is not in zyrtool.1";
  EXPECT_EQ(run("'" + prefix + "/bin/zyrtool' --version"),
            std::string("zyrtool ") + ZYR_VERSION + "\n");
  EXPECT_TRUE(fs::exists(prefix + "/share/zyr/zyrtool-team.schema.json"));
  EXPECT_TRUE(fs::exists(prefix + "/share/zyr/zyrtool-directory.schema.json"));
  const std::string bash = prefix + "/share/bash-completion/completions/zyrtool";
  ASSERT_TRUE(fs::exists(bash));
  EXPECT_EQ(run("bash -n '" + bash + "'"), "");
  const std::string zsh = prefix + "/share/zsh/site-functions/_zyrtool";
  EXPECT_TRUE(fs::exists(zsh));
  // Every option of export is offered by both shells.
  for (const std::string& file : {bash, zsh})
    for (const char* option : {"--all", "--league", "--format", "--table"})
      EXPECT_NE(scenario::read_file(file).find(option), std::string::npos)
          << option << " is not in " << file;

  for (const char* program : {"zyrte", "zyrsk"}) {
    const std::string entry = prefix + "/share/applications/" + program + ".desktop";
    const std::string text = scenario::read_file(entry);
    // Started from the menu there is no game to go back to: no hand-over.
    EXPECT_NE(text.find(std::string("\nExec=") + program + " nogm\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=zyr\n"), std::string::npos) << text;
  }
  const scenario::Png icon =
      scenario::load_png(prefix + "/share/icons/hicolor/128x128/apps/zyr.png");
  EXPECT_EQ(icon.width, 128);
  EXPECT_EQ(icon.height, 128);
}

}  // namespace
