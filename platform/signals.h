// Signals. SIGTERM, SIGHUP and SIGINT ask the program to end: the request is
// taken at the next poll of keyboard or mouse, where the program waits
// between steps of its work, never in the middle of one. A "signal" line
// goes to the trace, the program's forced-end handler runs (platform.h), the
// window closes, and the program ends by the same signal,
// so whoever started it sees the usual status. A request that comes while
// the signal is blocked (a write held together that way) waits until it is
// unblocked and the next poll. SIGXFSZ is ignored: a write past the file-size
// limit fails with an error, which the program reports like any failed write.
#pragma once

namespace platform::signals {

// Installs the handling above (platform::init does).
void install();
// Ends the program when an end was asked for and its signal is not blocked
// now; returns otherwise. Every poll calls it.
void end_if_asked();
// Gives a program about to be started (a child, or this process replaced)
// the handling of these signals this process was started with;
// after_exec_failed takes ours back.
void before_exec();
void after_exec_failed();

}  // namespace platform::signals
