// Outside programs some tests drive (image converters, a virtual X display).
// Without one such a test skips; under CI (CI=true), where tools/install-deps
// has installed them all, a missing one is a failure, so a broken install
// step shows as red rather than as skips.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace zyrtest {

inline bool in_ci() {
  const char* ci = std::getenv("CI");
  return ci && std::strcmp(ci, "true") == 0;
}

// Whether `name` is on PATH; when it is not and this is CI, the current test
// fails.
inline bool tool_usable(const std::string& name) {
  if (std::system(("command -v '" + name + "' > /dev/null 2>&1").c_str()) == 0) return true;
  if (in_ci()) ADD_FAILURE() << name << " is not installed (tools/install-deps installs it)";
  return false;
}

}  // namespace zyrtest

// Skips the rest of the test without the tool (fails it under CI).
#define ZYR_REQUIRE_TOOL(name) \
  if (!zyrtest::tool_usable(name)) GTEST_SKIP() << name << " is not installed"
