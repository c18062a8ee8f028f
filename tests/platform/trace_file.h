// The trace file of this test process (ZYR_TRACE is set before any test runs).
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scenario.h"

namespace io_test {

inline const std::string& trace_file() {
  // In the test process's scratch folder, removed when the process ends.
  static const std::string path = scenario::make_empty_dir("trace") + "/io_trace.log";
  return path;
}

inline std::string trace_text() {
  std::ifstream in(trace_file(), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace io_test
