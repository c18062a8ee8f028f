// The trace file of this test process (ZYR_TRACE is set before any test runs).
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace io_test {

inline const std::string& trace_file() {
  static const std::string path =
      ::testing::TempDir() + "io_trace_" + std::to_string(::getpid()) + ".log";
  return path;
}

inline std::string trace_text() {
  std::ifstream in(trace_file(), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace io_test
