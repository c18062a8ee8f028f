// Journals and history entries from arbitrary bytes. The length field and
// the checksum are repaired here, so that the fuzzer reaches the body's
// decoding, the recovery's rules and the undo's plan instead of stopping at
// the checksum. Whatever the bytes say, recovery and the plan stay within
// bounded memory, and no file but a data file of the game ever changes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "io/history.h"
#include "io/journal.h"

namespace {

std::string scratch() {
  static std::string dir = [] {
    char name[] = "/tmp/fuzz_journal_XXXXXX";
    if (!::mkdtemp(name)) std::abort();
    ::mkdir((std::string(name) + "/ZYRHIST").c_str(), 0777);
    return std::string(name);
  }();
  return dir;
}

void put(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> get(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> pattern(std::size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 13);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16 || size > (1u << 20)) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  // Either version's magic, the length that fits, the checksum that matches.
  std::memcpy(bytes.data(), (bytes[7] & 1) ? "ZYRJNL01" : "ZYRJNL02", 8);
  const uint32_t n = static_cast<uint32_t>(size - 16);
  for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<uint8_t>(n >> (8 * i));
  const uint32_t crc = io::crc32(bytes.data(), size - 4);
  for (int i = 0; i < 4; ++i) bytes[size - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));

  io::JournalRecord record;
  if (!io::decode_journal(bytes, record)) return 0;
  io::journal_limits_reason(record);
  // Re-encoding what was decoded gives the same bytes.
  if (io::encode_journal(record) != bytes) std::abort();

  const std::string dir = scratch();
  const std::vector<uint8_t> legend = pattern(700, 9);
  put(dir + "/ZYR_94.BTR", pattern(20000, 1));
  put(dir + "/ZYR_94.MAP", pattern(500, 2));
  put(dir + "/LEGEND.SYS", legend);
  put(dir + "/ZYRSAVE.JNL", bytes);
  io::Recovery found;
  io::recover(dir, found);
  if (get(dir + "/LEGEND.SYS") != legend) std::abort();
  ::unlink((dir + "/ZYRSAVE.JNL").c_str());
  if (!found.aside_name.empty()) ::unlink((dir + "/" + found.aside_name).c_str());
  // A journal found whole went into the history: the next input starts
  // from an empty one.
  if (found.outcome == io::Recovery::Outcome::completed) {
    std::filesystem::remove_all(dir + "/ZYRHIST");
    ::mkdir((dir + "/ZYRHIST").c_str(), 0777);
  }

  put(dir + "/ZYR_94.BTR", pattern(20000, 1));
  put(dir + "/ZYR_94.MAP", pattern(500, 2));
  put(dir + "/ZYRHIST/00000001.JNL", bytes);
  io::UndoPlan plan;
  io::plan_undo(dir, 1, plan);
  int undo = 0;
  io::undo_change(dir, 1, "fuzz", false, plan, undo);
  if (get(dir + "/LEGEND.SYS") != legend) std::abort();
  ::unlink((dir + "/ZYRHIST/00000001.JNL").c_str());
  if (undo > 0) ::unlink((dir + "/ZYRHIST/" + io::history_file_name(undo)).c_str());
  return 0;
}
