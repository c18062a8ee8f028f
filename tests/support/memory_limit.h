// Runs a piece of a test in a child process whose address space is capped,
// so that a decoder which allocates what a damaged file declares fails
// there instead of slowly filling the machine.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <new>

namespace memory_limit {

// Sanitizers reserve terabytes of address space for their shadow memory:
// their builds run the body without the cap (it still has to succeed).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCapped = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kCapped = false;
#else
inline constexpr bool kCapped = true;
#endif
#else
inline constexpr bool kCapped = true;
#endif

// What run_capped returns when body ran out of memory.
inline constexpr int kOutOfMemory = 99;

// body's result (0..255) as the child's exit status, kOutOfMemory when it
// threw std::bad_alloc, or 128 + the signal that ended the child.
inline int run_capped(size_t bytes, const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    if (kCapped) {
      rlimit lim{bytes, bytes};
      setrlimit(RLIMIT_AS, &lim);
    }
    alarm(60);  // a sanity bound: a decoder that hangs must not hang the run
    int rc = kOutOfMemory;
    try {
      rc = body();
    } catch (const std::bad_alloc&) {
    }
    _exit(rc);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace memory_limit
