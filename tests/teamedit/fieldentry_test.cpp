// The keys of the masked field entry, on its editing state alone.
#include "ui/fieldentry.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace {

constexpr int kExt = 0;

struct Step {
  int key, scan;
};

struct Case {
  const char* text;
  const char* mask;
  std::vector<Step> keys;
  const char* result;
  int end;  // what the last key returned
};

TEST(FieldEntry, KeysUnderTheMask) {
  const Case cases[] = {
      {" 0", "99", {{'0', 0}, {'7', 0}}, "07", 0},            // overwrite from the left
      {" 2", "99", {{'x', 0}, {'1', 0}}, "12", 0},            // a letter is refused
      {"12", "99", {{kExt, keys::kEnd}, {'3', 0}}, "12", 0},  // nothing past the end
      {"12", "99", {{kExt, keys::kEnd}, {8, 0}}, "1 ", 0},    // Backspace
      {"12", "99", {{kExt, keys::kDel}}, "2 ", 0},            // Delete
      {"12", "99", {{kExt, keys::kIns}, {'5', 0}}, "51", 0},  // insert moves the rest on
      {"a1", "X9", {{kExt, keys::kIns}, {'b', 0}}, "a1", 0},  // ... unless it no longer fits
      {"ab", "XX", {{kExt, keys::kRight}, {kExt, keys::kLeft}, {'z', 0}}, "zb", 0},
      {"ab", "XX", {{kExt, keys::kEnd}, {kExt, keys::kHome}, {'#', 0}}, "#b", 0},
      {"A1", "A9", {{'7', 0}, {'q', 0}}, "q1", 0},  // 'A' takes letters only
      {"45", "99", {{'9', 0}, {13, 0}}, "95", 13},
      {"45", "99", {{27, 0}}, "45", 27},
      {"45", "99", {{kExt, 72}}, "45", 72},
      {"45", "99", {{kExt, 81}}, "45", 81},
      {"45", "99", {{kExt, 68}}, "45", 68},  // F10 ends it, F11 does not
      {"45", "99", {{kExt, 133}}, "45", 0},
  };
  for (const Case& c : cases) {
    FieldEdit e;
    e.text = c.text;
    e.mask = c.mask;
    int end = -1;
    for (const Step& s : c.keys) end = fieldedit_key(e, s.key, s.scan);
    EXPECT_EQ(e.text, c.result) << c.text << " " << c.mask;
    EXPECT_EQ(end, c.end) << c.text << " " << c.mask;
  }
}

}  // namespace
