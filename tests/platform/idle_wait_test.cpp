// The window backend's wait for the user, with no display needed (SDL's
// dummy video driver): a frame that is due wakes the wait.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// The probe changes the frame just after a present, a tenth of a second
// past a whole second: the frame is shown a frame's time later, not at the
// next second. The bound is generous; a wait that ignored the due frame
// would sleep about 900 ms.
TEST(IdleWait, AFrameThatIsDueIsShownWithoutWaitingForTheNextSecond) {
  std::string probe = IO_PROBE_BIN;
  std::string quoted = "'";
  for (char c : probe) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  for (int run = 0; run < 3; ++run) {
    const std::string out = output_of(
        "env -u ZYR_SCRIPT -u ZYR_TRACE SDL_VIDEODRIVER=dummy "
        "ASAN_OPTIONS=detect_leaks=0 " +
        quoted + " due 2>&1");
    long ms = -1;
    char shown[32] = "";
    ASSERT_EQ(std::sscanf(out.c_str(), "%ld %31s", &ms, shown), 2) << out;
    EXPECT_STREQ(shown, "shown");
    EXPECT_LT(ms, 500) << "the changed frame waited for the next second";
  }
}

}  // namespace
