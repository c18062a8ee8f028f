// Trace lines: format, escapes, appending.
#include "platform/trace.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/trace_file.h"

namespace {

// The initialiser runs before main, so the variable is set before a test can emit an event. The
// old file goes first because events are appended.
const bool trace_env_set = [] {
  std::remove(io_test::trace_file().c_str());
  setenv("ZYR_TRACE", io_test::trace_file().c_str(), 1);
  return true;
}();

TEST(Trace, FieldsAreQuotedWithCEscapes) {
  EXPECT_EQ(trace::format("script-exhausted"), "script-exhausted");
  EXPECT_EQ(
      trace::format("box-open", {{"kind", "alert"}, {"lines", "one\ntwo"}, {"buttons", "Yes|No"}}),
      "box-open kind=\"alert\" lines=\"one\\ntwo\" buttons=\"Yes|No\"");
  // The explicit length of 10 counts the raw bytes. A tab comes out as \x09, unlike the newline's
  // \n, and the byte e9 passes unchanged.
  EXPECT_EQ(trace::format("x", {{"v", std::string("q\"b\\t\x01\x1f\x7f\t\xe9", 10)}}),
            "x v=\"q\\\"b\\\\t\\x01\\x1f\\x7f\\x09\xe9\"");
}

TEST(Trace, EventsAreAppendedAsWholeLines) {
  ASSERT_TRUE(trace_env_set);
  ASSERT_TRUE(trace::enabled());
  trace::event("first-event", {{"n", "1"}});
  trace::event("second-event");
  std::string text = io_test::trace_text();
  // Searching allows for lines from other tests, yet requires these two to be adjacent.
  EXPECT_NE(text.find("first-event n=\"1\"\nsecond-event\n"), std::string::npos) << text;
}

}  // namespace
