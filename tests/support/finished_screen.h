// The check of the finished-screen tables: the shot taken right after a step
// (now.png) differs from the one before it (before.png) and equals the one
// taken 20 waits later (later.png), so the script met the finished screen.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/support/scenario.h"

namespace scenario {

inline void expect_finished_screen(const std::string& dir) {
  const Png before = load_png(dir + "/before.png");
  const Png now = load_png(dir + "/now.png");
  const Png later = load_png(dir + "/later.png");
  EXPECT_NE(now.rgb, before.rgb) << "the step changed nothing on the screen";
  EXPECT_EQ(now.rgb, later.rgb) << "the shot came before the screen was finished";
}

}  // namespace scenario
