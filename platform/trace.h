// The event trace (ZYR_TRACE=FILE): one line per observable event, appended
// and flushed at once, so tests can assert on what a run did.
//
// A line is the kind, then key=value fields with the value in double quotes
// and C escapes (\n, \", \\, and \xNN with two lower-case hex digits for
// the other control bytes 0x00..0x1f and 0x7f; other bytes go out as they are):
//   box-open kind="alert" title="Exit Program" lines="Are you sure...\nto exit..." buttons="Yes|No"
//   box-close answer="0"
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace trace {

using Fields = std::vector<std::pair<std::string, std::string>>;

bool enabled();
// The line without its newline, as event() writes it.
std::string format(const std::string& kind, const Fields& fields = {});
void event(const std::string& kind, const Fields& fields = {});

}  // namespace trace
