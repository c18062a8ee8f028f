// Files by DOS name: an installation copied from DOS may hold its files in
// any letter case, so each component of a name is matched case-insensitively.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/dos.h"

namespace dos {
namespace {

bool same_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// The entry of dir spelt like name: the exact spelling when present, else the
// first (by byte order) that differs only in case, else "".
std::string match_entry(const std::string& dir, const std::string& name) {
  std::string found;
  for (const std::string& e : entries(dir)) {
    if (e == name) return e;
    if (found.empty() && same_ignoring_case(e, name)) found = e;
  }
  return found;
}

// '?' one character, '*' any run, everything else case-insensitively.
bool wildcard_match(const char* p, const char* s) {
  for (; *p; ++p, ++s) {
    if (*p == '*') {
      while (p[1] == '*') ++p;
      for (const char* t = s;; ++t) {
        if (wildcard_match(p + 1, t)) return true;
        if (!*t) return false;
      }
    }
    if (!*s) return false;
    if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) !=
                         std::tolower(static_cast<unsigned char>(*s)))
      return false;
  }
  return !*s;
}

}  // namespace

std::string resolve(const std::string& dosname) {
  std::string name = dosname;
  std::replace(name.begin(), name.end(), '\\', '/');
  // Resolved so far, "" = the working directory.
  std::string path(!name.empty() && name[0] == '/' ? 1 : 0, '/');
  size_t at = 0;
  bool matching = true;
  while (at <= name.size()) {
    size_t slash = name.find('/', at);
    if (slash == std::string::npos) slash = name.size();
    std::string part = name.substr(at, slash - at);
    at = slash + 1;
    if (part.empty()) continue;
    if (matching && part != "." && part != "..") {
      std::string e = match_entry(path, part);
      if (e.empty())
        matching = false;
      else
        part = e;
    }
    if (!path.empty() && path.back() != '/') path += '/';
    path += part;
  }
  return path;
}

FILE* open(const std::string& dosname, const char* mode) {
  return std::fopen(resolve(dosname).c_str(), mode);
}

int read_whole(const std::string& dosname, std::vector<uint8_t>& out, long max_bytes) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(open(dosname, "rb"), std::fclose);
  if (!f) return -1;
  if (std::fseek(f.get(), 0, SEEK_END) != 0) return -1;
  long n = std::ftell(f.get());
  if (n < 0 || n > max_bytes || std::fseek(f.get(), 0, SEEK_SET) != 0) return -2;
  out.resize(static_cast<size_t>(n));
  return std::fread(out.data(), 1, out.size(), f.get()) == out.size() ? 0 : -1;
}

bool exists(const std::string& dosname) {
  return ::access(resolve(dosname).c_str(), F_OK) == 0;
}

int remove(const std::string& dosname) {
  return std::remove(resolve(dosname).c_str());
}

std::vector<std::string> find(const std::string& pattern) {
  std::vector<std::string> found;
  for (const std::string& e : entries("")) {
    struct stat st;
    if (wildcard_match(pattern.c_str(), e.c_str()) && ::stat(e.c_str(), &st) == 0 &&
        S_ISREG(st.st_mode))
      found.push_back(e);
  }
  return found;
}

}  // namespace dos
