/*
 * Supplies the save commands that the crash and locking tests drive, each as data: which program
 * to start, the key script to feed it and the files it writes. A test calls prepare for a fresh
 * directory, run with the command's script, then contents to compare bytes before and after;
 * restart starts the program again in the same directory.
 */
#include "tests/safe_writes/programs.h"

#include <cstring>

#include "formats/field.h"
#include "tests/statskeep/league_bytes.h"
#include "tests/statskeep/run.h"
#include "tests/teamedit/fixture.h"
#include "tests/teamedit/run.h"

namespace safe {

namespace {

// Shared by prepare, which builds the .RLD from this slot, and the overwrite script, which moves
// down by the same count.
constexpr int kSlot = 2;

// Text after the last newline is dropped, so a script must end in one; "a\nb\n" gives "a" and "b".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
    out.push_back(text.substr(at, nl - at));
  return out;
}

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Edit batter 0's name, F4, then out (nothing unsaved: no question).
const std::vector<std::string> kEditSaveQuit = {"key Enter", "type Zed", "key Enter", "key Esc",
                                                "key F4",    "key Esc",  "key Enter"};

}  // namespace

// Built once, on the first call, so references into the list stay valid for the whole run.
const std::vector<Command>& commands() {
  static const std::vector<Command> all = {
      {"save_major", false, join(te::LoadTeam(0, 0), kEditSaveQuit), {"ZYR_94.BTR"}},
      {"save_farm", false, join(te::LoadTeam(0, 2), kEditSaveQuit), {"ZYR_94FS.BTR"}},
      {"save_league", false, join(te::LoadTeam(0, 3), kEditSaveQuit), {"LEAGUE_A.BLR"}},
      {"new_team",
       false,
       {"key Tab", "key Enter", "key Enter", "type 7", "key Enter", "key Enter", "type Someone",
        "key Esc", "key F4", "key Esc", "key Enter"},
       {"ZYR_94.BTR", "ZYR_94.MAP"}},
      {"overwrite",
       true,
       lines_of(std::string(sk::kPickA) + sk::kOverwrite + sk::downs(kSlot) +
                "key Enter\nkey Enter\nkey Enter\nkey Enter\n" + sk::kQuit),
       {"LEAGUE_A.BLR"}},
  };
  return all;
}

std::string prepare(const Command& c, const std::string& name) {
  if (!c.stats_keeper) return te::FixtureDir(name);
  std::string dir = sk::game_dir(name);
  sk::LeagueBytes l = sk::read_league(dir + "/LEAGUE_A.BLR");
  const std::string key = l.keys[kSlot];
  int j = l.standings_of(key);
  // 42 bytes of standings followed by the 9263-byte team block make 9305.
  std::vector<uint8_t> rld(9305);
  std::memcpy(rld.data(), l.bytes.data() + l.standings_at(j), 42);
  std::memcpy(rld.data() + 42, l.bytes.data() + l.block_at(kSlot), 9263);
  // XOR with a nonzero value alters every byte it touches, so the overwrite has new bytes to write
  // and old and new contents can be told apart.
  for (std::size_t i = 42 + 2000; i < 42 + 4000; ++i) rld[i] ^= 0x5A;  // players, not keys
  rld[20] ^= 1;                                                        // a standings count
  scenario::write_bytes(dir + "/" + key.substr(0, key.find(' ')) + ".RLD", rld);
  return dir;
}

std::string bin(const Command& c) {
  return scenario::env(c.stats_keeper ? "ZYRSK_BIN" : "ZYRTE_BIN");
}

std::string script_text(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

scenario::Result run(const Command& c, const std::string& dir,
                     const std::vector<std::string>& script, const std::vector<std::string>& env) {
  return scenario::run(bin(c), dir, {}, script_text(script), env);
}

// With an empty script, only what the program does by itself at start can change the files.
scenario::Result restart(const Command& c, const std::string& dir) {
  return run(c, dir, {});
}

// Results follow the order of c.files, so two calls compare file by file.
std::vector<std::string> contents(const Command& c, const std::string& dir) {
  std::vector<std::string> out;
  for (const std::string& f : c.files) out.push_back(scenario::read_file(dir + "/" + f));
  return out;
}

}  // namespace safe
