#include "filetool/team_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>

#include "filetool/code_page.h"
#include "filetool/record_fields.h"
#include "filetool/team_csv.h"
#include "filetool/team_json.h"
#include "formats/field.h"
#include "formats/league_file.h"

namespace filetool {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMostJson = kLargestExport;
constexpr std::size_t kMostCsv = 4u << 20;  // a table about 8 KB
constexpr std::size_t kChunk = 1 << 16;
constexpr std::size_t kMostRows = formats::kBatterSlots;

// A text cut to what a message shows.
std::string cut_text(const std::string& text) {
  if (text.size() <= 40) return text;
  std::size_t end = 40;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "...";
}

// An input opened for reading, its first bytes looked at.
class InputSource {
 public:
  ~InputSource() {
    if (fd_ > 0) ::close(fd_);
  }

  bool open(const std::string& path, std::string& problem) {
    label = path == "-" ? "standard input" : path;
    if (path == "-") {
      fd_ = 0;
    } else {
      fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      struct stat st;
      if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        problem = label + ": cannot be read: " + std::strerror(errno);
        return false;
      }
      if (S_ISDIR(st.st_mode)) {
        problem = label + ": is a folder, not an export";
        return false;
      }
      if (S_ISREG(st.st_mode)) size_ = static_cast<std::size_t>(st.st_size);
    }
    if (!read_more(head_, kChunk, problem)) return false;
    // UTF-16 (a spreadsheet's "Unicode text"): read whole and made UTF-8.
    const bool le = head_.rfind("\xFF\xFE", 0) == 0, be = head_.rfind("\xFE\xFF", 0) == 0;
    if (le || be) {
      std::string all = head_;
      while (!ended_ && all.size() <= 2 * kMostJson)
        if (!read_more(all, kChunk, problem)) return false;
      if (!ended_) return too_large(problem, kMostJson);
      if (!from_utf16(all.substr(2), le, head_)) {
        problem = label + ": is UTF-16 text that is cut or damaged; save it as UTF-8 CSV";
        return false;
      }
      ended_ = true;
    } else {
      // The first line decides: a header row or a JSON opening holds no
      // control character (a damaged name in a later row may).
      const std::size_t first_line = std::min<std::size_t>(head_.find('\n'), 512);
      for (std::size_t i = 0; i < head_.size() && i < first_line; ++i) {
        const auto b = static_cast<unsigned char>(head_[i]);
        if (b >= 0x20 || b == '\t' || b == '\n' || b == '\r') continue;
        problem = label + ": is not text (" +
                  (b == 0 ? std::string("UTF-16 without its byte order mark, or binary")
                          : std::string("binary")) +
                  "): an export is JSON or CSV, saved as UTF-8";
        return false;
      }
    }
    if (head_.rfind("\xEF\xBB\xBF", 0) == 0) head_.erase(0, 3);
    return true;
  }

  // What the content is: 'j' JSON, 'c' CSV, 0 nothing.
  char kind() const {
    const std::size_t at = head_.find_first_not_of(" \t\r\n");
    if (at == std::string::npos) return 0;
    return head_[at] == '{' || head_[at] == '[' ? 'j' : 'c';
  }

  // The first bytes read (after a byte order mark).
  const std::string& head() const { return head_; }

  // The whole input, up to most bytes.
  bool whole(std::string& text, std::size_t most, std::string& problem) {
    text = std::move(head_);
    // A file's text is read into one allocation of its size.
    if (size_ > 0 && size_ <= most) text.reserve(size_ + kChunk);
    while (!ended_ && text.size() <= most)
      if (!read_more(text, kChunk, problem)) return false;
    if (text.size() > most) return too_large(problem, most);
    return true;
  }

  // The input piece by piece: the head, then chunks of the rest.
  bool next(std::string& chunk, std::string& problem) {
    chunk.clear();
    if (!head_.empty()) {
      chunk = std::move(head_);
      head_.clear();
      return true;
    }
    if (ended_) return false;
    if (!read_more(chunk, kChunk, problem)) return false;
    return !chunk.empty();
  }

  std::string label;

 private:
  bool too_large(std::string& problem, std::size_t most) {
    problem = label + ": is larger than " + std::to_string(most >> 20) + " MB, far larger than " +
              (most > kMostJson ? "an export of every team of the directory" : "any team export");
    return false;
  }

  bool read_more(std::string& to, std::size_t n, std::string& problem) {
    const std::size_t at = to.size();
    to.resize(at + n);
    ssize_t got;
    do got = ::read(fd_, to.data() + at, n);
    while (got < 0 && errno == EINTR);
    if (got < 0) {
      problem = label + ": cannot be read: " + std::strerror(errno);
      to.resize(at);
      return false;
    }
    to.resize(at + static_cast<std::size_t>(got));
    if (got == 0) ended_ = true;
    return true;
  }

  static void put(std::string& out, char32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  static bool from_utf16(const std::string& in, bool le, std::string& out) {
    if (in.size() % 2 != 0) return false;
    out.clear();
    auto unit = [&](std::size_t i) -> char32_t {
      const auto a = static_cast<unsigned char>(in[i]), b = static_cast<unsigned char>(in[i + 1]);
      return le ? (b << 8 | a) : (a << 8 | b);
    };
    for (std::size_t i = 0; i < in.size(); i += 2) {
      char32_t c = unit(i);
      if (c >= 0xD800 && c < 0xDC00) {
        if (i + 3 >= in.size()) return false;
        const char32_t low = unit(i + 2);
        if (low < 0xDC00 || low >= 0xE000) return false;
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else if (c >= 0xDC00 && c < 0xE000) {
        return false;
      }
      put(out, c);
    }
    return true;
  }

  int fd_ = -1;
  std::size_t size_ = 0;  // a regular file's size, else 0
  bool ended_ = false;
  std::string head_;
};

// A table's file name as exports and browsers make it: PREFIX-batters.csv,
// "PREFIX-pitchers (1).csv".
struct PairName {
  bool found = false;
  std::string prefix;  // the path up to "-batters"
  char player = 0;
  std::string rest;  // " (1).csv"
};

PairName pair_name(const std::string& path) {
  static const std::regex pattern(R"((.*)-(batters|pitchers)( \(\d+\))?(\.csv)?)",
                                  std::regex::icase);
  std::smatch m;
  PairName p;
  if (path == "-" || !std::regex_match(path, m, pattern)) return p;
  p.found = true;
  p.prefix = m[1];
  p.player = formats::equal_nocase(m[2].str(), "batters") ? 'b' : 'p';
  p.rest = m[3].str() + m[4].str();
  return p;
}

std::string partner_path(const std::string& path, const PairName& p) {
  // The partner's word in the letter case of the file's own.
  const std::string word = path.substr(p.prefix.size() + 1, p.player == 'b' ? 7 : 8);
  const bool upper = !word.empty() && word[0] >= 'A' && word[0] <= 'Z';
  const bool all_upper = word.size() > 1 && word[1] >= 'A' && word[1] <= 'Z';
  std::string other = p.player == 'b' ? "pitchers" : "batters";
  if (all_upper)
    for (char& ch : other) ch = static_cast<char>(ch - 'a' + 'A');
  else if (upper)
    other[0] = static_cast<char>(other[0] - 'a' + 'A');
  return p.prefix + "-" + other + p.rest;
}

std::string label_of(const std::string& path) {
  return path == "-" ? "standard input" : fs::path(path).filename().string();
}

bool read_table(InputSource& src, const std::string& label, CsvTable& out, std::string& problem,
                std::size_t rows, std::size_t bytes, CsvReader::RowSink sink = nullptr) {
  CsvReader reader(label, rows);
  if (sink) reader.set_row_sink(std::move(sink));
  std::string chunk;
  std::size_t total = 0;
  while (src.next(chunk, problem)) {
    total += chunk.size();
    if (total > bytes) {
      problem = label + ": is larger than " + std::to_string(bytes >> 20) + " MB, far larger " +
                (bytes > kMostCsv ? "than the tables of every team of the directory"
                                  : "than a team's table");
      return false;
    }
    if (!reader.feed(chunk)) {
      problem = reader.problem();
      return false;
    }
  }
  if (!problem.empty()) return false;
  if (!reader.finish()) {
    problem = reader.problem();
    return false;
  }
  out = std::move(reader.table());
  return true;
}

// The key the input names, or the problem.
bool team_key(const std::string& as, const std::string& carried, const std::string& from_name,
              const std::string& label, std::string& key, std::string& problem) {
  key = !as.empty() ? as : !carried.empty() ? carried : from_name;
  if (key.empty())
    problem = label + ": names no team (no key inside it): name the team with --as KEY";
  return !key.empty();
}

bool load(const Context& c, const Teams& teams, const std::string& key, TeamInput& in) {
  return load_team(c, teams, key, in.place, in.current);
}

// The record's key stays the one of the team it is written to: the editor
// finds a major or farm team only by its own key.
void keep_key(const Field& fname, bool moved, const std::string& label, const Place& place,
              const BB_TFB& current, BB_TFB& next, std::vector<std::string>& problems) {
  auto* out = reinterpret_cast<uint8_t*>(&next) + fname.offset;
  const auto* now = reinterpret_cast<const uint8_t*>(&current) + fname.offset;
  if (std::memcmp(out, now, fname.size) == 0) return;
  // mended: --as writes the target's key, not the source's.
  if (moved || place.source == Source::league) {
    if (moved) std::memcpy(out, now, fname.size);
    return;
  }
  problems.push_back(label + " fname: " + shown_value(fname, next) + " is not the key of " +
                     place.key +
                     ", and the editor finds a team only by its own key (to "
                     "move a team, import it --as the other key)");
}

// What every team an input describes is checked for once it is read: its
// record's key. (Its roster as the editor counts it is the JSON and CSV
// readers' to check, at the place that gives each name.)
void check_team(bool moved, const std::string& label, const Place& place, const BB_TFB& current,
                BB_TFB& next, std::vector<std::string>& problems) {
  for (const Field& f : record_fields())
    if (f.name == "fname") keep_key(f, moved, label, place, current, next, problems);
}

// Every team of the directory has its tables: the bounds of a document of
// many teams grow with the directory.
std::size_t most_rows(const Teams& teams) {
  return std::max<std::size_t>(kMostRows, teams.places.size() * kMostRows);
}
// A team's export is about 125 KB, at most some 200 KB (every text's tail
// as hex); the bound only keeps a wrong path from costing the memory.
std::size_t most_json_bytes(const Teams& teams) {
  return kMostJson + teams.places.size() * (256u << 10);
}
std::size_t most_csv_bytes(const Teams& teams) {
  return kMostCsv + teams.places.size() * (64u << 10);
}

// Adds a team of a document of many: its place found, its record read, and
// seen twice refused. nullptr (with the problem added) when it cannot be.
PlannedTeam* plan_team(const Teams& teams, const std::string& key, const std::string& at,
                       std::map<const Place*, std::string>& seen, DirectoryInput& all,
                       std::vector<std::string>& problems) {
  const Place* place = find_place(teams, key);
  if (!place) {
    problems.push_back(at + ": no team '" + cut_text(to_utf8(key)) + "' in the directory");
    return nullptr;
  }
  if (const auto [it, fresh] = seen.emplace(place, at); !fresh) {
    problems.push_back(at + ": " + place->key + " is also " + it->second);
    return nullptr;
  }
  PlannedTeam planned;
  planned.place = place;
  const io::Error e = read_place(*place, planned.current);
  if (e != io::Error::none) {
    problems.push_back(at + ": " + place->key + " (" + where(*place) +
                       ") cannot be read: " + io::error_text(e));
    return nullptr;
  }
  all.teams.push_back(planned);
  return &all.teams.back();
}

// A directory or league export in JSON: {"format", "league"?, "teams": [...]},
// read one team at a time.
using MemberSink = std::function<bool(const std::string&, nlohmann::json)>;
using TeamSink = std::function<bool(std::size_t, nlohmann::json)>;
using DirectoryParse =
    std::function<bool(const MemberSink&, const TeamSink&, std::string& problem)>;

bool read_directory_json(const Teams& teams, const DirectoryParse& parse, DirectoryInput& all,
                         std::vector<std::string>& problems) {
  const std::size_t before = problems.size();
  const std::string& label = all.label;
  int league = -1;
  const MemberSink on_member = [&](const std::string& k, const nlohmann::json& v) {
    if (k == "format") {
      if (v != kDirectoryFormat)
        problems.push_back(label + " format: " + cut_text(v.dump()) + " is not '" +
                           kDirectoryFormat + "'");
    } else if (k == "league") {
      const std::string name = v.is_string() ? v.get<std::string>() : "";
      if (name.size() == 1 && name[0] >= 'A' && name[0] < 'A' + formats::kLeagues)
        league = name[0] - 'A';
      else
        problems.push_back(label + " league: " + cut_text(v.dump()) +
                           " is not a league (\"A\" to \"" +
                           static_cast<char>('A' + formats::kLeagues - 1) + "\")");
    } else {
      problems.push_back(label + " " + cut_text(k) + ": unknown key");
    }
    return true;
  };
  std::map<const Place*, std::string> seen;
  // Every team at most once: the list never grows past this, so the teams
  // planned stay where they are.
  all.teams.reserve(teams.places.size());
  const TeamSink on_team = [&](std::size_t i, nlohmann::json element) {
    const std::string at = label + " teams[" + std::to_string(i) + "]";
    JsonDocument doc;
    std::string problem;
    if (!team_document(std::move(element), at, doc, problem)) {
      problems.push_back(problem);
    } else if (doc.key.empty()) {
      problems.push_back(at + ": a team without its \"key\"");
    } else if (PlannedTeam* t = plan_team(teams, doc.key, at, seen, all, problems)) {
      if (import_json(doc, at, t->current, t->next, problems))
        check_team(false, at, *t->place, t->current, t->next, problems);
    }
    // A document of many problems is not read to its end.
    return problems.size() - before < 1000;
  };
  std::string problem;
  if (!parse(on_member, on_team, problem)) {
    if (!problem.empty()) problems.push_back(problem);
    return false;
  }
  // The league is checked once the whole document is read: "league" may
  // come after "teams".
  if (league >= 0)
    for (std::size_t i = 0; i < all.teams.size(); ++i) {
      const Place& p = *all.teams[i].place;
      if (p.source != Source::league || p.league != league)
        problems.push_back(seen[&p] + ": " + p.key + " is not a team of league " +
                           static_cast<char>('A' + league) + ", which the document is of");
    }
  return problems.size() == before;
}

// The KEY column of a table, or the header's size when it has none.
std::size_t key_index(const CsvTable& t) {
  for (std::size_t c = 0; c < t.header.size(); ++c)
    if (t.header[c] == kKeyColumn) return c;
  return t.header.size();
}

// The key of a row's KEY cell, as the record holds it.
std::string row_key(const std::string& cell) {
  std::string bytes, why;
  const std::size_t b = cell.find_first_not_of(' ');
  const std::string trimmed =
      b == std::string::npos ? "" : cell.substr(b, cell.find_last_not_of(' ') - b + 1);
  if (!from_utf8(trimmed, bytes, why)) bytes = trimmed;
  return bytes;
}

// The rows of CSV tables as they are read. While every row is of one team
// (one team's tables) they are kept in their table, as many as a team's
// table holds. From the first row of a second team on, every row kept and
// every row read goes at once into the record of its team, so that the
// tables of every team of the directory are never held whole.
class CsvIntake {
 public:
  CsvIntake(const Teams& teams, DirectoryInput& all, std::vector<std::string>& problems)
      : teams_(teams), all_(all), problems_(problems) {
    all_.teams.reserve(teams.places.size());
  }

  // Read into out, its rows given here.
  bool read(InputSource& src, const std::string& label, char hint, CsvTable& out,
            std::string& problem) {
    const auto sink = [this, hint](CsvTable& t, std::vector<std::string>& row, int number) {
      if (t.player == 0) t.player = table_of(t.header, hint);
      take(t, row, number);
    };
    if (!read_table(src, label, out, problem, most_rows(teams_), most_csv_bytes(teams_), sink))
      return false;
    if (overflow_) {
      problem = label + ": has more than " + std::to_string(kMostRows) +
                " rows, more than a team's table holds";
      return false;
    }
    done_.push_back(&out);
    return true;
  }

  bool many() const { return many_; }

  // Once every table is read: each team's key and roster checked, a name
  // the editor would not list at the row that gives it.
  bool finish() {
    std::map<char, std::string> kinds;
    for (const auto& [label, table] : tables_) kinds.emplace(table.player, label);
    for (PlannedTeam& t : all_.teams) {
      check_team(false, labels_[t.place], *t.place, t.current, t.next, problems_);
      roster_at_rows(rows_[&t], kinds, first_label_, t.current, t.next, problems_);
    }
    return problems_.empty();
  }

 private:
  void take(CsvTable& t, std::vector<std::string>& row, int number) {
    if (!many_) {
      const std::size_t column = key_index(t);
      const std::string key = column < row.size() ? row_key(row[column]) : "";
      if (!have_key_) {
        first_key_ = key;
        have_key_ = column < row.size();
      } else if (column < row.size() && key != first_key_) {
        many_ = true;
        for (CsvTable* done : done_) flush(*done);
        flush(t);
        return apply(t, row, number);
      }
      if (t.rows.size() >= kMostRows) {
        overflow_ = true;
        return;
      }
      t.rows.push_back(std::move(row));
      t.row_numbers.push_back(number);
      return;
    }
    apply(t, row, number);
  }

  void flush(CsvTable& t) {
    for (std::size_t r = 0; r < t.rows.size(); ++r) apply(t, t.rows[r], t.row_numbers[r]);
    t.rows.clear();
    t.row_numbers.clear();
  }

  // One row into its team's record.
  void apply(const CsvTable& t, const std::vector<std::string>& row, int number) {
    if (t.player == 0 || problems_.size() >= kMostProblems) return;  // refused by the caller
    Table& table = tables_[t.label];
    if (!table.reader) {
      table.reader = std::make_unique<RowReader>(t, problems_);
      table.player = t.player;
      if (first_label_.empty()) first_label_ = t.label;
      table.key_column = key_index(t);
      if (table.key_column == t.header.size())
        problems_.push_back(t.label + " row 1: column KEY is missing, and the tables hold " +
                            "more than one team");
    }
    if (!table.reader->header_ok() || table.key_column == t.header.size()) return;
    const std::string at = t.label + " row " + std::to_string(number);
    if (row.size() != t.header.size()) {
      problems_.push_back(at + ": has " + std::to_string(row.size()) + " cells, the header has " +
                          std::to_string(t.header.size()));
      return;
    }
    const std::string key = row_key(row[table.key_column]);
    const auto [it, fresh] = planned_.emplace(key, nullptr);
    if (fresh) {
      if (key.empty())
        problems_.push_back(at + ", column KEY: a row without its team's key");
      else if ((it->second = plan_team(teams_, key, at + ", column KEY", seen_, all_, problems_)))
        it->second->next = it->second->current;
      if (it->second) labels_[it->second->place] = t.label + " (" + it->second->place->key + ")";
    }
    if (PlannedTeam* team = it->second)
      table.reader->read(row, number, team->current, team->next, table.slots[team], &rows_[team]);
  }

  static constexpr std::size_t kMostProblems = 1000;

  struct Table {
    std::unique_ptr<RowReader> reader;
    std::size_t key_column = 0;
    char player = 0;
    std::map<const PlannedTeam*, std::set<long>> slots;
  };

  const Teams& teams_;
  DirectoryInput& all_;
  std::vector<std::string>& problems_;
  std::vector<CsvTable*> done_;
  bool many_ = false, have_key_ = false, overflow_ = false;
  std::string first_key_, first_label_;
  std::map<const PlannedTeam*, std::map<std::pair<char, long>, int>> rows_;
  std::map<std::string, Table> tables_;
  std::map<std::string, PlannedTeam*> planned_;
  std::map<const Place*, std::string> seen_, labels_;
};

const std::regex& directory_tag() {
  static const std::regex tag(std::string(R"("format"\s*:\s*")") + kDirectoryFormat + "\"");
  return tag;
}

}  // namespace

InputKind read_input(const Context& c, const Teams& teams, const std::string& path,
                     const std::string& as, TeamInput& in, DirectoryInput& all,
                     std::vector<std::string>& problems) {
  InputSource src;
  std::string problem;
  if (!src.open(path, problem)) {
    problems.push_back(problem);
    return InputKind::refused;
  }
  in.label = label_of(path);
  all.label = in.label;
  const auto refused = [&](const std::string& p) {
    problems.push_back(p);
    return InputKind::refused;
  };
  const auto many_with_as = [&] {
    return refused(in.label +
                   ": holds many teams; --as names the team an export of one team "
                   "is written to");
  };
  const char kind = src.kind();
  if (kind == 0) return refused(in.label + ": is empty");
  std::string key;
  if (kind == 'j') {
    // The head tells a document of many teams, which is larger and read
    // one team at a time.
    if (std::regex_search(src.head(), directory_tag())) {
      if (!as.empty()) return many_with_as();
      const std::size_t most = most_json_bytes(teams);
      std::size_t total = 0;
      bool too_large = false;
      std::string why;
      const std::function<bool(std::string&)> more = [&](std::string& piece) {
        if (!src.next(piece, why)) return false;
        total += piece.size();
        too_large = total > most;
        return !too_large;
      };
      const std::size_t before = problems.size();
      const bool read = read_directory_json(
          teams,
          [&](const MemberSink& m, const TeamSink& t, std::string& p) {
            return parse_directory_json(more, in.label, m, t, p);
          },
          all, problems);
      if (too_large || !why.empty()) {
        problems.resize(before);
        return refused(!why.empty() ? why
                                    : in.label + ": is larger than " + std::to_string(most >> 20) +
                                          " MB, far larger than an export of every team of "
                                          "the directory");
      }
      return read ? InputKind::directory : InputKind::refused;
    }
    std::string text;
    if (!src.whole(text, kMostJson, problem)) return refused(problem);
    const auto read_many = [&] {
      if (!as.empty()) return many_with_as();
      return read_directory_json(
                 teams,
                 [&](const MemberSink& m, const TeamSink& t, std::string& p) {
                   return parse_directory_json(text, in.label, m, t, p);
                 },
                 all, problems)
                 ? InputKind::directory
                 : InputKind::refused;
    };
    nlohmann::json root;
    if (!parse_json_text(text, in.label, root, problem)) return refused(problem);
    // One whose "format" comes after the first part of its teams.
    if (root.is_object() && root.contains("format") && root["format"] == kDirectoryFormat) {
      root = nlohmann::json();
      return read_many();
    }
    std::string().swap(text);
    JsonDocument doc;
    if (!team_document(std::move(root), in.label, doc, problem) ||
        !team_key(as, doc.key, "", in.label, key, problem))
      return refused(problem);
    if (!load(c, teams, key, in)) return InputKind::refused;
    if (!import_json(doc, in.label, in.current, in.next, problems)) return InputKind::refused;
  } else {
    const PairName name = pair_name(path);
    CsvIntake intake(teams, all, problems);
    // Two tables at most: the pointers the intake keeps stay where they are.
    std::vector<CsvTable> tables;
    tables.reserve(2);
    tables.emplace_back();
    CsvTable& first = tables[0];
    if (!intake.read(src, in.label, name.player, first, problem)) return refused(problem);
    first.player = table_of(first.header, name.player);
    if (first.player == 0)
      return refused(in.label +
                     " row 1: cannot tell the batters' table from the pitchers' "
                     "by these columns; name the file KEY-batters.csv or "
                     "KEY-pitchers.csv");
    if (name.found) {
      const std::string other = partner_path(path, name);
      std::error_code ec;
      if (fs::exists(other, ec)) {
        InputSource partner;
        const char hint = name.player == 'b' ? 'p' : 'b';
        CsvTable& second = tables.emplace_back();
        if (!partner.open(other, problem) ||
            !intake.read(partner, label_of(other), hint, second, problem))
          return refused(problem);
        second.player = table_of(second.header, hint);
        if (second.player == tables[0].player || second.player == 0)
          return refused(label_of(other) + " row 1: is not the " +
                         (name.player == 'b' ? "pitchers'" : "batters'") + " table that " +
                         in.label + " pairs with");
      } else {
        c.err << "zyrtool: note: " << label_of(other) << ", the other table of the pair, is not "
              << "beside " << in.label << "; only the "
              << (tables[0].player == 'b' ? "batters'" : "pitchers'") << " table is read\n";
      }
    }
    if (intake.many()) {
      if (!as.empty()) {
        problems.clear();
        return many_with_as();
      }
      return intake.finish() ? InputKind::directory : InputKind::refused;
    }
    std::string carried;
    for (const CsvTable& t : tables) {
      std::string k;
      if (!key_column(t, k, problem)) return refused(problem);
      if (!carried.empty() && !k.empty() && k != carried)
        return refused(t.label + ", column KEY: '" + to_utf8(k) + "' is not the key of " +
                       tables[0].label + " ('" + to_utf8(carried) + "')");
      if (carried.empty()) carried = k;
    }
    std::string from_name;
    if (name.found) from_name = fs::path(name.prefix).filename().string();
    if (!team_key(as, carried, from_name, in.label, key, problem)) return refused(problem);
    if (!load(c, teams, key, in)) return InputKind::refused;
    std::vector<const CsvTable*> ts;
    for (const CsvTable& t : tables) ts.push_back(&t);
    if (!import_csv(ts, in.current, in.next, problems)) return InputKind::refused;
  }
  check_team(!as.empty(), in.label, in.place, in.current, in.next, problems);
  return problems.empty() ? InputKind::team : InputKind::refused;
}

bool read_team_input(const Context& c, const Teams& teams, const std::string& path,
                     const std::string& as, TeamInput& in, std::vector<std::string>& problems) {
  DirectoryInput all;
  const InputKind kind = read_input(c, teams, path, as, in, all, problems);
  if (kind == InputKind::directory) {
    problems.push_back(all.label + ": holds " + std::to_string(all.teams.size()) +
                       " teams, not one (zyrtool import takes it whole)");
    return false;
  }
  return kind == InputKind::team;
}

}  // namespace filetool
