// The team editor started inside the test's own process, where its state
// and the pointer can be read: as its main() starts it (the platform, then
// program_init), in the game directory dir, with script as its input and the
// General Manager not started. The working directory is the test's again
// when it goes out of scope, also after a failed assertion.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "teamedit/startup.h"
#include "teamedit/state.h"
#include "tests/support/scenario.h"

namespace te {

class InProcessEditor {
 public:
  InProcessEditor(const std::string& dir, const std::string& script)
      : dir_(dir), home_(std::filesystem::current_path()) {
    scenario::write_file(dir + ".script", script);
    setenv("ZYR_SCRIPT", (dir + ".script").c_str(), 1);
    setenv("ZYR_TRACE", (dir + ".trace").c_str(), 1);
    if (chdir(dir.c_str()) != 0) throw std::runtime_error("cannot enter " + dir);
    rungm = 0;
    platform::init("Team Editor");
    program_init();
  }
  ~InProcessEditor() {
    if (chdir(home_.c_str()) != 0) std::abort();
  }
  InProcessEditor(const InProcessEditor&) = delete;
  InProcessEditor& operator=(const InProcessEditor&) = delete;

  // What the editor has traced so far.
  std::string trace() const { return scenario::read_file(dir_ + ".trace"); }

 private:
  std::string dir_;
  std::filesystem::path home_;
};

}  // namespace te
