/*
 * Holds a table of writing commands and the steps for running one: prepare makes its directory,
 * run plays a script in it, restart opens the directory again, and contents reads the files the
 * command is expected to change. The script is handed to run separately from the Command, so a
 * test can play another one against the same program and arguments.
 */
#include "tests/scenarios/programs.h"

#include <cstring>

#include "formats/field.h"
#include "tests/statskeep/league_bytes.h"
#include "tests/statskeep/run.h"
#include "tests/teamedit/fixture.h"
#include "tests/teamedit/run.h"

namespace safe {

namespace {

// Used both for the menu steps of the overwrite script and for the extract made in prepare; the
// two must mean the same slot.
constexpr int kSlot = 2;

// Only text ended by a newline becomes a line: "a\nb" gives just "a".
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

// A new team (Atlanta, year 7) with a batter's name, F4, then out.
const std::vector<std::string> kNewTeam = {"key Tab",   "key Enter", "key Enter",    "type 7",
                                           "key Enter", "key Enter", "type Someone", "key Esc",
                                           "key F4",    "key Esc",   "key Enter"};

}  // namespace

const std::vector<Command>& commands() {
  // The read-only test takes the overwrite row as commands()[4], so rows added before it or moved
  // around would hand that test another command.
  static const std::vector<Command> all = {
      {"save_major", Program::team_editor, join(te::LoadTeam(0, 0), kEditSaveQuit), {"ZYR_94.BTR"}},
      {"save_farm",
       Program::team_editor,
       join(te::LoadTeam(0, 2), kEditSaveQuit),
       {"ZYR_94FS.BTR"}},
      {"save_league",
       Program::team_editor,
       join(te::LoadTeam(0, 3), kEditSaveQuit),
       {"LEAGUE_A.BLR"}},
      {"new_team", Program::team_editor, kNewTeam, {"ZYR_94.BTR", "ZYR_94.MAP"}},
      {"overwrite",
       Program::stats_keeper,
       lines_of(std::string(sk::kPickA) + sk::kOverwrite + sk::downs(kSlot) +
                "key Enter\nkey Enter\nkey Enter\nkey Enter\n" + sk::kQuit),
       {"LEAGUE_A.BLR"}},
      {"restore",
       Program::tool,
       {},
       {"ZYR_94.BTR"},
       {"undo", "1"},
       join(te::LoadTeam(0, 0), kEditSaveQuit)},
      {"undo_new_team", Program::tool, {}, {"ZYR_94.BTR", "ZYR_94.MAP"}, {"undo", "1"}, kNewTeam},
  };
  return all;
}

std::string prepare(const Command& c, const std::string& name) {
  // The editor has to run first, so that the history holds a change for "undo 1" to take back.
  if (c.program == Program::tool) {
    std::string dir = te::FixtureDir(name);
    te::Run(dir, c.setup);
    return dir;
  }
  if (c.program == Program::team_editor) return te::FixtureDir(name);
  std::string dir = sk::game_dir(name);
  sk::LeagueBytes l = sk::read_league(dir + "/LEAGUE_A.BLR");
  const std::string key = l.keys[kSlot];
  int j = l.standings_of(key);
  // 9305 is 42 bytes of standings followed by the 9263 bytes of the team block.
  std::vector<uint8_t> rld(9305);
  std::memcpy(rld.data(), l.bytes.data() + l.standings_at(j), 42);
  std::memcpy(rld.data() + 42, l.bytes.data() + l.block_at(kSlot), 9263);
  // XOR with a nonzero value alters every byte in the range, so the extract is sure to differ from
  // the slot and the overwrite has something to change.
  for (std::size_t i = 42 + 2000; i < 42 + 4000; ++i) rld[i] ^= 0x5A;  // players, not keys
  rld[20] ^= 1;                                                        // a standings count
  // The file is named after the key up to its first space, or after the whole key if it has none.
  scenario::write_bytes(dir + "/" + key.substr(0, key.find(' ')) + ".RLD", rld);
  return dir;
}

std::string bin(const Command& c) {
  switch (c.program) {
    case Program::stats_keeper:
      return scenario::env("ZYRSK_BIN");
    case Program::tool:
      return scenario::env("ZYRTOOL_BIN");
    case Program::team_editor:
      break;
  }
  return scenario::env("ZYRTE_BIN");
}

std::string script_text(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

scenario::Result run(const Command& c, const std::string& dir,
                     const std::vector<std::string>& script, const std::vector<std::string>& env) {
  return scenario::run(bin(c), dir, c.args, script_text(script), env);
}

// An empty script is enough, as only the start-up matters here. The tool's own arguments would
// undo once more, so the team editor is started in its place.
scenario::Result restart(const Command& c, const std::string& dir) {
  if (c.program == Program::tool) return te::Run(dir, {});
  return run(c, dir, {});
}

// Results follow the order of c.files, so two calls for one command can be compared element by
// element.
std::vector<std::string> contents(const Command& c, const std::string& dir) {
  std::vector<std::string> out;
  for (const std::string& f : c.files) out.push_back(scenario::read_file(dir + "/" + f));
  return out;
}

}  // namespace safe
