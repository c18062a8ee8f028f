// The about box and the box of command descriptions.
#include "statskeep/rldata.h"
#include "ui/boxes.h"
#include "ui/message.h"

namespace {
// As long as the two title rows of the about box with their padding blanks.
constexpr const char* kRule = "_______________________";  // 23 underscores
}

void aboutStatsKeeper() {
  ShowAlert(
      {
          "Baseball League Stats  ",
          "  Keeper Utility.      ",
          kRule,
          "Version 1994.4",
          kRule,
          "Extracts, restores and",
          "backs up league teams.",
          kRule,
          "Released on 4.25.94",
          kRule,
          "Alt+F  File menu",
          "Alt+O  Options menu",
          "Alt+H  Help menu",
          "Alt+F9  Memory report",
          "Esc  Quit",
      },
      "About Stats Keeper...", "OK");
}

void Descriptions_H() {
  // The names are padded with blanks so that the dashes line up under one another, which holds
  // only while the rows share a left edge.
  const Lines lines = {
      "Extract   -   Extract Team Data and Create an (.RLD) file.",
      "Overwrite -   Overwrite League Team slot with an (.RLD) file.",
      "Back Up   -   Create a Back Up Copy of League with a (.BAK) extension.",
      "League    -   Select a League A thru D.",
  };
  // The flag is global and ShowAlert takes no argument for it, so it is set just for this box and
  // cleared afterwards, or later boxes would see it too.
  _LeftJustify = 1;
  ShowAlert(lines, "Descriptions", "OK");
  _LeftJustify = 0;
}
