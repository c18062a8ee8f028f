// The list box's scroll bar: its arrows, track and thumb, and the blank
// button face it is drawn with.
#pragma once
#include "ui/host.h"

struct SCROLLRECT {
  int x1, y1, x2, y2;
};
struct SCROLLBAR {
  SCROLLRECT up, down, track, thumb;  // thumb y1/y2 rewritten by the helpers
};

void drawscrollbar(SCROLLBAR* sb, int lo, int hi, int pos);
// 0 nothing, 1 up, 2 down, 3 page up, 4 page down, 5 Accept, 6 Cancel,
// >= 1000 thumb dragged (first item = code - 1007, clamped by the caller).
int ScanScrollBar(SCROLLBAR* sb, int mx, int my, buttondata* accept, buttondata* cancel, int n);
void DrawBlankButton(int x1, int y1, int x2, int y2);
