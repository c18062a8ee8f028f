// The abbreviation legend of the roster fields ("LEGEND.SYS").
#pragma once

// kind 0 the batter legend (the file's first 55 lines), 1 the pitcher legend
// (the 45 lines after them), shown in a list box.
void ShowLegend(int kind);
