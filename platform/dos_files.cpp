// Files by DOS name: an installation copied from DOS may hold its files in
// any letter case, so each component of a name is matched case-insensitively.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <unordered_map>
#include <unordered_set>

#include "io/read_whole.h"
#include "platform/dos.h"

namespace dos {
namespace {

std::string lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A folder's names, kept between calls: a lookup in a large folder (PHOTOS,
// on every page drawn) costs a stat of the folder, not a listing and a sort.
struct Listing {
  dev_t dev = 0;
  ino_t ino = 0;
  timespec mtime{};
  bool settled = false;            // listed well after its last change
  std::vector<std::string> names;  // in byte order
  std::unordered_set<std::string> exact;
  std::unordered_map<std::string, std::string> by_lower;  // first in byte order
};

// A folder changed within this long before it was listed may change again
// without its time moving (file systems keep times as coarsely as 2 s), so
// its listing is read again on the next call.
constexpr long long kSettleNs = 2'000'000'000LL;

long long ns(const timespec& t) {
  return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

const Listing& entries(const std::string& dir) {
  static std::unordered_map<std::string, Listing> listings;
  static const Listing none;
  const char* path = dir.empty() ? "." : dir.c_str();
  struct stat st;
  if (::stat(path, &st) != 0) {
    listings.erase(dir);
    return none;
  }
  Listing& l = listings[dir];
  const bool same_folder =
      l.dev == st.st_dev && l.ino == st.st_ino && ns(l.mtime) == ns(st.st_mtim);
  if (l.settled && same_folder) return l;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::vector<std::string> names;
  if (DIR* d = ::opendir(path)) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  const bool settled = ns(now) - ns(st.st_mtim) > kSettleNs;
  // Read again, the same names: the index made of them stands.
  if (same_folder && names == l.names) {
    l.settled = settled;
    return l;
  }
  l = Listing{};
  l.dev = st.st_dev;
  l.ino = st.st_ino;
  l.mtime = st.st_mtim;
  l.settled = settled;
  l.names = std::move(names);
  for (const std::string& n : l.names) {
    l.exact.insert(n);
    l.by_lower.emplace(lower(n), n);
  }
  return l;
}

// The entry of dir spelt like name: the exact spelling when present, else the
// first (by byte order) that differs only in case, else "".
std::string match_entry(const std::string& dir, const std::string& name) {
  const Listing& l = entries(dir);
  if (l.exact.count(name)) return name;
  auto it = l.by_lower.find(lower(name));
  return it == l.by_lower.end() ? std::string() : it->second;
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
  io::Status s = io::read_whole(resolve(dosname), static_cast<std::size_t>(max_bytes), out);
  if (s.ok()) return 0;
  return s.error == io::Error::too_large ? -2 : -1;
}

bool exists(const std::string& dosname) {
  return ::access(resolve(dosname).c_str(), F_OK) == 0;
}

int remove(const std::string& dosname) {
  return std::remove(resolve(dosname).c_str());
}

std::vector<std::string> find(const std::string& pattern) {
  std::vector<std::string> found;
  for (const std::string& e : entries("").names) {
    struct stat st;
    if (wildcard_match(pattern.c_str(), e.c_str()) && ::stat(e.c_str(), &st) == 0 &&
        S_ISREG(st.st_mode))
      found.push_back(e);
  }
  return found;
}

}  // namespace dos
