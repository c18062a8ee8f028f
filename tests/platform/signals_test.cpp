#include "platform/signals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace {

// The wait status of body run in a child process.
int in_child(const std::function<void()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST(Signals, AnEndAskedForWhileBlockedWaitsUntilUnblocked) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  int status = in_child([&] {
    platform::signals::install();
    raise(SIGTERM);  // taken by the handler: the program goes on to its next poll
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, nullptr);  // a write held together
    platform::signals::end_if_asked();
    (void)!write(pipe_fds[1], "w", 1);  // still running here
    sigprocmask(SIG_UNBLOCK, &term, nullptr);
    platform::signals::end_if_asked();
    _exit(9);
  });
  close(pipe_fds[1]);
  char c = 0;
  EXPECT_EQ(read(pipe_fds[0], &c, 1), 1) << "ended while the signal was blocked";
  close(pipe_fds[0]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << std::hex << status;
}

TEST(Signals, AnEndSignalIgnoredAtStartStaysIgnored) {
  int status = in_child([] {
    signal(SIGHUP, SIG_IGN);  // as nohup starts a program
    platform::signals::install();
    raise(SIGHUP);
    platform::signals::end_if_asked();
    _exit(7);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << std::hex << status;
}

}  // namespace
