// The headless backend: input comes from a script file (ZYR_SCRIPT), one
// command each time the program waits for the user, and the clock is virtual
// (1 ms per poll).
//
//   key NAME            Enter Esc Tab S-Tab Space Bksp Up Down Left Right Home
//                       End PgUp PgDn C-PgUp C-PgDn Ins Del F1..F12 A-F9 A-F10
//                       A-<letter> C-A-F12, or a single character
//   type TEXT           each character of the rest of the line a key
//   move X Y            press [left|right]   release [left|right]
//   click X Y [left|right]   (three steps: move, press, release)
//   tap POLLS [left|right]   a press, and its release at the POLLSth poll of
//                       the mouse or keyboard after it (0: at once), or at the
//                       program's next wait when that comes first: a window's
//                       release can come between any two looks of the program
//   wait MS             advances the clock
//   shot FILE.png       the frame as PNG (no pointer), FILE relative to the
//                       program's working directory
//   close               a close request of the window, as the window
//                       manager's close button gives
// A command is applied only where the program waits for the user
// (input::idle: a pass of one of its input loops) with no key waiting, never
// at a poll on the way through its work, so a shot shows the finished screen.
// A bad line ends the program at start-up with status 2 and a message. A
// program that replaces itself by another of the same kind (a restart) hands
// the rest of the script on to it.
// A script used up when the program waits ends it with status 3; a program
// that polls on and on without ever waiting for the user ends with status 4.
// With ZYR_TRACE_FRAMES=1 each frame the program presents is traced as
// `present n="COUNT" digest="HEX"` (a digest of its pixels and palette), so a
// test can tell what a window would have shown between two commands.
// A line whose first word starts with '#' is a comment, and so is the rest of
// a line from a word starting with '#' (but "key #" is the key '#', and
// "type" takes its text to the end of the line).
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/backends/png_frame.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/trace.h"

namespace platform {
namespace {

struct Step {
  enum Kind { Key, Extended, Move, Press, Release, Tap, Wait, Shot, Close, Signal } kind = Key;
  int a = 0;  // key code / scan code / x / button / ms / signal number
  int b = 0;  // y / polls
  int shift = 0;
  std::string file;
};

Step step_of(Step::Kind kind, int a, int b = 0, int shift = 0) {
  Step s;
  s.kind = kind;
  s.a = a;
  s.b = b;
  s.shift = shift;
  return s;
}

struct KeyName {
  const char* name;
  bool extended;
  int code;
  int shift;
};

constexpr int kLeftShift = 0x02;
// Polls without a wait for the user after which the program is taken to
// be stuck in a loop that never waits (a fault: every input loop waits).
constexpr int kStuckPolls = 1000000;
// The moment a scripted run starts: 1995-04-03 12:00:00 UTC.
constexpr long long kEpoch = 796910400;

constexpr KeyName kKeyNames[] = {
    {"Enter", false, keys::kEnter, 0},
    {"Esc", false, keys::kEscape, 0},
    {"Tab", false, keys::kTab, 0},
    {"Space", false, keys::kSpace, 0},
    {"Bksp", false, keys::kBackspace, 0},
    {"S-Tab", true, keys::kShiftTab, kLeftShift},
    {"Up", true, keys::kUp, 0},
    {"Down", true, keys::kDown, 0},
    {"Left", true, keys::kLeft, 0},
    {"Right", true, keys::kRight, 0},
    {"Home", true, keys::kHome, 0},
    {"End", true, keys::kEnd, 0},
    {"PgUp", true, keys::kPgUp, 0},
    {"PgDn", true, keys::kPgDn, 0},
    {"Ins", true, keys::kIns, 0},
    {"Del", true, keys::kDel, 0},
    {"C-PgUp", true, keys::kCtrlPgUp, input::kShiftCtrl},
    {"C-PgDn", true, keys::kCtrlPgDn, input::kShiftCtrl},
    {"F11", true, keys::kF11, 0},
    {"F12", true, keys::kF12, 0},
    {"A-F9", true, keys::kAltF9, input::kShiftAlt},
    {"A-F10", true, keys::kAltF10, input::kShiftAlt},
    {"C-A-F12", true, keys::kCtrlAltF12, input::kShiftCtrl | input::kShiftAlt},
};

bool same_name(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && !b[i];
}

// A key name as a step; false when the name is unknown.
bool key_step(const std::string& name, Step& step) {
  if (name.size() == 1) {
    step = step_of(Step::Key, static_cast<unsigned char>(name[0]));
    return true;
  }
  for (const KeyName& k : kKeyNames) {
    if (same_name(name, k.name)) {
      step = step_of(k.extended ? Step::Extended : Step::Key, k.code, 0, k.shift);
      return true;
    }
  }
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 10 && name == std::string(1, name[0]) + std::to_string(n)) {
      step = step_of(Step::Extended, keys::kF1 - 1 + n);
      return true;
    }
  }
  if (name.size() == 3 && (name[0] == 'A' || name[0] == 'a') && name[1] == '-' &&
      std::isalpha(static_cast<unsigned char>(name[2]))) {
    step = step_of(Step::Extended,
                   keys::kLetterScan[std::toupper(static_cast<unsigned char>(name[2])) - 'A'], 0,
                   input::kShiftAlt);
    return true;
  }
  return false;
}

bool parse_int(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end || v < -100000000 || v > 100000000) return false;
  out = static_cast<int>(v);
  return true;
}

bool parse_button(const std::vector<std::string>& w, size_t at, int& button) {
  if (w.size() <= at) {
    button = 0;
    return true;
  }
  if (w.size() > at + 1) return false;
  if (same_name(w[at], "left"))
    button = 0;
  else if (same_name(w[at], "right"))
    button = 1;
  else
    return false;
  return true;
}

[[noreturn]] void script_error(const std::string& path, int line, const std::string& what) {
  std::fprintf(stderr, "script %s line %d: %s\n", path.c_str(), line, what.c_str());
  trace::event("script-error", {{"line", std::to_string(line)}, {"text", what}});
  std::exit(2);
}

// The steps of one line (none for blank and comment lines).
void parse_line(const std::string& path, int lineno, std::string line, std::vector<Step>& steps) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::istringstream in(line);
  std::string cmd;
  if (!(in >> cmd) || cmd[0] == '#') return;
  if (cmd == "type") {
    size_t at = line.find("type") + 4;
    if (at < line.size()) ++at;  // the one blank after the word
    if (at >= line.size()) script_error(path, lineno, "type needs text");
    for (size_t i = at; i < line.size(); ++i)
      steps.push_back(step_of(Step::Key, static_cast<unsigned char>(line[i])));
    return;
  }
  std::vector<std::string> w;
  for (std::string word; in >> word;) {
    if (word[0] == '#' && !(cmd == "key" && w.empty())) break;
    w.push_back(word);
  }
  Step s;
  int x = 0, y = 0;
  if (cmd == "key") {
    if (w.size() != 1 || !key_step(w[0], s))
      script_error(path, lineno, "unknown key '" + (w.empty() ? "" : w[0]) + "'");
    steps.push_back(s);
  } else if (cmd == "move") {
    if (w.size() != 2 || !parse_int(w[0], x) || !parse_int(w[1], y))
      script_error(path, lineno, "move needs X Y");
    steps.push_back(step_of(Step::Move, x, y));
  } else if (cmd == "press" || cmd == "release") {
    int button = 0;
    if (!parse_button(w, 0, button)) script_error(path, lineno, cmd + " takes left or right");
    steps.push_back(step_of(cmd == "press" ? Step::Press : Step::Release, button));
  } else if (cmd == "click") {
    int button = 0;
    if (w.size() < 2 || !parse_int(w[0], x) || !parse_int(w[1], y) || !parse_button(w, 2, button))
      script_error(path, lineno, "click needs X Y [left|right]");
    steps.push_back(step_of(Step::Move, x, y));
    steps.push_back(step_of(Step::Press, button));
    steps.push_back(step_of(Step::Release, button));
  } else if (cmd == "tap") {
    int button = 0;
    if (w.empty() || !parse_int(w[0], x) || x < 0 || !parse_button(w, 1, button))
      script_error(path, lineno, "tap needs POLLS [left|right]");
    steps.push_back(step_of(Step::Tap, button, x));
  } else if (cmd == "wait") {
    if (w.size() != 1 || !parse_int(w[0], x) || x < 0) script_error(path, lineno, "wait needs MS");
    steps.push_back(step_of(Step::Wait, x));
  } else if (cmd == "close") {
    if (!w.empty()) script_error(path, lineno, "close takes nothing");
    steps.push_back(step_of(Step::Close, 0));
  } else if (cmd == "signal") {
    // The end signals only: what a terminal closed, a kill or Ctrl+C sends.
    const int sig = w.size() != 1    ? 0
                    : w[0] == "TERM" ? SIGTERM
                    : w[0] == "HUP"  ? SIGHUP
                    : w[0] == "INT"  ? SIGINT
                                     : 0;
    if (sig == 0) script_error(path, lineno, "signal needs TERM, HUP or INT");
    steps.push_back(step_of(Step::Signal, sig));
  } else if (cmd == "shot") {
    if (w.size() != 1) script_error(path, lineno, "shot needs FILE.png");
    s.kind = Step::Shot;
    s.file = w[0];
    steps.push_back(s);
  } else {
    script_error(path, lineno, "unknown command '" + cmd + "'");
  }
}

// The number of commands applied, for the program that replaces this one.
constexpr const char* kDoneVariable = "ZYR_SCRIPT_DONE";

class ScriptBackend : public Backend {
 public:
  explicit ScriptBackend(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "script %s: cannot be read\n", path.c_str());
      std::exit(2);
    }
    int lineno = 0;
    for (std::string line; std::getline(in, line);) parse_line(path, ++lineno, line, steps_);
    const char* frames = std::getenv("ZYR_TRACE_FRAMES");
    trace_frames_ = frames && std::string(frames) == "1";
    // A program that replaced itself by another (a restart) goes on with
    // the commands the one before it left.
    if (const char* done = std::getenv(kDoneVariable)) {
      next_ = std::min<size_t>(std::strtoull(done, nullptr, 10), steps_.size());
      unsetenv(kDoneVariable);
    }
  }

  void before_exec() override { setenv(kDoneVariable, std::to_string(next_).c_str(), 1); }
  void after_exec_failed() override { unsetenv(kDoneVariable); }

  void poll_tick() override {
    ++clock_;
    if (tap_polls_ > 0 && --tap_polls_ == 0) input::feed_mouse_button(tap_button_, false);
    if (++polls_since_wait_ < kStuckPolls) return;
    std::fprintf(stderr, "script: the program polls without ever waiting for input\n");
    trace::event("script-stuck");
    std::exit(4);
  }

  void poll_input() override {}

  void wait_for_user() override {
    polls_since_wait_ = 0;
    if (tap_polls_ > 0) {  // a tap's release comes before the next command
      tap_polls_ = 0;
      input::feed_mouse_button(tap_button_, false);
      return;
    }
    if (next_ >= steps_.size()) {
      trace::event("script-exhausted");
      std::exit(3);
    }
    apply(steps_[next_++]);
  }

  void present() override {
    ++presented_;
    if (!trace_frames_ || !trace::enabled()) return;
    // FNV-1a over the frame's colour indices, then its palette.
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](const uint8_t* p, size_t n) {
      for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    };
    mix(screen::pixels(), static_cast<size_t>(screen::kWidth) * screen::kHeight);
    uint8_t pal[screen::kPaletteBytes];
    screen::get_palette(pal);
    mix(pal, sizeof pal);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    trace::event("present", {{"n", std::to_string(presented_)}, {"digest", hex}});
  }
  void set_mode(int) override {}
  uint64_t clock_ms() override { return clock_; }
  void delay(int ms) override {
    if (ms > 0) clock_ += static_cast<uint64_t>(ms);
  }
  void sound(int) override {}
  long long wall_seconds() override { return kEpoch + static_cast<long long>(clock_ / 1000); }

 private:
  void apply(const Step& s) {
    input::feed_shift_flags(s.shift);
    switch (s.kind) {
      case Step::Key:
        input::feed_key(s.a);
        break;
      case Step::Extended:
        input::feed_extended(s.a);
        break;
      case Step::Move:
        input::feed_mouse_move(s.a, s.b);
        break;
      case Step::Press:
        input::feed_mouse_button(s.a, true);
        break;
      case Step::Release:
        input::feed_mouse_button(s.a, false);
        break;
      case Step::Tap:
        input::feed_mouse_button(s.a, true);
        if (s.b == 0) input::feed_mouse_button(s.a, false);
        tap_button_ = s.a;
        tap_polls_ = s.b;
        break;
      case Step::Wait:
        clock_ += static_cast<uint64_t>(s.a);
        break;
      case Step::Close:
        platform::request_close();
        break;
      case Step::Signal:
        ::raise(s.a);  // taken by the program's handler, as one sent from outside
        break;
      case Step::Shot: {
        std::string error;
        if (write_frame_png(s.file, error)) {
          trace::event("shot", {{"file", s.file}});
        } else {
          std::fprintf(stderr, "shot %s: %s\n", s.file.c_str(), error.c_str());
          trace::event("shot-failed", {{"file", s.file}, {"reason", error}});
        }
        break;
      }
    }
  }

  std::vector<Step> steps_;
  size_t next_ = 0;
  uint64_t clock_ = 0;
  int polls_since_wait_ = 0;
  int tap_button_ = 0;
  int tap_polls_ = 0;  // polls until a tap's release (0: none pending)
  bool trace_frames_ = false;
  uint64_t presented_ = 0;
};

}  // namespace

std::unique_ptr<Backend> make_script_backend(const char* script_path) {
  return std::make_unique<ScriptBackend>(script_path);
}

}  // namespace platform
