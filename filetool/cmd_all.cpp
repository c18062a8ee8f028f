// zyrtool export --all and the import of such a document: every team of the
// directory in one JSON document, and back as one journaled change that
// writes every team it changes or none.
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>

#include "filetool/commands.h"
#include "filetool/record_fields.h"
#include "filetool/store.h"
#include "filetool/team_json.h"
#include "formats/team_database.h"
#include "io/journal.h"
#include "io/read_whole.h"
#include "io/replace.h"

namespace filetool {

namespace {

// A whole directory at the format's limit (some 4,300 teams) is under 300
// MB as JSON; the bound only keeps a wrong path from costing the memory.
constexpr std::size_t kLargestDirectory = 512u << 20;

// One team's export indented one level further, as an element of "teams".
void append_indented(std::string& out, const std::string& team) {
  out += "    ";
  for (std::size_t i = 0; i < team.size(); ++i) {
    out += team[i];
    if (team[i] == '\n' && i + 1 < team.size()) out += "    ";
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
}

}  // namespace

bool is_directory_export(const std::string& path) {
  io::File f(path, "rb");
  if (!f) return false;
  char head[256];
  const std::size_t n = std::fread(head, 1, sizeof head, f.get());
  const std::string s(head, n);
  return s.find(std::string("\"format\": \"") + kDirectoryFormat + "\"") != std::string::npos;
}

int run_export_all(const Context& c, const std::string& output) {
  Teams teams;
  note_pending_journal(c);
  if (!open_teams(c, teams)) return 1;
  std::string text = std::string("{\n  \"format\": \"") + kDirectoryFormat + "\",\n  \"teams\": [";
  text.reserve(teams.places.size() * 64 * 1024);
  int failed = 0;
  for (std::size_t i = 0; i < teams.places.size(); ++i) {
    const Place& p = teams.places[i];
    BB_TFB tfb;
    const io::Error e = read_place(p, tfb);
    if (e != io::Error::none) {
      c.err << "zyrtool: " << p.key << " (" << where(p) << ") cannot be read: " << io::error_text(e)
            << "\n";
      ++failed;
      continue;
    }
    text += i == 0 || text.back() == '[' ? "\n" : ",\n";
    append_indented(text, export_json(tfb, p.key));
  }
  text += "\n  ]\n}\n";
  if (failed > 0) {
    c.err << "zyrtool: " << failed << (failed == 1 ? " team" : " teams")
          << " could not be read; nothing was exported\n";
    return 1;
  }
  if (output.empty() || output == "-") {
    c.out << text;
    return c.out ? 0 : 1;
  }
  io::ReplaceFile f(output);
  io::Status s = f.status();
  if (f && std::fwrite(text.data(), 1, text.size(), f.get()) != text.size())
    s = io::system_failure(io::Error::write_failed, output);
  else if (f)
    s = f.commit();
  if (!s.ok()) {
    c.err << "zyrtool: cannot write " << output << ": " << s.reason() << "\n";
    return 1;
  }
  c.out << "wrote " << teams.places.size() << " teams to " << output << "\n";
  return 0;
}

int run_import_all(const Context& c, const std::string& path, bool dry_run) {
  Teams teams;
  if (!open_teams(c, teams)) return 1;
  std::string text;
  if (const io::Status s = io::read_whole(path, kLargestDirectory, text); !s.ok()) {
    c.err << "zyrtool: " << path << ": cannot be read: " << s.reason() << "\n";
    return 1;
  }
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("teams") ||
      !doc["teams"].is_array()) {
    c.err << "zyrtool: " << path << ": not a directory export (no \"teams\" list)\n";
    return 1;
  }
  struct Planned {
    const Place* place;
    BB_TFB before, after;
  };
  std::vector<Planned> planned;
  std::vector<std::string> problems;
  std::map<std::string, std::size_t> seen;
  const nlohmann::json& list = doc["teams"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = path + " teams[" + std::to_string(i) + "]";
    const nlohmann::json& t = list[i];
    if (!t.is_object() || !t.contains("key") || !t["key"].is_string()) {
      problems.push_back(at + ": a team without its \"key\"");
      continue;
    }
    const std::string key = t["key"].get<std::string>();
    const Place* place = find_place(teams, key);
    if (!place) {
      problems.push_back(at + ": no team '" + key.substr(0, 40) + "' in the directory");
      continue;
    }
    if (const auto [it, fresh] = seen.emplace(place->key, i); !fresh) {
      problems.push_back(at + ": " + place->key + " is also teams[" + std::to_string(it->second) +
                         "]");
      continue;
    }
    Planned p{place, {}, {}};
    const io::Error e = read_place(*place, p.before);
    if (e != io::Error::none) {
      problems.push_back(at + ": " + place->key + " cannot be read: " + io::error_text(e));
      continue;
    }
    std::string carried = key;
    if (import_json(t.dump(), at, p.before, p.after, carried, problems)) planned.push_back(p);
  }
  if (!problems.empty()) {
    for (const std::string& p : problems) c.err << p << "\n";
    c.err << "zyrtool: " << problems.size() << (problems.size() == 1 ? " problem" : " problems")
          << "; nothing was written\n";
    return 1;
  }
  std::size_t changed = 0, teams_changed = 0;
  std::vector<std::string> lines;
  for (const Planned& p : planned) {
    const std::vector<Change> changes = compare(p.before, p.after);
    for (const Change& ch : changes)
      lines.push_back(p.place->key + " " + ch.field->name + ": " + ch.before + " -> " + ch.after);
    changed += changes.size();
    teams_changed += !changes.empty();
  }
  const auto counted = [&] {
    return std::to_string(changed) + (changed == 1 ? " change" : " changes") + " to " +
           std::to_string(teams_changed) + (teams_changed == 1 ? " team" : " teams");
  };
  if (changed == 0) {
    c.out << "no changes (" << planned.size() << " teams read)\n";
    return 0;
  }
  if (dry_run) {
    for (const std::string& l : lines) c.out << l << "\n";
    c.out << counted() << "; nothing written (--dry-run)\n";
    return 0;
  }
  io::Transaction tx(c.dir, {"zyrtool", "import " + path, ""});
  std::map<std::string, int> opened;
  io::Status s;
  bool recovered_told = false;
  for (const Planned& p : planned) {
    if (std::memcmp(&p.before, &p.after, sizeof p.before) == 0) continue;
    const std::string file = file_name(*p.place);
    auto it = opened.find(file);
    if (it == opened.end()) {
      int index = 0;
      s = tx.open(file, index);
      if (!recovered_told) {
        const std::string recovered = io::recovery_text(tx.recovered());
        if (!recovered.empty()) c.err << "zyrtool: " << recovered << "\n";
        recovered_told = true;
      }
      if (!s.ok()) break;
      it = opened.emplace(file, index).first;
    }
    s = formats::write_team(tx, it->second, p.place->offset, p.before, p.after);
    if (s.error == io::Error::changed) {
      tx.abort();
      c.err << "zyrtool: " << p.place->key
            << " was changed by another program since it was read; nothing was written; run "
               "the import again\n";
      return 1;
    }
    if (!s.ok()) break;
  }
  if (s.ok()) s = tx.commit();
  if (!s.ok() && s.error != io::Error::not_durable) {
    tx.abort();
    c.err << "zyrtool: nothing was written: " << reason_of(s) << "\n";
    return 1;
  }
  for (const std::string& l : lines) c.out << l << "\n";
  c.out << counted() << " written as one change";
  const int number = tx.history_number();
  if (number > 0)
    c.out << ", change " << number << " of the history ('zyrtool undo " << number
          << "' takes it back)\n";
  else
    c.out << "; no history entry could be kept, so it cannot be undone\n";
  if (s.error == io::Error::not_durable) {
    c.err << "zyrtool: written, but the directory could not be synced: " << reason_of(s) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace filetool
