#include "filetool/team_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <regex>

#include "filetool/code_page.h"
#include "filetool/record_fields.h"
#include "filetool/team_csv.h"
#include "filetool/team_json.h"
#include "formats/field.h"

namespace filetool {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMostJson = kLargestExport;
constexpr std::size_t kMostCsv = 4u << 20;  // a table about 8 KB
constexpr std::size_t kChunk = 1 << 16;
constexpr std::size_t kMostRows = formats::kBatterSlots;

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

  // The whole input, up to most bytes.
  bool whole(std::string& text, std::size_t most, std::string& problem) {
    text = std::move(head_);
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
    problem = label + ": is larger than " + std::to_string(most >> 20) +
              " MB, far larger than any team export";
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

bool read_table(InputSource& src, const std::string& label, CsvTable& out, std::string& problem) {
  CsvReader reader(label, kMostRows);
  std::string chunk;
  std::size_t total = 0;
  while (src.next(chunk, problem)) {
    total += chunk.size();
    if (total > kMostCsv) {
      problem = label + ": is larger than " + std::to_string(kMostCsv >> 20) +
                " MB, far larger than a team's table";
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
void keep_key(const Field& fname, bool moved, TeamInput& in, std::vector<std::string>& problems) {
  auto* out = reinterpret_cast<uint8_t*>(&in.next) + fname.offset;
  const auto* now = reinterpret_cast<const uint8_t*>(&in.current) + fname.offset;
  if (std::memcmp(out, now, fname.size) == 0) return;
  // mended: --as writes the target's key, not the source's.
  if (moved || in.place.source == Source::league) {
    if (moved) std::memcpy(out, now, fname.size);
    return;
  }
  problems.push_back(in.label + " fname: " + shown_value(fname, in.next) + " is not the key of " +
                     in.place.key +
                     ", and the editor finds a team only by its own key (to "
                     "move a team, import it --as the other key)");
}

}  // namespace

bool read_team_input(const Context& c, const Teams& teams, const std::string& path,
                     const std::string& as, TeamInput& in, std::vector<std::string>& problems) {
  InputSource src;
  std::string problem;
  if (!src.open(path, problem)) {
    problems.push_back(problem);
    return false;
  }
  in.label = label_of(path);
  const char kind = src.kind();
  if (kind == 0) {
    problems.push_back(in.label + ": is empty");
    return false;
  }
  std::string key;
  if (kind == 'j') {
    std::string text;
    JsonDocument doc;
    if (!src.whole(text, kMostJson, problem) || !parse_json(text, in.label, doc, problem) ||
        !team_key(as, doc.key, "", in.label, key, problem)) {
      problems.push_back(problem);
      return false;
    }
    text.clear();
    if (!load(c, teams, key, in)) return false;
    if (!import_json(doc, in.label, in.current, in.next, problems)) return false;
  } else {
    const PairName name = pair_name(path);
    CsvTable first;
    if (!read_table(src, in.label, first, problem)) {
      problems.push_back(problem);
      return false;
    }
    first.player = table_of(first.header, name.player);
    if (first.player == 0) {
      problems.push_back(in.label +
                         " row 1: cannot tell the batters' table from the pitchers' "
                         "by these columns; name the file KEY-batters.csv or "
                         "KEY-pitchers.csv");
      return false;
    }
    std::vector<CsvTable> tables(1, std::move(first));
    if (name.found) {
      const std::string other = partner_path(path, name);
      std::error_code ec;
      if (fs::exists(other, ec)) {
        InputSource partner;
        CsvTable second;
        if (!partner.open(other, problem) ||
            !read_table(partner, label_of(other), second, problem)) {
          problems.push_back(problem);
          return false;
        }
        second.player = table_of(second.header, name.player == 'b' ? 'p' : 'b');
        if (second.player == tables[0].player || second.player == 0) {
          problems.push_back(label_of(other) + " row 1: is not the " +
                             (name.player == 'b' ? "pitchers'" : "batters'") + " table that " +
                             in.label + " pairs with");
          return false;
        }
        tables.push_back(std::move(second));
      } else {
        c.err << "zyrtool: note: " << label_of(other) << ", the other table of the pair, is not "
              << "beside " << in.label << "; only the "
              << (tables[0].player == 'b' ? "batters'" : "pitchers'") << " table is read\n";
      }
    }
    std::string carried;
    for (const CsvTable& t : tables) {
      std::string k;
      if (!key_column(t, k, problem)) {
        problems.push_back(problem);
        return false;
      }
      if (!carried.empty() && !k.empty() && k != carried) {
        problems.push_back(t.label + ", column KEY: '" + to_utf8(k) + "' is not the key of " +
                           tables[0].label + " ('" + to_utf8(carried) + "')");
        return false;
      }
      if (carried.empty()) carried = k;
    }
    std::string from_name;
    if (name.found) from_name = fs::path(name.prefix).filename().string();
    if (!team_key(as, carried, from_name, in.label, key, problem)) {
      problems.push_back(problem);
      return false;
    }
    if (!load(c, teams, key, in)) return false;
    std::vector<const CsvTable*> ts;
    for (const CsvTable& t : tables) ts.push_back(&t);
    if (!import_csv(ts, in.current, in.next, problems)) return false;
  }
  for (const Field& f : record_fields())
    if (f.name == "fname") keep_key(f, !as.empty(), in, problems);
  for (const std::string& p : roster_problems(in.current, in.next))
    problems.push_back(in.label + " " + p);
  return problems.empty();
}

}  // namespace filetool
