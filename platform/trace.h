// The event trace (ZYR_TRACE=FILE): one line per observable event, appended,
// so tests can assert on what a run did. Lines are "kind field|field|...";
// see README for the kinds.
#pragma once
#include <string>
#include <vector>

namespace trace {

bool enabled();
// Writes "kind" followed by a space and the fields joined with " | ", with
// newlines inside a field shown as "\n".
void event(const std::string& kind, const std::vector<std::string>& fields = {});

}  // namespace trace
