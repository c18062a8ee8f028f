// The first question, the main loop and the two command tables.
#pragma once

// "Load" or "New"; ends with "No team loaded." when no team came of it.
void FirstQuestion();
[[noreturn]] void MainLoop();
// The commands that keys and menus share, by their numbers in DoCommand's
// table.
namespace te_command {
constexpr int kNewTeam = 0;
constexpr int kHelpScreen = 1;
constexpr int kPrintReport = 2;
constexpr int kSaveTeam = 3;
constexpr int kLoadTeam = 4;
constexpr int kLegend = 5;  // the legend of the page not shown
constexpr int kExit = 6;
constexpr int kAbout = 7;
}  // namespace te_command
void DoCommand(int n);
void handleDDMEvent(int code);
void handleMouseEvent();
