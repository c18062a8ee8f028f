// Settings file reading on top of the inih parser.
#include "ui/settings.h"

#include <ini.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/dos.h"
#include "platform/platform.h"

namespace {

struct Reading {
  FILE* file = nullptr;
  const std::string* path = nullptr;
  int line = 0;  // number of the line the parser last took
  Settings settings;
};

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool parse_bool(std::string_view text, bool& out) {
  const std::string v = lower(text);
  if (v == "yes" || v == "true" || v == "on" || v == "1") return out = true, true;
  if (v == "no" || v == "false" || v == "off" || v == "0") return out = false, true;
  return false;
}

bool parse_scale(const char* text, int& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end || v < 1 || v > kMaxScale) return false;
  out = static_cast<int>(v);
  return true;
}

// $HOME, else the home of the password database ("" when neither says).
std::string home_directory() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* pw = ::getpwuid(::getuid());
  return pw && pw->pw_dir ? pw->pw_dir : "";
}

// "~/x" is below the home; any other relative path is below the folder of
// the settings file, so that the setting means the same wherever the
// program is started.
std::string resolve_directory(const char* value, const std::string& settings_file) {
  if (!*value || value[0] == '/') return value;
  if (value[0] == '~' && (value[1] == '/' || value[1] == 0)) {
    const std::string home = home_directory();
    if (!home.empty()) return home + (value + 1);
  }
  const size_t slash = settings_file.rfind('/');
  if (slash == std::string::npos) return value;
  return settings_file.substr(0, slash + 1) + value;
}

void complain(const Reading& r, const char* what, const char* text) {
  platform::say("%s:%d: %s: %s", r.path->c_str(), r.line, what, text);
}

int take_setting(void* user, const char*, const char* name, const char* value) {
  auto& r = *static_cast<Reading*>(user);
  const std::string key = lower(name);
  if (key == "directory") {
    r.settings.directory = resolve_directory(value, *r.path);
  } else if (key == "scale") {
    if (!parse_scale(value, r.settings.scale))
      complain(r, "scale must be a whole number from 1 to 8, not", value);
  } else if (key == "fullscreen") {
    if (!parse_bool(value, r.settings.fullscreen))
      complain(r, "fullscreen must be yes or no, not", value);
  } else if (key == "sound") {
    if (!parse_bool(value, r.settings.sound)) complain(r, "sound must be yes or no, not", value);
  } else if (key == "printer") {
    const std::string v = lower(value);
    if (v == "text" || v == "raw")
      r.settings.printer_raw = v == "raw";
    else
      complain(r, "printer must be text or raw, not", value);
  } else if (key == "printer_queue") {
    // A bad name is kept, so that printing refuses it rather than print elsewhere.
    r.settings.printer_queue = value;
    if (*value && !dos::valid_queue_name(value))
      complain(r, "printer_queue must be a print queue name (letters, digits, _.-@+), not", value);
  } else if (key == "handover") {
    r.settings.handover = value;
  } else {
    complain(r,
             "unknown setting (directory, scale, fullscreen, sound, printer, printer_queue or "
             "handover)",
             name);
  }
  return 1;  // go on: the other lines still count
}

// Cuts the line at a comment: ';' or '#' at its start or after a blank (so
// that a path such as ~/games/#2 keeps its '#').
void cut_comment(char* str) {
  for (char* p = str; *p; ++p)
    if ((*p == ';' || *p == '#') && (p == str || std::isspace(static_cast<unsigned char>(p[-1])))) {
      *p = 0;
      return;
    }
}

// The parser reads line by line through this, so that each complaint can
// name its line. A line that is neither blank, a comment, a [section] nor
// NAME = VALUE is reported here, as the parser itself only counts it.
char* next_line(char* str, int num, void* user) {
  auto& r = *static_cast<Reading*>(user);
  if (!std::fgets(str, num, r.file)) return nullptr;
  ++r.line;
  cut_comment(str);
  std::string_view s(str);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  const bool fine = s.empty() || (s[0] == '[' && s.back() == ']') ||
                    s.find_first_of("=:") != std::string_view::npos;
  if (!fine) complain(r, "not a NAME = VALUE line", std::string(s).c_str());
  return str;
}

}  // namespace

std::string settings_path() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') return std::string(config) + "/zyr/zyr.ini";
  const std::string home = home_directory();
  return home.empty() ? "" : home + "/.config/zyr/zyr.ini";
}

Settings read_settings(const std::string& path) {
  Reading r;
  r.path = &path;
  if (path.empty()) return r.settings;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    platform::say("%s: %s; no settings were read", path.c_str(), std::strerror(EISDIR));
    return r.settings;
  }
  r.file = std::fopen(path.c_str(), "r");
  if (!r.file) {
    if (errno != ENOENT) platform::say("%s: %s", path.c_str(), std::strerror(errno));
    return r.settings;
  }
  ini_parse_stream(&next_line, &r, &take_setting, &r);
  std::fclose(r.file);
  return r.settings;
}
