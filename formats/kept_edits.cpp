/*
 * Stores and recovers unsaved team edits as fixed-size files with a checksum. encode_kept and
 * decode_kept mirror each other field by field, so a change of order or width in one must be made
 * in the other and in kBodySize. Writing, listing and removing open the history folder through
 * open_history and then reach files relative to that descriptor, so the folder's path is not
 * resolved again between steps. Listing records a problem as text beside the file concerned and
 * goes on, whereas writing and removing answer with a Status.
 */
#include "formats/kept_edits.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/history.h"
#include "io/journal_file.h"

namespace formats {

namespace {

constexpr char kMagic[8] = {'Z', 'Y', 'R', 'U', 'N', 'S', '0', '1'};
constexpr std::size_t kKeySize = 8, kFileSize = 16;
// The fields before the records take 8 + 8 + 16 + 8 + 8 = 48 bytes and the two records 2 * 9263 =
// 18526, so the body is 18574 bytes and a whole file, with its checksum, 18578.
constexpr std::size_t kBodySize = sizeof kMagic + kKeySize + kFileSize + 8 + 8 + 2 * sizeof(BB_TFB);
constexpr std::size_t kKeptSize = kBodySize + 4;

// Pads with zeros up to size. A longer text would be cut and lose its zero; write_kept refuses
// such keys and file names beforehand.
void put_text(std::vector<uint8_t>& out, const std::string& text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) out.push_back(i < text.size() ? text[i] : 0);
}
// Lowest byte first, whatever the machine's own order: 0x0102 in four bytes is stored as 02 01 00
// 00.
void put_int(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
// strnlen stops at size, so a field without a zero is not read past its end.
std::string get_text(const uint8_t* at, std::size_t size) {
  const auto* begin = reinterpret_cast<const char*>(at);
  return std::string(begin, strnlen(begin, size));
}
uint64_t get_int(const uint8_t* at, int bytes) {
  uint64_t value = 0;
  // The byte is widened to 64 bits before the shift; as a plain int it could not be shifted by 32
  // or more.
  for (int i = 0; i < bytes; ++i) value |= uint64_t{at[i]} << (8 * i);
  return value;
}

std::string file_name_of(const std::string& key) {
  return key + kKeptSuffix;
}

// The history folder of dir, opened without following a link; -1 with
// errno set (ENOENT when there is none, ELOOP or ENOTDIR when it is not a
// folder of its own).
int open_history(const std::string& dir) {
  return ::open((dir + "/" + io::kHistoryDir).c_str(),
                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

io::Status history_failure(int err) {
  io::Status s{err == ELOOP || err == ENOTDIR ? io::Error::not_regular : io::Error::cannot_open,
               io::kHistoryDir, err};
  return s;
}

// write may take fewer bytes than it was given, so the loop goes on from where it stopped. An
// interrupted call is repeated; a result of 0 counts as failure, which keeps the loop from
// spinning.
bool write_all(int fd, const uint8_t* data, std::size_t len) {
  while (len > 0) {
    const ssize_t n = ::write(fd, data, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    len -= static_cast<std::size_t>(n);
  }
  return true;
}

// Reads the kept file name of the folder hist: its problem, or "".
std::string read_kept(int hist, const std::string& name, KeptEdits& edits) {
  // O_NONBLOCK keeps the open from waiting on a pipe that has no writer. The type and size are
  // then checked on the open descriptor, so they describe the same file that is read.
  const int fd = ::openat(hist, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  struct stat st;
  std::string problem;
  std::vector<uint8_t> bytes(kKeptSize);
  if (::fstat(fd, &st) != 0) {
    problem = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    problem = "not a regular file";
  } else if (st.st_size != static_cast<off_t>(kKeptSize)) {
    problem = "not a file of kept edits (wrong size)";
  } else if (::pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    problem = "cannot be read";
  } else if (!decode_kept(bytes, edits) || file_name_of(edits.key) != name) {
    // A sound file under another key's name ends here too: ATL94 inside BOS94.UNS is refused,
    // since remove_kept finds a file by its key alone.
    problem = "damaged (its checksum or its key does not match)";
  }
  ::close(fd);
  return problem;
}

}  // namespace

// The key becomes part of a file name, so this set of characters keeps out slashes and dots. The
// length limit leaves room for a zero in the 8-byte field.
bool kept_key_ok(const std::string& key) {
  return !key.empty() && key.size() < kKeySize && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::vector<uint8_t> encode_kept(const KeptEdits& edits) {
  std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
  put_text(out, edits.key, kKeySize);
  put_text(out, edits.file, kFileSize);
  // An offset of -1 is stored as eight FF bytes and turns back into -1 in decode_kept.
  put_int(out, static_cast<uint64_t>(edits.offset), 8);
  put_int(out, static_cast<uint64_t>(edits.when), 8);
  const auto* loaded = reinterpret_cast<const uint8_t*>(&edits.loaded);
  const auto* edited = reinterpret_cast<const uint8_t*>(&edits.edited);
  out.insert(out.end(), loaded, loaded + sizeof edits.loaded);
  out.insert(out.end(), edited, edited + sizeof edits.edited);
  put_int(out, io::crc32(out.data(), out.size()), 4);
  return out;
}

bool decode_kept(const std::vector<uint8_t>& bytes, KeptEdits& edits) {
  if (bytes.size() != kKeptSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return false;
  // The checksum is compared before a field is copied, so a damaged file leaves edits unchanged.
  if (get_int(bytes.data() + kBodySize, 4) != io::crc32(bytes.data(), kBodySize)) return false;
  const uint8_t* at = bytes.data() + sizeof kMagic;
  edits.key = get_text(at, kKeySize);
  at += kKeySize;
  edits.file = get_text(at, kFileSize);
  at += kFileSize;
  edits.offset = static_cast<int64_t>(get_int(at, 8));
  edits.when = static_cast<int64_t>(get_int(at + 8, 8));
  at += 16;
  std::memcpy(&edits.loaded, at, sizeof edits.loaded);
  std::memcpy(&edits.edited, at + sizeof edits.loaded, sizeof edits.edited);
  // By now edits is filled, so after a false result the caller must not rely on its contents.
  return kept_key_ok(edits.key);
}

io::Status write_kept(const std::string& dir, const KeptEdits& edits, std::string& name) {
  if (!kept_key_ok(edits.key) || edits.file.size() >= kFileSize)
    return io::failure(io::Error::invalid_data, edits.key);
  const std::string path = dir + "/" + io::kHistoryDir;
  // EEXIST is accepted whatever holds the name; open_history then refuses it unless it is a real
  // folder.
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
    return io::system_failure(io::Error::cannot_open, io::kHistoryDir);
  const int hist = open_history(dir);
  if (hist < 0) return history_failure(errno);
  const std::string target = file_name_of(edits.key);
  // The process number keeps two running programs from sharing a temporary file. The name does not
  // end in ".UNS", so list_kept passes over one left behind.
  const std::string temporary = target + ".~zyr" + std::to_string(::getpid());
  const std::vector<uint8_t> bytes = encode_kept(edits);
  io::Status s;
  const int fd =
      ::openat(hist, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    s = io::system_failure(io::Error::cannot_open, target);
  } else {
    // Synced before the rename, so that the final name does not come to stand for bytes still
    // missing from the disk.
    bool ok = write_all(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    if (!ok) s = io::system_failure(io::Error::write_failed, target);
    // The file is closed even after a failed write, but ok keeps that first error from being
    // replaced.
    if (::close(fd) != 0 && ok) s = io::system_failure(io::Error::write_failed, target);
    if (s.ok() && ::renameat(hist, temporary.c_str(), hist, target.c_str()) != 0)
      s = io::system_failure(io::Error::write_failed, target);
    if (!s.ok()) ::unlinkat(hist, temporary.c_str(), 0);
    // The rename has already happened here, so the new file is in place although not_durable is
    // returned and name stays unset.
    if (s.ok() && ::fsync(hist) != 0) s = io::system_failure(io::Error::not_durable, target);
  }
  ::close(hist);
  if (s.ok()) name = std::string(io::kHistoryDir) + "/" + target;
  return s;
}

std::vector<KeptFile> list_kept(const std::string& dir) {
  std::vector<KeptFile> found;
  const int hist = open_history(dir);
  if (hist < 0) return found;
  // closedir also closes the descriptor given to fdopendir, so the listing gets a duplicate and
  // hist stays open for read_kept.
  const int listing = ::dup(hist);
  DIR* d = listing < 0 ? nullptr : ::fdopendir(listing);
  if (!d && listing >= 0) ::close(listing);
  const std::string suffix = kKeptSuffix;
  for (dirent* e; d && (e = ::readdir(d)) != nullptr;) {
    const std::string name = e->d_name;
    if (name.size() <= suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    KeptFile k;
    k.name = std::string(io::kHistoryDir) + "/" + name;
    k.problem = read_kept(hist, name, k.edits);
    found.push_back(std::move(k));
  }
  if (d) ::closedir(d);
  ::close(hist);
  // Usable files come first, then later times before earlier ones; the name settles ties, so equal
  // times still give a fixed order.
  std::stable_sort(found.begin(), found.end(), [](const KeptFile& a, const KeptFile& b) {
    if (a.problem.empty() != b.problem.empty()) return a.problem.empty();
    if (a.edits.when != b.edits.when) return a.edits.when > b.edits.when;
    return a.name < b.name;
  });
  return found;
}

io::Status remove_kept(const std::string& dir, const std::string& key) {
  if (!kept_key_ok(key)) return io::failure(io::Error::invalid_data, key);
  const int hist = open_history(dir);
  // A missing folder means there is nothing to remove, which counts as success, as does a missing
  // file below.
  if (hist < 0) return errno == ENOENT ? io::Status{} : history_failure(errno);
  io::Status s;
  if (::unlinkat(hist, file_name_of(key).c_str(), 0) != 0 && errno != ENOENT)
    s = io::system_failure(io::Error::write_failed, file_name_of(key));
  else
    ::fsync(hist);
  ::close(hist);
  return s;
}

}  // namespace formats
