// The event trace (ZYR_TRACE=FILE): one line per observable event, appended
// and flushed at once, so tests can assert on what a run did.
//
// A line is the kind, then key=value fields with the value in double quotes
// and C escapes (\n, \", \\, \xNN for other control bytes):
//   box-open kind="alert" title="Exit Program" lines="Are you sure...\nto exit..." buttons="Yes|No"
//   box-close answer="0"
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace trace {

using Fields = std::vector<std::pair<std::string, std::string>>;

bool enabled();
void event(const std::string& kind, const Fields& fields = {});

}  // namespace trace
