// The .DDM menu resource codec: the bytes it writes and what it refuses.
#include "formats/ddm_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// EXPECT is used because a gtest ASSERT cannot return from a function with a result; after a
// failure the caller still gets whatever out holds.
std::vector<uint8_t> encoded(const DdmMenus& set) {
  std::vector<uint8_t> out;
  EXPECT_EQ(ddm_encode(set, out), io::Error::none);
  return out;
}

// Fills every menu and item the limits allow, so adding one more of either makes the set
// unencodable; the refusal test relies on that.
DdmMenus full_set() {
  DdmMenus set;
  // Differs from the number of menus, so a codec that confused the two values would fail the round
  // trip.
  set.hmenus = 7;
  for (int m = 0; m < kDdmMaxMenus; ++m) {
    DdmMenu menu{"M" + std::to_string(m), {}};
    // active runs through 0 to 3 while hid alternates 0 and 1, so swapped fields show up at item
    // 2, which has active 2 and hid 0. Only item 3 has an accelerator; the others cover the empty
    // text.
    for (int i = 0; i < kDdmMaxItems; ++i)
      menu.items.push_back({"Item " + std::to_string(i), i % 4, i % 2, i == 3 ? "F3" : ""});
    set.menus.push_back(menu);
  }
  set.menus[0].title = "~File";
  set.menus[1].items[0].text = std::string(31, 'x');  // the longest item text
  set.menus[2].title = std::string(15, 't');          // the longest title
  return set;
}

TEST(DdmFormat, RoundTripOfTheLargestSet) {
  const DdmMenus set = full_set();
  const std::vector<uint8_t> bytes = encoded(set);
  DdmMenus back;
  ASSERT_EQ(ddm_decode(bytes.data(), bytes.size(), back), DdmError::ok);
  EXPECT_EQ(back.hmenus, 7);
  ASSERT_EQ(back.menus.size(), set.menus.size());
  for (size_t m = 0; m < set.menus.size(); ++m) {
    EXPECT_EQ(back.menus[m].title, set.menus[m].title);
    ASSERT_EQ(back.menus[m].items.size(), set.menus[m].items.size());
    for (size_t i = 0; i < set.menus[m].items.size(); ++i) {
      const DdmItem &a = set.menus[m].items[i], &b = back.menus[m].items[i];
      EXPECT_EQ(b.text, a.text);
      EXPECT_EQ(b.active, a.active);
      EXPECT_EQ(b.hid, a.hid);
      EXPECT_EQ(b.acc, a.acc);
    }
  }
}

// Pins the exact bytes, since a round trip alone would pass if encoder and decoder shared a
// mistake. Numbers take two bytes, low byte first, except active and hid with one each. A text's
// length counts its closing zero, so "~Go" is stored with length 4.
TEST(DdmFormat, ByteLayout) {
  DdmMenus set;
  set.menus.push_back({"~Go", {{"Run", 3, 1, "F5"}}});
  const std::vector<uint8_t> b = encoded(set);
  std::vector<uint8_t> want(kDdmMagic, kDdmMagic + 32);
  want.push_back(0);                                                // unchecked 33rd byte
  const std::vector<uint8_t> body = {1, 0, 0,   0,                  // one menu, hmenus 0
                                     4, 0, '~', 'G', 'o', 0,        // its title
                                     1, 0,                          // one item
                                     4, 0, 'R', 'u', 'n', 0, 3, 1,  // text, active, hid
                                     3, 0, 'F', '5', 0};            // accelerator
  want.insert(want.end(), body.begin(), body.end());
  want.insert(want.end(), kDdmMagic, kDdmMagic + 32);
  want.push_back(0);
  EXPECT_EQ(b, want);
}

// A valid file with one byte changed (or cut at some length).
struct Damage {
  const char* name;
  long at;    // byte to change, negative from the end
  int value;  // -1: cut the file at `at` instead
  DdmError want;
};

// Offsets follow from the layout: 33 bytes of header, then the menu count at 33, hmenus at 35, the
// title length at 37 and the title at 39. "~File" takes 6 bytes with its zero, so the item count
// is at 45 and the first item's text length at 47. A bad leading magic gives invalid; damage found
// after it gives corrupt.
TEST(DdmFormat, DamagedFiles) {
  DdmMenus set;
  set.menus.push_back({"~File", {{"Open", 1, 0, ""}, {"Exit", 1, 0, "Esc"}}});
  const std::vector<uint8_t> good = encoded(set);
  const long n = static_cast<long>(good.size());
  const Damage cases[] = {
      {"leading magic", 0, 'q', DdmError::invalid},
      {"leading magic's zero", 31, 'X', DdmError::invalid},
      {"leading unchecked byte", 32, 0x5A, DdmError::ok},
      {"trailing magic's last letter", -3, 'F', DdmError::corrupt},
      {"trailing magic's zero", -2, 'X', DdmError::corrupt},
      {"byte after the trailing zero", -1, 0x77, DdmError::ok},
      {"no menus", 33, 0, DdmError::corrupt},
      {"eleven menus", 33, 11, DdmError::corrupt},
      {"title longer than its slot", 37, 17, DdmError::corrupt},
      {"twenty-one items", 37 + 2 + 6, 21, DdmError::corrupt},
      {"item text longer than its slot", 37 + 2 + 6 + 2, 33, DdmError::corrupt},
      {"cut inside the trailer", n - 10, -1, DdmError::corrupt},
      {"cut inside an item", 50, -1, DdmError::corrupt},
      {"cut inside the magic", 10, -1, DdmError::invalid},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> b = good;
    // A negative position counts back from the end: -1 is the last byte, -2 the zero closing the
    // trailing magic.
    const long at = c.at < 0 ? n + c.at : c.at;
    if (c.value < 0)
      b.resize(static_cast<size_t>(at));
    else
      b.at(static_cast<size_t>(at)) = static_cast<uint8_t>(c.value);
    DdmMenus out;
    EXPECT_EQ(ddm_decode(b.data(), b.size(), out), c.want);
  }
}

TEST(DdmFormat, TextWithoutItsZeroStopsAtTheSlot) {
  DdmMenus set;
  set.menus.push_back({"Abc", {{"Open", 1, 0, ""}}});
  std::vector<uint8_t> b = encoded(set);
  // The stored length stays 4, so the decoder takes all four bytes and must not run on into the
  // item count that follows.
  b[37 + 2 + 3] = 'd';  // the title's zero becomes a letter: four characters, no zero
  DdmMenus out;
  ASSERT_EQ(ddm_decode(b.data(), b.size(), out), DdmError::ok);
  EXPECT_EQ(out.menus[0].title, "Abcd");
}

// The counterpart of the test above: a missing zero is tolerated only while the slot has room left
// for one. Both texts are at their longest, so the unmodified file must decode first to show that
// the changed byte alone causes the refusal.
TEST(DdmFormat, TextFillingItsWholeSlotWithoutAZeroIsCorrupt) {
  DdmMenus set;
  set.menus.push_back({std::string(15, 'T'), {{std::string(31, 'I'), 1, 0, ""}}});
  const std::vector<uint8_t> good = encoded(set);
  DdmMenus out;
  ASSERT_EQ(ddm_decode(good.data(), good.size(), out), DdmError::ok);
  std::vector<uint8_t> title = good;
  // The title starts at 39 and its zero is the sixteenth byte, at 54.
  title[37 + 2 + 15] = 'T';  // sixteen letters in the sixteen-byte title slot
  EXPECT_EQ(ddm_decode(title.data(), title.size(), out), DdmError::corrupt);
  std::vector<uint8_t> item = good;
  // Past the 16 title bytes come the item count at 55 and the text length at 57; the text starts
  // at 59 and its zero is at 90.
  item[37 + 2 + 16 + 2 + 2 + 31] = 'I';  // 32 letters in the 32-byte item slot
  EXPECT_EQ(ddm_decode(item.data(), item.size(), out), DdmError::corrupt);
}

TEST(DdmFormat, EncoderRefusesWhatTheFormatCannotHold) {
  DdmMenus none;
  DdmMenus too_many = full_set();
  too_many.menus.push_back({"X", {}});
  DdmMenus long_title;
  // Sixteen letters need seventeen bytes with the zero, one more than the slot; the 32-letter item
  // below is over by one in the same way.
  long_title.menus.push_back({std::string(16, 't'), {}});
  DdmMenus long_item;
  long_item.menus.push_back({"T", {{std::string(32, 'i'), 1, 0, ""}}});
  DdmMenus many_items = full_set();
  many_items.menus[0].items.push_back({"one more", 1, 0, ""});
  struct Row {
    const char* name;
    const DdmMenus& set;
    const char* problem;
  };
  for (const Row& r :
       {Row{"none", none, "1 to 10 menus"}, Row{"too many", too_many, "1 to 10 menus"},
        Row{"long title", long_title, "title too long"},
        Row{"long item", long_item, "item text too long"},
        Row{"many items", many_items, "at most 20 items"}}) {
    // Starts non-empty so that the check below proves a refused encode clears the output.
    std::vector<uint8_t> out{1};
    std::string problem;
    EXPECT_EQ(ddm_encode(r.set, out, &problem), io::Error::invalid_data) << r.name;
    EXPECT_TRUE(out.empty()) << r.name;
    // rfind from position 0 matches only at the start, so the message may go on with details.
    EXPECT_EQ(problem.rfind(r.problem, 0), 0u) << r.name << ": " << problem;
  }
}

}  // namespace
