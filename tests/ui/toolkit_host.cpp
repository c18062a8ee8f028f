// A small program that links the toolkit the way the two programs do and
// runs one toolkit routine per invocation, so scenario tests can drive it
// from a script and look at the trace and the frame.
//
//   toolkit_host COMMAND ARGS...     (in a game directory)
// Commands: alert|message X Y TITLE BUTTONS LINE..., nest N, dialog TEXT,
// prompt DEFAULT LEN, listbox N [ITEM0], menus FILE [KEYMENU], save N,
// dosshell [COMMAND], memrpt, quit, allocate BYTES (with the programs'
// out-of-memory handling) ("\n" in an argument is a newline).
// The host profile is the team editor's unless TOOLKIT_PROFILE=keeper (the
// profile is a constant fixed before main runs, so it comes from the
// environment). HOST_NOMOUSE, HOST_NOISY, HOST_CONVENTIONAL, HOST_LEFT,
// HOST_TIMER=S and HOST_TITLE=T set the matching host globals or one-shots.
// Results go to the trace as `host KEY="..."` lines; frame.bin, after.bin
// (and a few others) are the framebuffer's 640 x 480 colour indices at fixed
// moments, for pixel checks.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/library.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "platform/vbuffer.h"
#include "ui/alert.h"
#include "ui/dosshell.h"
#include "ui/host.h"
#include "ui/listbox.h"
#include "ui/menudriver.h"
#include "ui/message.h"
#include "ui/mouse.h"
#include "ui/out_of_memory.h"
#include "ui/pulldown.h"
#include "ui/quit.h"
#include "ui/screenstore.h"
#include "ui/textentry.h"

static HostProfile choose_profile() {
  const char* p = std::getenv("TOOLKIT_PROFILE");
  return p && std::strcmp(p, "keeper") == 0 ? kStatsKeeperProfile : kTeamEditorProfile;
}
const HostProfile host_profile = choose_profile();

// The toolkit's errorexit (trace `fatal`, exit_status 1) ends here: status
// 2 tells a fatal end from an orderly one.
void terminate() {
  if (exit_status != 0) std::exit(2);
  trace::event("host", {{"terminate", "1"}});
  std::exit(0);
}

void reversebox(int x1, int y1, int x2, int y2) {
  screen::set_fill_style(screen::kFillSolid, 15, false);
  screen::set_op(screen::Op::Xor);
  hidemouse();
  screen::rect(x1, y1, x2, y2, screen::RectMode::Filled);
  showmouse();
  screen::set_op(screen::Op::Replace);
}

// The team editor's look: the bevel of a message-box button and its label.
void drawButton(buttondata* bd) {
  const int face = text::face();
  const int x1 = bd->x1, y1 = bd->y1, x2 = bd->x2, y2 = bd->y2;
  screen::set_fill_style(screen::kFillSolid, 7, false);
  screen::rect(x1, y1, x2, y2, screen::RectMode::Filled);
  screen::set_color(8);
  screen::line(x1, y2, x2, y2);
  screen::line(x2, y1, x2, y2);
  screen::set_color(15);
  screen::line(x1, y1, x2 - 2, y1);
  screen::line(x1, y1, x1, y2 - 2);
  text::set_face(1);
  text::set_color(0, 7);
  const char* t = bd->text ? bd->text : "";
  text::put_string(t, x1 + (x2 - x1) / 2 - text::string_width(t) / 2 + 1, y1 + 6);
  text::set_face(face);
}

namespace {

void result(const std::string& key, const std::string& value) {
  trace::event("host", {{key, value}});
}

void dump_frame(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(screen::pixels(), 1, screen::kWidth * screen::kHeight, f);
  std::fclose(f);
}

// "a\nb" in an argument stands for a newline.
std::string unescape(const char* s) {
  std::string out;
  for (; *s; ++s) {
    if (s[0] == '\\' && s[1] == 'n') {
      out += '\n';
      ++s;
    } else {
      out += *s;
    }
  }
  return out;
}

struct Lines {
  std::vector<std::string> text;
  std::vector<const char*> ptrs;
  Lines(char** first, char** end) {
    for (char** a = first; a < end; ++a) text.push_back(unescape(*a));
    for (const std::string& s : text) ptrs.push_back(s.c_str());
    ptrs.push_back("");
  }
};

// A backdrop with something to restore: colour bands.
void backdrop() {
  for (int y = 0; y < screen::kHeight; ++y)
    for (int x = 0; x < screen::kWidth; ++x)
      screen::pixels()[y * screen::kWidth + x] = static_cast<uint8_t>(((x / 40) + (y / 40)) % 16);
  screen::touch();
}

int usage() {
  std::fprintf(stderr, "toolkit_host: unknown command\n");
  return 64;
}

int run(int argc, char** argv) {
  const std::string cmd = argv[1];
  char** rest = argv + 2;
  char** end = argv + argc;
  auto num = [&](int i) { return std::atoi(rest[i]); };

  if (cmd == "alert" || cmd == "message") {
    // alert X Y TITLE BUTTONS LINES...
    Lines lines(rest + 4, end);
    if (std::getenv("HOST_LEFT")) _LeftJustify = 1;
    if (cmd == "message") {
      message(num(0), num(1), lines.ptrs.data(), rest[2], rest[3]);
      const int k = _currentmessage;
      result("box", std::to_string(_msg->MSGx1[k]) + " " + std::to_string(_msg->MSGy1[k]) + " " +
                        std::to_string(_msg->MSGx2[k]) + " " + std::to_string(_msg->MSGy2[k]));
      for (int i = 0; i < _msg->bcount[k]; ++i)
        result("button", std::to_string(_msg->bx1[k][i]) + " " + std::to_string(_msg->by1[k][i]) +
                             " " + std::to_string(_msg->bx2[k][i]) + " " +
                             std::to_string(_msg->by2[k][i]));
      dump_frame("frame.bin");
      removemessage();
      dump_frame("after.bin");
      return 0;
    }
    if (const char* t = std::getenv("HOST_TIMER")) _msg_TIMER = std::atol(t);
    result("answer", std::to_string(alert(num(0), num(1), lines.ptrs.data(), rest[2], rest[3])));
    const char* second[] = {"second", ""};
    if (std::getenv("HOST_TIMER"))
      result("answer", std::to_string(alert(0, 0, second, "Again", "A|B")));
    return 0;
  }
  if (cmd == "nest") {  // nest N: N boxes at once, then all closed
    const int n = num(0);
    for (int i = 0; i < n; ++i) {
      const std::string line = "Box " + std::to_string(i + 1);
      const char* lines[] = {line.c_str(), ""};
      message(20 + 40 * i, 30 + 40 * i, lines, "Nested", "");
      result("level", std::to_string(_currentmessage));
      if (i == 6) dump_frame("seven.bin");
    }
    dump_frame("frame.bin");
    for (int i = 0; i < n; ++i) removemessage();
    dump_frame("after.bin");
    return 0;
  }
  if (cmd == "dialog") {
    result("answer", std::to_string(dialog(unescape(rest[0]).c_str())));
    return 0;
  }
  if (cmd == "prompt") {  // prompt DEFAULT LEN
    char text[96] = {};
    std::snprintf(text, sizeof text, "%s", rest[0]);
    char field[96] = "(field)";  // non-empty: prompt fills the last non-empty line
    char line0[] = "Enter Year";
    char* lines[] = {line0, field, const_cast<char*>("")};
    text::set_font(&alertfont);
    prompt(lines, "New Team", text, num(1));
    result("text", text);
    result("escflag", std::to_string(_escflag));
    return 0;
  }
  if (cmd == "listbox") {  // listbox N [WIDE]
    std::vector<std::string> items;
    for (int i = 0; i < num(0); ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Item %02d", i);
      items.push_back(name);
    }
    if (argc > 3) items[0] = unescape(rest[1]);
    std::vector<const char*> ptrs;
    for (const std::string& s : items) ptrs.push_back(s.c_str());
    ptrs.push_back("");
    const char* title = std::getenv("HOST_TITLE") ? std::getenv("HOST_TITLE") : "Pick One";
    const int answer = listbox(ptrs.data(), title);
    result("answer", std::to_string(answer));
    dump_frame("after.bin");
    return 0;
  }
  if (cmd == "menus") {  // menus FILE [KEYMENU]: the bar, then one MenuDriver run
    InitMenus(rest[0]);
    mud->MENUBG = 3;
    mud->BARBG = 7;
    DrawBar();
    std::string limits;
    for (int i = 0; i <= mud->totalmenus; ++i) limits += std::to_string(mud->menux[i]) + " ";
    result("menux", limits);
    dump_frame("bar.bin");
    if (argc > 3) {
      mud->opt2[0] = num(1);
      mud->keycntl = 1;
      result("code", std::to_string(MenuDriver()));
      mud->keycntl = 0;
    } else {
      while (!buttondown()) input::idle();
      result("code", std::to_string(MenuDriver()));
    }
    dump_frame("after.bin");
    return 0;
  }
  if (cmd == "save") {  // save N: N nested overlapping saves with drawing between, then undone
    const int n = num(0);
    dump_frame("before.bin");
    for (int i = 0; i < n; ++i) {
      SaveScreen(50 + 20 * i, 50 + 20 * i, 250 + 20 * i, 200 + 20 * i);
      result("saved", std::to_string(_svs));
      screen::set_fill_style(screen::kFillSolid, 1 + i % 14, false);
      screen::rect(60 + 20 * i, 60 + 20 * i, 240 + 20 * i, 190 + 20 * i, screen::RectMode::Filled);
    }
    for (int i = 0; i < n; ++i) RestoreScreen();
    dump_frame("after.bin");
    return 0;
  }
  if (cmd == "dosshell") {
    dump_frame("before.bin");
    dosshell(argc > 2 ? rest[0] : "");
    dump_frame("after.bin");
    const char* p = std::getenv("PROMPT");
    result("prompt", p ? p : "(unset)");
    return 0;
  }
  if (cmd == "memrpt") {
    result("answer", std::to_string(memrpt()));
    return 0;
  }
  if (cmd == "allocate") {
    exit_on_out_of_memory();
    std::vector<char> block(std::strtoull(rest[0], nullptr, 10));
    result("allocated", std::to_string(block.size()));
    return 0;
  }
  if (cmd == "quit") {
    result("answer", std::to_string(WantToQuit()));
    return 0;
  }
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  BUFTYPE = vbuffer::kExtended;
  platform::init("toolkit host");
  platform::set_mode(1);
  if (library::open("RESOURCE.M01", gxlib) != 0 || text::load(gxlib, "afont.sys", alertfont) != 0) {
    std::fprintf(stderr, "toolkit_host: no RESOURCE.M01 with afont.sys here\n");
    return 65;
  }
  if (!std::getenv("HOST_NOMOUSE") && resetmouse() == -1) {
    mousepresent = 1;
    showmouse();
  }
  if (std::getenv("HOST_NOISY")) noisy = 1;
  if (std::getenv("HOST_CONVENTIONAL")) BUFTYPE = vbuffer::kConventional;
  text::set_font(&alertfont);
  if (!std::getenv("HOST_BLACK")) backdrop();
  return run(argc, argv);
}
