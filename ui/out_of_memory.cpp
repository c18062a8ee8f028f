#include "ui/out_of_memory.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <new>

#include "platform/backend.h"
#include "platform/trace.h"
#include "ui/host.h"
#include "ui/terminal_notes.h"

namespace {

// Enough for the fatal box, the screen saved under it (even the whole
// 640x480 screen) and the trace line; no more, as it counts in every run's
// heap.
constexpr size_t kReserve = 384u << 10;
void* reserve = nullptr;
std::terminate_handler previous = nullptr;

bool out_of_memory(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
  }
  return false;
}

// An exception nobody caught ends up here, where the throw happened (the
// stack is not unwound), with the program's state as it was.
void on_terminate() {
  static bool leaving = false;
  if (std::exception_ptr e = std::current_exception(); e && out_of_memory(e) && !leaving) {
    leaving = true;
    std::free(reserve);
    reserve = nullptr;
    // Before the screen is up (the recovery of a journal at start-up) there
    // is nothing to draw with and nothing to save: the words go to the
    // terminal and the program ends as a fatal error does.
    if (!platform::started()) {
      trace::event("fatal", {{"text", "Out of memory."}});
      note_fatal("Out of memory.");
      _exit(1);
    }
    try {
      errorexit("Out of memory.");
    } catch (...) {
      // Out of memory again on the way out: nothing is left to draw with.
      static const char text[] = "FATAL ERROR: Out of memory.\n";
      (void)!write(2, text, sizeof text - 1);
      _exit(1);
    }
  }
  if (previous) previous();
  std::abort();
}

}  // namespace

void exit_on_out_of_memory() {
  if (!reserve) reserve = std::malloc(kReserve);
  std::terminate_handler old = std::set_terminate(on_terminate);
  if (old != on_terminate) previous = old;
}
