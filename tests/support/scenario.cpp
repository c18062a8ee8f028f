/*
 * Runs a program under a key script in a child process and gathers its exit status, trace and
 * output for the tests to search. Directories are made under one scratch folder per test process,
 * filled by the data generator, and then handed to run, which passes script and trace paths
 * through environment variables. The children are waited for with a time limit, so a hung program
 * ends as a failed status. The file and PNG helpers prepare inputs and read back results.
 */
#include "tests/support/scenario.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace scenario {
namespace {

// One scratch folder per test process, removed at exit unless
// ZYR_KEEP_TEST_DIRS is set (handy when a test fails).
const fs::path& scratch() {
  static const fs::path dir = [] {
    fs::path base = fs::temp_directory_path() / ("zyrtest-" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    if (!std::getenv("ZYR_KEEP_TEST_DIRS")) {
      // atexit takes a plain function, so the lambda can't capture base and builds the same path
      // again. The error_code overload keeps a failed removal from throwing during exit.
      std::atexit([] {
        std::error_code ec;
        fs::remove_all(fs::temp_directory_path() / ("zyrtest-" + std::to_string(getpid())), ec);
      });
    }
    return base;
  }();
  return dir;
}

// Polls every 5 ms and returns the exit code 0..255. A child ended by a signal, a failed wait and
// a timeout all give -1; on timeout the child is killed and then reaped, so no zombie stays.
int wait_with_timeout(pid_t pid, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (true) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

uint32_t Png::at(int x, int y) const {
  // Outside the picture the result has its top byte set, which no pixel has: white is 0x00FFFFFF.
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
  // Rows are packed, three bytes a pixel: at width 640, (2, 1) starts at byte (640 + 2) * 3 =
  // 1926.
  const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  // A variable set to the empty string counts as not set.
  if (v && *v) return v;
  // The programs of this build, unless the environment points elsewhere.
  static const std::pair<const char*, const char*> built[] = {
      {"ZYRTE_BIN", "/teamedit/zyrte"},
      {"ZYRSK_BIN", "/statskeep/zyrsk"},
      {"ZYRDATA_BIN", "/tools/zyrdata"},
      {"ZYRTOOL_BIN", "/filetool/zyrtool"},
  };
  for (const auto& [var, path] : built)
    if (std::string(name) == var) return std::string(ZYR_BINARY_DIR) + path;
  throw std::runtime_error(std::string("environment variable ") + name + " not set");
}

std::string make_empty_dir(const std::string& name) {
  fs::path dir = scratch() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

std::string make_game_dir(const std::string& name, int seed) {
  std::string dir = make_empty_dir(name);
  pid_t pid = fork();
  if (pid == 0) {
    std::string bin = env("ZYRDATA_BIN");
    std::string s = std::to_string(seed);
    execl(bin.c_str(), bin.c_str(), dir.c_str(), "--seed", s.c_str(), static_cast<char*>(nullptr));
    // _exit rather than exit: the child must not run the exit handlers or flush the stdio buffers
    // it inherited from the test process.
    _exit(127);
  }
  if (wait_with_timeout(pid, 120) != 0) throw std::runtime_error("zyrdata failed for " + dir);
  return dir;
}

Result run(const std::string& bin, const std::string& dir, const std::vector<std::string>& args,
           const std::string& script, const std::vector<std::string>& extra_env) {
  static int serial = 0;
  // These files lie beside dir, not in it, so listings of the game directory don't show them. The
  // serial keeps a second run in the same dir from overwriting the first one's.
  std::string stem = dir + ".run" + std::to_string(++serial);
  std::string script_path = stem + ".script";
  std::string trace_path = stem + ".trace";
  std::string out_path = stem + ".stdout";
  std::string err_path = stem + ".stderr";
  std::string config_path = stem + ".config";
  write_file(script_path, script);
  fs::remove(trace_path);

  pid_t pid = fork();
  if (pid == 0) {
    // The directory changes before execv, so a relative bin would be looked up from dir. Status
    // 126 means chdir failed, 127 that the program couldn't be started.
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("ZYR_SCRIPT", script_path.c_str(), 1);
    setenv("ZYR_TRACE", trace_path.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", config_path.c_str(), 1);
    // putenv keeps the pointer it is given, hence the copy.
    for (const auto& e : extra_env) putenv(strdup(e.c_str()));
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) dup2(out, 1);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) dup2(err, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(bin.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  Result r;
  r.status = wait_with_timeout(pid, 120);
  // A program that ended early may have left no trace; the field then stays empty and every
  // find_line gives -1.
  if (file_exists(trace_path)) r.trace = read_file(trace_path);
  if (file_exists(out_path)) r.out = read_file(out_path);
  if (file_exists(err_path)) r.err = read_file(err_path);
  std::istringstream in(r.trace);
  for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  return r;
}

bool has_line(const Result& r, const std::string& substring) {
  return find_line(r, substring) >= 0;
}

int find_line(const Result& r, const std::string& substring, int from) {
  // The search includes line from itself, so to find a later match pass the previous index + 1. A
  // negative from, such as an earlier -1, starts at the top.
  for (size_t i = from < 0 ? 0 : from; i < r.lines.size(); ++i)
    if (r.lines[i].find(substring) != std::string::npos) return static_cast<int>(i);
  return -1;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::string s = read_file(path);
  return std::vector<uint8_t>(s.begin(), s.end());
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  write_file(path, std::string(bytes.begin(), bytes.end()));
}

bool file_exists(const std::string& path) {
  return fs::exists(path);
}

Png load_png(const std::string& path) {
  Png out;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  // On failure the picture comes back with no bytes and size 0 x 0, so at() answers 0xFFFFFFFF for
  // any position.
  if (!png_image_begin_read_from_file(&img, path.c_str())) return out;
  img.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, out.rgb.data(), 0, nullptr)) {
    out.rgb.clear();
    return out;
  }
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  return out;
}

void write_stub_program(const std::string& dir, const std::string& name) {
  std::string path = dir + "/" + name;
  // Each start appends one line, its arguments joined by spaces, to a file named after the script
  // plus .args: started with RELOAD, it adds "RELOAD".
  write_file(path, "#!/bin/sh\necho \"$*\" >> \"$0.args\"\nexit 0\n");
  // Without the execute bit the program under test couldn't start it.
  chmod(path.c_str(), 0755);
}

}  // namespace scenario
