// The check of the every-command tables: the run ended well through the
// window's close request (its "Exit Program" question seen, nothing fatal),
// and the command was reached: its trace line is there, or, where a command
// traces nothing, the shot reached.png differs from the one taken before it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/support/scenario.h"

namespace scenario {

inline void expect_reached_and_closed(const Result& r, const std::string& dir, const char* traced,
                                      const std::string& before_png) {
  EXPECT_EQ(r.status, 0) << r.trace;
  EXPECT_FALSE(has_line(r, "fatal")) << r.trace;
  EXPECT_TRUE(has_line(r, "title=\"Exit Program\"")) << r.trace;
  if (traced) {
    EXPECT_TRUE(has_line(r, traced)) << r.trace;
  } else {
    EXPECT_NE(load_png(dir + "/reached.png").rgb, load_png(dir + "/" + before_png).rgb);
  }
}

}  // namespace scenario
