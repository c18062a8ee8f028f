// Whether a folder holds temporaries of ours (a name with io::kTempMarker,
// "LEAGUE_A.BAK.~zyrAb12Cd"): after a finished or failed write there must be
// none.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "io/replace.h"

namespace scenario {

// Passes when no entry of dir (not below it) carries the marker; else fails
// naming them.
inline ::testing::AssertionResult no_temporaries(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.find(io::kTempMarker) != std::string::npos) found.push_back(name);
  }
  if (found.empty()) return ::testing::AssertionSuccess();
  std::sort(found.begin(), found.end());
  auto failure = ::testing::AssertionFailure() << dir << " holds temporaries:";
  for (const std::string& name : found) failure << " " << name;
  return failure;
}

}  // namespace scenario
