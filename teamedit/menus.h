// The menu bar of the team editor and the states of its items.
#pragma once

// formatscreen: the editor's menu colours, the bar band and its titles.
void SetUpMenuBar();
// The injury-report item (menu 1, item 6) is enabled only for league teams.
void SetInjuryItem(bool enabled);
