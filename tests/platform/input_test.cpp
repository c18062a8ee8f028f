// The key queue and the mouse driver state, fed directly (no backend).
#include "platform/input.h"

#include <gtest/gtest.h>

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input::flush_keys();
    input::mouse_reset();
  }
};

TEST_F(InputTest, PushedKeyIsReadBeforeQueuedOnes) {
  input::feed_key('a');
  input::feed_extended(59);
  input::push_key(' ');
  input::push_key(13);  // pushed last, read first
  std::vector<int> got;
  while (input::key_waiting()) got.push_back(input::read_key());
  EXPECT_EQ(got, (std::vector<int>{13, ' ', 'a', 0, 59}));
}

TEST_F(InputTest, FlushEmptiesTheQueue) {
  input::feed_key('x');
  input::push_key('y');
  input::flush_keys();
  EXPECT_FALSE(input::key_waiting());
}

TEST_F(InputTest, ReleaseCountsPerButtonClearWhenRead) {
  for (int i = 0; i < 2; ++i) {
    input::feed_mouse_button(0, true);
    input::feed_mouse_button(0, false);
  }
  input::feed_mouse_button(1, false);  // never pressed: not a release
  input::feed_mouse_button(1, true);
  // The left click came and went unread: this read still sees it down.
  EXPECT_EQ(input::mouse_buttons(), 3);
  input::feed_mouse_button(1, false);
  EXPECT_EQ(input::mouse_released(0), 2);
  EXPECT_EQ(input::mouse_released(0), 0);
  EXPECT_EQ(input::mouse_released(1), 1);
  EXPECT_EQ(input::mouse_released(1), 0);
  EXPECT_EQ(input::mouse_buttons(), 0);
}

TEST_F(InputTest, AClickQuickerThanThePollingIsSeenOnce) {
  input::feed_mouse_button(0, true);
  input::feed_mouse_button(0, false);
  EXPECT_EQ(input::mouse_buttons(), 1);  // the press, though already let go
  EXPECT_EQ(input::mouse_buttons(), 0);
  EXPECT_EQ(input::mouse_released(0), 1);
  // A press read while down is released at once when let go.
  input::feed_mouse_button(0, true);
  EXPECT_EQ(input::mouse_buttons(), 1);
  input::feed_mouse_button(0, false);
  EXPECT_EQ(input::mouse_buttons(), 0);
  EXPECT_EQ(input::mouse_released(0), 1);
}

TEST_F(InputTest, ResetReportsDriverHiddenCentredFullRange) {
  input::feed_mouse_move(5, 5);
  input::feed_mouse_button(0, true);
  input::mouse_show();
  EXPECT_EQ(input::mouse_reset(), -1);
  EXPECT_FALSE(input::mouse_visible());
  EXPECT_EQ(input::mouse_buttons(), 0);
  EXPECT_EQ(input::mouse_x(), 320);
  EXPECT_EQ(input::mouse_y(), 240);
  EXPECT_EQ(input::mouse_range(2), 639);
  EXPECT_EQ(input::mouse_range(3), 479);
}

TEST_F(InputTest, ShowHideCounterNeverGoesAboveVisible) {
  input::mouse_show();
  EXPECT_TRUE(input::mouse_visible());
  input::mouse_show();  // already visible: stays at 0
  input::mouse_hide();
  EXPECT_FALSE(input::mouse_visible());
  input::mouse_hide();
  input::mouse_show();
  EXPECT_FALSE(input::mouse_visible());  // two hides need two shows
  input::mouse_show();
  EXPECT_TRUE(input::mouse_visible());
}

TEST_F(InputTest, PositionIsKeptInsideTheRange) {
  input::feed_mouse_move(600, 20);
  input::mouse_set_range(100, 50, 300, 200);  // confining moves the pointer in
  EXPECT_EQ(input::mouse_x(), 300);
  EXPECT_EQ(input::mouse_y(), 50);
  input::feed_mouse_move(-40, 900);
  EXPECT_EQ(input::mouse_x(), 100);
  EXPECT_EQ(input::mouse_y(), 200);
  input::mouse_set_range(300, 200, 100, 50);  // given backwards
  EXPECT_EQ(input::mouse_range(0), 100);
  EXPECT_EQ(input::mouse_range(3), 200);
}

}  // namespace
