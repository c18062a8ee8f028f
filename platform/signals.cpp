#include "platform/signals.h"

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/platform.h"
#include "platform/trace.h"

namespace platform::signals {
namespace {

constexpr int kEnd[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kAll[] = {SIGTERM, SIGHUP, SIGINT, SIGXFSZ};
volatile sig_atomic_t asked = 0;
// The handling this process was started with, for the programs it starts.
struct sigaction inherited[std::size(kAll)];
bool saved = false;

void on_end(int sig) {
  asked = sig;
}

void set(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

}  // namespace

void install() {
  if (!saved)
    for (size_t i = 0; i < std::size(kAll); ++i) sigaction(kAll[i], nullptr, &inherited[i]);
  saved = true;
  set(SIGXFSZ, SIG_IGN);
  // An end signal this program was started with ignored (nohup, a
  // background job) stays ignored.
  for (size_t i = 0; i < std::size(kEnd); ++i)
    if (inherited[i].sa_handler != SIG_IGN) set(kEnd[i], on_end);
}

void end_if_asked() {
  const int sig = asked;
  if (!sig) return;
  sigset_t blocked;
  if (sigprocmask(SIG_BLOCK, nullptr, &blocked) != 0 || sigismember(&blocked, sig)) return;
  const char* name = sigabbrev_np(sig);
  trace::event("signal", {{"name", std::string("SIG") + (name ? name : "?")}});
  platform::run_forced_end_handler();
  platform::shutdown();
  set(sig, SIG_DFL);
  raise(sig);
  _exit(128 + sig);  // not reached: the default action of every end signal ends the process
}

void before_exec() {
  if (!saved) return;
  for (size_t i = 0; i < std::size(kAll); ++i) sigaction(kAll[i], &inherited[i], nullptr);
}

void after_exec_failed() {
  install();
}

}  // namespace platform::signals
