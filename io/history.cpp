#include "io/history.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "io/journal.h"
#include "io/replace.h"

namespace io {

namespace {
std::string history_path(const std::string& dir) {
  return dir + "/" + kHistoryDir;
}

// The number of an entry's file name ("00000042.JNL"), 0 for any other name.
int entry_number(const char* name) {
  if (std::strlen(name) != 12 || std::strcmp(name + 8, ".JNL") != 0) return 0;
  for (int i = 0; i < 8; ++i)
    if (name[i] < '0' || name[i] > '9') return 0;
  return std::atoi(std::string(name, 8).c_str());
}

std::vector<int> entry_numbers(const std::string& dir) {
  std::vector<int> numbers;
  DIR* d = ::opendir(history_path(dir).c_str());
  if (!d) return numbers;
  while (dirent* e = ::readdir(d))
    if (int n = entry_number(e->d_name); n > 0) numbers.push_back(n);
  ::closedir(d);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

bool read_bytes(const std::string& path, std::vector<uint8_t>& bytes) {
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return false;
  bytes.clear();
  uint8_t chunk[65536];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, fp)) > 0;)
    bytes.insert(bytes.end(), chunk, chunk + n);
  bool ok = !std::ferror(fp);
  std::fclose(fp);
  return ok;
}
// Cutting a file back to a change's old length is only sound while the file
// is no longer than that change left it. What it left is the old length the
// next kept change of the same file found; a file longer than that was grown
// by a later change (an appended team), which the cut would lose while its
// index entry stayed. Such a restore is refused; undoing the later change
// first makes it possible.
Status later_growth(const std::string& dir, int number, const JournalRecord& record) {
  std::vector<int> later = entry_numbers(dir);
  later.erase(later.begin(), std::upper_bound(later.begin(), later.end(), number));
  for (const JournalFile& f : record.files) {
    struct stat st {};
    if (::stat((dir + "/" + f.name).c_str(), &st) != 0 || st.st_size <= f.old_length) continue;
    for (int n : later) {
      HistoryEntry next;
      if (!read_history_entry(dir, n, next).ok()) continue;
      auto same = std::find_if(next.record.files.begin(), next.record.files.end(),
                               [&](const JournalFile& g) { return g.name == f.name; });
      if (same == next.record.files.end()) continue;
      if (st.st_size > same->old_length) return failure(Error::later_change, f.name);
      break;
    }
  }
  return {};
}
}  // namespace

std::string history_file_name(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%08d.JNL", number);
  return name;
}

Status keep_in_history(const std::string& dir, const std::string& journal_path, int& number) {
  const std::string hist = history_path(dir);
  if (::mkdir(hist.c_str(), 0777) != 0 && errno != EEXIST)
    return system_failure(Error::cannot_open, kHistoryDir);
  // Never through a symlink: the history stays inside the game directory.
  struct stat st {};
  if (::lstat(hist.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return failure(Error::cannot_open, kHistoryDir);
  std::vector<int> numbers = entry_numbers(dir);
  number = numbers.empty() ? 1 : numbers.back() + 1;
  const std::string to = hist + "/" + history_file_name(number);
  if (::rename(journal_path.c_str(), to.c_str()) != 0) {
    number = 0;
    return system_failure(Error::write_failed, kHistoryDir);
  }
  sync_directory(hist);
  sync_directory(dir);
  numbers.push_back(number);
  const std::size_t drop =
      numbers.size() > static_cast<std::size_t>(kHistoryKeep) ? numbers.size() - kHistoryKeep : 0;
  for (std::size_t i = 0; i < drop; ++i)
    ::unlink((hist + "/" + history_file_name(numbers[i])).c_str());
  if (drop > 0) sync_directory(hist);
  return {};
}

Status read_history_entry(const std::string& dir, int number, HistoryEntry& entry) {
  const std::string name = history_file_name(number);
  std::vector<uint8_t> bytes;
  if (!read_bytes(history_path(dir) + "/" + name, bytes))
    return system_failure(errno == ENOENT ? Error::not_found : Error::cannot_open, name);
  entry = HistoryEntry{};
  entry.number = number;
  if (!decode_journal(bytes, entry.record)) return failure(Error::invalid_data, name);
  return {};
}

Status list_history(const std::string& dir, std::vector<HistoryEntry>& entries) {
  entries.clear();
  for (int n : entry_numbers(dir)) {
    HistoryEntry entry;
    if (read_history_entry(dir, n, entry).ok()) entries.push_back(std::move(entry));
  }
  return {};
}

Status restore_change(const std::string& dir, int number, const std::string& program,
                      int& new_number) {
  new_number = 0;
  HistoryEntry entry;
  if (Status s = read_history_entry(dir, number, entry); !s.ok()) return s;
  for (const JournalFile& f : entry.record.files) {
    if (!plain_file_name(f.name)) return failure(Error::invalid_data, f.name);
    for (const JournalRange& r : f.ranges)
      if (r.offset < 0 || r.offset + static_cast<int64_t>(r.old_bytes.size()) > f.old_length)
        return failure(Error::invalid_data, f.name);
  }
  if (Status s = later_growth(dir, number, entry.record); !s.ok()) return s;
  Transaction t(dir, Change{program, "restore", entry.record.change.key});
  for (const JournalFile& f : entry.record.files) {
    int index = 0;
    if (Status s = t.open(f.name, index); !s.ok()) return s;
    for (const JournalRange& r : f.ranges)
      t.write(index, r.offset, r.old_bytes.data(), r.old_bytes.size());
    t.set_length(index, f.old_length);
  }
  Status s = t.commit();
  new_number = t.history_number();
  return s;
}

}  // namespace io
