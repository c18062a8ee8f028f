/*
 * Runs the tool under test through a shell and prepares or collects the files its tests compare.
 * Each run sends output to two files in the working folder, reads them into the Result and deletes
 * them. A separate helper builds an interrupted save by hand: a journal naming the intended bytes
 * beside a data file holding only part of them.
 */
#include "tests/filetool/tool_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "formats/team_record.h"
#include "io/journal.h"
#include "tests/support/scenario.h"

namespace tool {

namespace fs = std::filesystem;

std::string quote(const std::string& s) {
  std::string q = "'";
  // A single quote closes the word, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

Result run(const std::string& dir, const std::vector<std::string>& args, const std::string& cwd,
           const std::string& stdin_from, const std::string& stdout_to) {
  // By default this is the folder above dir, so the capture files never show up in files_of(dir).
  const fs::path where = cwd.empty() ? fs::path(dir).parent_path() : fs::path(cwd);
  const std::string out = (where / "zyrtool.out").string(), err = (where / "zyrtool.err").string();
  std::string cmd = "cd " + quote(where.string()) + " && " + quote(scenario::env("ZYRTOOL_BIN")) +
                    " -C " + quote(dir);
  for (const std::string& a : args) cmd += " " + quote(a);
  if (!stdin_from.empty()) cmd += " <" + quote(stdin_from);
  cmd += " >" + quote(stdout_to.empty() ? out : stdout_to) + " 2>" + quote(err);
  const int status = std::system(cmd.c_str());
  Result r;
  // -1 stands for a shell that did not exit normally, so it cannot be mistaken for an exit code.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = scenario::read_file(out);
  r.err = scenario::read_file(err);
  fs::remove(out);
  fs::remove(err);
  return r;
}

std::map<std::string, std::string> files_of(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file())
      files[e.path().filename().string()] = scenario::read_file(e.path().string());
  return files;
}

void leave_torn_save(const std::string& dir) {
  std::string data = scenario::read_file(dir + "/ZYR_94.BTR");
  const std::size_t offset = 3 * sizeof(BB_TFB);
  BB_TFB torn;
  std::memcpy(&torn, data.data() + offset, sizeof torn);
  torn.bd[1].pstat[16] = 99;
  // The save was to change the record's last byte too; the cut came before
  // that write, so the change is not whole on the disk.
  BB_TFB whole = torn;
  reinterpret_cast<uint8_t*>(&whole)[sizeof whole - 1] ^= 1;
  io::JournalRecord crash;
  crash.change = {"zyrte", "save", "ATL94"};
  crash.files.push_back(
      {"ZYR_94.BTR", static_cast<int64_t>(data.size()), static_cast<int64_t>(data.size()), {}});
  io::JournalRange range;
  range.offset = static_cast<int64_t>(offset);
  // The old bytes must be copied before torn is written into data below.
  range.old_bytes.assign(data.begin() + offset, data.begin() + offset + sizeof(BB_TFB));
  range.new_size = sizeof(BB_TFB);
  // Digests cover whole, not torn, so the record on disk matches neither the old bytes nor the
  // finished save.
  range.new_digests =
      io::piece_digests(range.offset, reinterpret_cast<const uint8_t*>(&whole), sizeof whole);
  crash.files[0].ranges.push_back(range);
  scenario::write_bytes(dir + "/" + io::kJournalName, io::encode_journal(crash));
  std::memcpy(data.data() + offset, &torn, sizeof torn);
  scenario::write_file(dir + "/ZYR_94.BTR", data);
}

}  // namespace tool
