#include "tools/zyrdata/layout.h"

#include <vector>

#include "tools/zyrdata/statmap.h"

namespace zyrdata {
namespace {

constexpr int kColumnLeft = 19;
constexpr int kColumnPitch = 62;
constexpr int kStatBoxWidth = 41;   // five characters of 8 pixels and the text's offset
constexpr int kBoxHeight = 15;      // 16 rows for a 14-row font
constexpr int kFirstStatRow = 160;  // box top of stat row 0
constexpr int kRowPitch = 52;
constexpr int kIdentityTop = 98;

// Identity row: name (18 characters), team, bats, throws, position.
constexpr int kIdentityLeft[5] = {112, 300, 380, 460, 540};
constexpr int kIdentityWidth[5] = {146, 41, 41, 41, 41};
constexpr const char* kIdentityLabels[5] = {"NAME", "TEAM", "B", "T", "POS"};

}  // namespace

Rect field_box(int field) {
  if (field < 5) {
    const int x1 = kIdentityLeft[field];
    return {x1, kIdentityTop, x1 + kIdentityWidth[field], kIdentityTop + kBoxHeight};
  }
  const int slot = field - 5;
  const int x1 = kColumnLeft + kColumnPitch * (slot % kStatColumns);
  const int y1 = kFirstStatRow + kRowPitch * (slot / kStatColumns);
  return {x1, y1, x1 + kStatBoxWidth, y1 + kBoxHeight};
}

Rect stat_row_panel(int row) {
  const int y1 = kFirstStatRow + kRowPitch * row;
  return {8, y1 - 24, 630, y1 + kBoxHeight + 5};
}

Rect identity_panel() {
  return {100, 74, 630, 127};
}

const char* identity_label(int field) {
  return field >= 0 && field < 5 ? kIdentityLabels[field] : "";
}

std::string tefields_text() {
  std::vector<std::string> lines;
  for (int i = 0; i < kFields; ++i) {
    const Rect r = field_box(i);
    // The editor takes 2 off each y it reads.
    for (int v : {r.x1, r.y1 + 2, r.x2, r.y2 + 2}) lines.push_back(std::to_string(v));
  }
  return dos_lines(lines);
}

}  // namespace zyrdata
