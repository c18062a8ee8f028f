// The menu codes of the two programs, named once: a choice is answered as
// menu + 256 * item. The programs' dispatch, the data tool's menu resources
// and the tests all take them from here.
#pragma once

namespace menu_codes {

constexpr int code(int menu, int item) {
  return menu + 256 * item;
}
constexpr int menu_of(int c) {
  return c & 0xFF;
}
constexpr int item_of(int c) {
  return (c >> 8) & 0xFF;
}

}  // namespace menu_codes

// The team editor's bar: File, Edit, Help.
namespace te_menu {
using menu_codes::code;
constexpr int kFile = 0, kEdit = 1, kHelp = 2;

constexpr int kNewTeam = code(kFile, 0);
constexpr int kLoadTeam = code(kFile, 1);
constexpr int kSaveTeam = code(kFile, 2);
constexpr int kFileRule1 = code(kFile, 3);  // a separator
constexpr int kPrintReport = code(kFile, 4);
constexpr int kFileRule2 = code(kFile, 5);  // a separator
constexpr int kDosShell = code(kFile, 6);
constexpr int kExit = code(kFile, 7);

constexpr int kBatters = code(kEdit, 0);
constexpr int kPitchers = code(kEdit, 1);
constexpr int kRotation = code(kEdit, 2);
constexpr int kRelief = code(kEdit, 3);
constexpr int kLineups = code(kEdit, 4);
constexpr int kGamesByPosition = code(kEdit, 5);
constexpr int kInjuryReport = code(kEdit, 6);

constexpr int kBatterLegend = code(kHelp, 0);
constexpr int kPitcherLegend = code(kHelp, 1);
constexpr int kHelpScreen = code(kHelp, 2);
constexpr int kHelpRule = code(kHelp, 3);  // a separator
constexpr int kAbout = code(kHelp, 4);
}  // namespace te_menu

// The stats keeper's bar: File, Options, Help.
namespace sk_menu {
using menu_codes::code;
constexpr int kFile = 0, kOptions = 1, kHelp = 2;

constexpr int kAbout = code(kFile, 0);
constexpr int kBackUp = code(kFile, 1);
constexpr int kFileRule1 = code(kFile, 2);  // a separator; kept: answers as the item below
constexpr int kSelectLeague = code(kFile, 3);
constexpr int kFileRule2 = code(kFile, 4);  // a separator; kept: answers as the item below
constexpr int kExit = code(kFile, 5);

constexpr int kExtract = code(kOptions, 0);
constexpr int kOverwrite = code(kOptions, 1);

constexpr int kDescriptions = code(kHelp, 0);
}  // namespace sk_menu
