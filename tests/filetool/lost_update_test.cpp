// An import never writes over a change another program made to the team
// after the import read it: it refuses, with status 1, and the other
// program's bytes stay.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "io/lock.h"
#include "tests/filetool/tool_run.h"
#include "tests/support/scenario.h"

namespace {

namespace fs = std::filesystem;

// Whether process pid waits for the lock of dir: it has dir open and sleeps
// between two tries (the import's transaction, after it has read the team).
bool waits_for_lock(pid_t pid, const std::string& dir) {
  const std::string proc = "/proc/" + std::to_string(pid);
  long call = -1;
  std::ifstream(proc + "/syscall") >> call;
  if (call != SYS_clock_nanosleep && call != SYS_nanosleep) return false;
  std::error_code ec;
  const fs::path want = fs::canonical(dir, ec);
  for (const auto& e : fs::directory_iterator(proc + "/fd", ec)) {
    std::error_code link_ec;
    if (fs::read_symlink(e.path(), link_ec) == want) return true;
  }
  return false;
}

TEST(LostUpdate, AnImportRefusesATeamChangedAfterItWasRead) {
  const std::string dir = scenario::make_game_dir("import-lost-update");
  const std::string json = dir + ".json";
  ASSERT_EQ(tool::run(dir, {"export", "ATL94", "-o", json}).status, 0);
  std::string text = scenario::read_file(json);
  const std::size_t hr = text.find("\"home_runs\": ");
  ASSERT_NE(hr, std::string::npos);
  text.replace(hr, text.find(',', hr) - hr, "\"home_runs\": 99");
  scenario::write_file(json, text);

  // Another program's transaction holds the directory while the import starts.
  io::Lock other;
  ASSERT_TRUE(io::Lock::take(dir, io::Lock::Kind::exclusive, other).ok());
  const std::string err = dir + ".err";
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    const std::string bin = scenario::env("ZYRTOOL_BIN");
    execl(bin.c_str(), bin.c_str(), "-C", dir.c_str(), "import", json.c_str(), nullptr);
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!waits_for_lock(pid, dir) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The other program changes ATL94 (offset 27789 in the sample) and ends.
  std::string data = scenario::read_file(dir + "/ZYR_94.BTR");
  data[27789 + 4000] = static_cast<char>(data[27789 + 4000] ^ 0x5A);
  scenario::write_file(dir + "/ZYR_94.BTR", data);
  other.release();

  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << std::hex << status;
  EXPECT_NE(scenario::read_file(err).find("zyrtool: ATL94 was not written: the team was changed by "
                                          "another program since it was read"),
            std::string::npos)
      << scenario::read_file(err);
  EXPECT_TRUE(scenario::read_file(dir + "/ZYR_94.BTR") == data) << "the import wrote";
}

}  // namespace
