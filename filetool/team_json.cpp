#include "filetool/team_json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <unordered_map>

#include "filetool/code_page.h"
#include "filetool/hex.h"
#include "filetool/json_writer.h"
#include "filetool/record_fields.h"
#include "formats/tables.h"

namespace filetool {

using json = nlohmann::json;

namespace {

const std::unordered_map<std::string_view, const Field*>& fields_by_pointer() {
  static const auto map = [] {
    std::unordered_map<std::string_view, const Field*> m;
    for (const Field& f : record_fields()) m[f.pointer] = &f;
    return m;
  }();
  return map;
}

const std::unordered_map<std::string_view, const Field*>& texts_by_name() {
  static const auto map = [] {
    std::unordered_map<std::string_view, const Field*> m;
    for (const Field& f : record_fields())
      if (f.kind == Kind::text) m[f.name] = &f;
    return m;
  }();
  return map;
}

}  // namespace

namespace {

// What an export adds to the layout the build made: each code's name,
// quoted.
struct Layout {
  const JsonLayout& laid = kRecordTable.layout;
  std::vector<std::string> positions, teams;  // each code's name, quoted; "" for none

  Layout() {
    for (int k = 0; k < formats::kPositionCodes; ++k)
      positions.push_back(quoted_name(formats::posname_of(k)));
    for (int k = 0; k <= formats::kFranchises; ++k)
      teams.push_back(quoted_name(formats::teamabbr_of(k)));
  }

  static std::string quoted_text(std::string_view text) {
    std::string q;
    Writer::append_quoted(q, text);
    return q;
  }
  static std::string quoted_name(const char* name) {
    return *name ? quoted_text(name) : std::string();
  }
};

const Layout& layout() {
  static const Layout l;
  return l;
}

// Writes a text's n bytes, quoted, at at (room for 2 + 6 * n bytes);
// returns the end.
char* put_text(char* at, const Layout& l, const unsigned char* p, std::size_t n) {
  *at++ = '"';
  for (std::size_t k = 0; k < n; ++k) {
    const Glyph& g = l.laid.glyphs[p[k]];
    std::memcpy(at, g.text, 6);  // the six a glyph may hold; size says how many count
    at += g.size;
  }
  *at++ = '"';
  return at;
}

}  // namespace

std::string export_json(const BB_TFB& tfb, const std::string& key) {
  const Layout& l = layout();
  const JsonLayout& laid = l.laid;
  std::string out;
  out.reserve(laid.most + 6 * key.size());
  out += laid.head;
  Writer::append_quoted(out, to_utf8(key));
  const auto* record = reinterpret_cast<const unsigned char*>(&tfb);
  // The steps of the texts with bytes after their end.
  std::vector<std::uint16_t> uncovered;
  // The fields are written straight into the string, made longer a piece
  // at a time (within the room reserved) whenever the next field's piece
  // and its widest value might not fit.
  constexpr std::size_t kPiece = 8192;
  char* at = out.data() + out.size();
  char* end = at;
  const char* between = laid.between.data();
  for (std::size_t i = 0; i < laid.steps.size(); ++i) {
    const LayoutStep& s = laid.steps[i];
    const std::size_t most = s.size + 2 + 6 * std::size_t{s.width} + 8;
    if (static_cast<std::size_t>(end - at) < most) {
      const std::size_t used = static_cast<std::size_t>(at - out.data());
      out.resize(std::max(out.size() + kPiece, used + most));
      at = out.data() + used;
      end = out.data() + out.size();
    }
    std::memcpy(at, between + s.at, s.size);
    at += s.size;
    const unsigned char* p = record + s.offset;
    long v;
    switch (s.kind) {
      case Kind::text:
      case Kind::letter: {
        std::size_t n = 0;
        while (n < s.width && p[n] != 0) ++n;
        at = put_text(at, l, p, n);
        if (s.kind == Kind::text) {
          bool tail = false;
          for (std::size_t k = n + 1; k < s.width && !tail; ++k) tail = p[k] != 0;
          if (tail) uncovered.push_back(static_cast<std::uint16_t>(i));
        }
        continue;
      }
      case Kind::int8:
        v = static_cast<std::int8_t>(p[0]);
        break;
      default: {
        std::int16_t n;
        std::memcpy(&n, p, 2);
        v = n;
      }
    }
    if (s.code != Code::none) {
      const std::vector<std::string>& names = s.code == Code::position ? l.positions : l.teams;
      if (v >= 0 && static_cast<std::size_t>(v) < names.size() && !names[v].empty()) {
        const std::string& name = names[v];  // a few letters, quoted
        std::memcpy(at, name.data(), name.size());
        at += name.size();
        continue;
      }
    }
    at = std::to_chars(at, end, v).ptr;
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
  out += laid.before_uncovered;
  // Its items two levels deep, as the Writer would lay them out.
  for (std::size_t k = 0; k < uncovered.size(); ++k) {
    const Field& f = record_fields()[uncovered[k]];
    out += k == 0 ? "\n    " : ",\n    ";
    Writer::append_quoted(out, f.name);
    out += ": \"";
    out += to_hex(tail_of(f, tfb));
    out += '"';
  }
  out += uncovered.empty() ? "}\n}\n" : "\n  }\n}\n";
  return out;
}

namespace {

constexpr int kMostDepth = 16;          // an export nests 4 deep
constexpr std::size_t kMostShown = 40;  // characters of a value echoed in a message
constexpr int kMostUnknown = 10;        // unknown keys named one by one

// Every node of the table's pointers that is not itself a field
// ("/batters", "/batters/3", "/batters/3/stats").
const std::set<std::string>& inner_nodes() {
  static const auto nodes = [] {
    std::set<std::string> n;
    for (const Field& f : record_fields())
      for (std::size_t slash = f.pointer.find('/', 1); slash != std::string::npos;
           slash = f.pointer.find('/', slash + 1))
        n.insert(std::string(f.pointer.substr(0, slash)));
    return n;
  }();
  return nodes;
}

std::string cut(std::string text) {
  // Cut at a character's start, so the message stays valid UTF-8.
  if (text.size() <= kMostShown) return text;
  std::size_t end = kMostShown;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string shown_value(const json& v) {
  if (v.is_string()) return "'" + cut(v.get<std::string>()) + "'";
  if (v.is_structured()) return v.is_array() ? "an array" : "an object";
  return cut(v.dump());
}

// A JSON number that is whole (3.1e1 and 31.0 are; 3.5 is not).
bool whole_of(const json& v, long long& n) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned() && v.get<unsigned long long>() > 1u << 20)
      n = 1 << 20;
    else
      n = v.get<long long>();
    return true;
  }
  if (!v.is_number_float()) return false;
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::floor(d) != d) return false;
  n = std::fabs(d) > 1e7 ? (d < 0 ? -(1 << 20) : 1 << 20) : static_cast<long long>(d);
  return true;
}

// Checks and stores one value; "" or the problem.
std::string store(const Field& f, const json& v, const BB_TFB& current, BB_TFB& out) {
  if (f.kind == Kind::text || f.kind == Kind::letter) {
    if (!v.is_string()) return "is not a text";
    std::string bytes, problem;
    if (!from_utf8(v.get<std::string>(), bytes, problem)) return problem;
    return store_text(f, current, out, bytes);
  }
  if (v.is_string()) {
    long n = 0;
    if (!code_of(f, v.get<std::string>(), n)) return "is not a number" + codes_hint(f);
    return store_number(f, current, out, n);
  }
  long long n = 0;
  if (v.is_number_float() && !whole_of(v, n)) return "is not a whole number";
  if (!whole_of(v, n)) return "is not a number";
  return store_number(f, current, out, static_cast<long>(n));
}

// Builds the document as nlohmann's own parser does, but refuses a nesting
// deeper than any export's and a key given twice in one object, and keeps
// where a syntax error lies.
class BoundedBuilder : public nlohmann::json_sax<json> {
 public:
  explicit BoundedBuilder(json& root) : root_(root) {}

  bool null() override { return put(nullptr); }
  bool boolean(bool b) override { return put(b); }
  bool number_integer(number_integer_t n) override { return put(n); }
  bool number_unsigned(number_unsigned_t n) override { return put(n); }
  bool number_float(number_float_t n, const string_t&) override { return put(n); }
  bool string(string_t& s) override { return put(std::move(s)); }
  bool binary(binary_t&) override { return fail("holds binary data"); }
  bool start_object(std::size_t) override { return open(json::object()); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    json& object = *stack_.back();
    if (object.contains(k)) return fail(pointer_here() + "/" + k + ": the key appears twice");
    key_ = std::move(k);
    return true;
  }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& e) override {
    syntax_at = position;
    // "...: syntax error while parsing value - invalid literal; last read: 'x'"
    const std::string what = e.what();
    const std::size_t dash = what.find(" - ");
    syntax = dash == std::string::npos ? what : what.substr(dash + 3);
    return false;
  }

  std::string problem;        // a refusal of ours
  std::string syntax;         // a syntax error: what the parser says
  std::size_t syntax_at = 0;  // and the byte after which it lies

  // Whether the value it was given is whole (no object or array open).
  bool whole() const { return stack_.empty(); }

 private:
  bool fail(const std::string& p) {
    problem = p;
    return false;
  }
  json* place(json value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& parent = *stack_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    return &(parent[key_] = std::move(value));
  }
  bool put(json value) {
    place(std::move(value));
    return true;
  }
  bool open(json value) {
    if (stack_.size() >= kMostDepth)
      return fail("is nested more than " + std::to_string(kMostDepth) +
                  " deep, far more than a team export");
    const std::string name =
        stack_.empty() || stack_.back()->is_object() ? key_ : std::to_string(stack_.back()->size());
    json* added = place(std::move(value));
    if (!stack_.empty()) names_.push_back(name);
    stack_.push_back(added);
    return true;
  }
  bool close() {
    stack_.pop_back();
    if (!names_.empty()) names_.pop_back();
    return true;
  }
  std::string pointer_here() const {
    std::string p;
    for (const std::string& n : names_) p += "/" + n;
    return p;
  }

  json& root_;
  std::vector<json*> stack_;
  std::vector<std::string> names_;
  std::string key_;
};

// Line and column (both from 1) of the byte at position of text.
std::string line_and_column(const std::string& text, std::size_t position) {
  position = std::min(position, text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < position; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool key_of(const json& v, std::string& key) {
  std::string problem;
  return v.is_string() && from_utf8(v.get<std::string>(), key, problem) && !key.empty();
}

// Walks the document in its own order: every field it carries is stored,
// every key the table does not know is reported once.
class Walker {
 public:
  Walker(const std::string& label, const BB_TFB& current, BB_TFB& out,
         std::vector<std::string>& problems)
      : label_(label), current_(current), out_(out), problems_(problems) {}

  void walk(const json& node, const std::string& pointer) {
    const auto field = fields_by_pointer().find(pointer);
    if (field != fields_by_pointer().end()) {
      ++carried;
      const Field& f = *field->second;
      if (f.kind == Kind::text) texts.insert(std::string(f.name));
      const std::string problem = store(f, node, current_, out_);
      if (!problem.empty())
        problems_.push_back(label_ + " " + std::string(f.name) + ": " + shown_value(node) + " " +
                            problem);
      return;
    }
    if (!inner_nodes().count(pointer)) return unknown(pointer);
    if (node.is_array()) {
      for (std::size_t k = 0; k < node.size(); ++k)
        walk(node[k], pointer + "/" + std::to_string(k));
    } else if (node.is_object()) {
      // A partial import may name slots as an object's keys: {"batters": {"5": ...}}.
      for (const auto& [k, v] : node.items()) walk(v, pointer + "/" + k);
    } else {
      problems_.push_back(label_ + " " + pointer.substr(1) + ": " + shown_value(node) + " is not " +
                          (pointer.find('/', 1) == std::string::npos ? "an array or an object"
                                                                     : "an array or an object"));
    }
  }

  void unknown(const std::string& pointer) {
    if (unknown_++ < kMostUnknown)
      problems_.push_back(label_ + " " + cut(pointer) + ": unknown key");
  }

  void finish() {
    if (unknown_ > kMostUnknown)
      problems_.push_back(label_ + ": " + std::to_string(unknown_ - kMostUnknown) +
                          " more unknown keys (" + std::to_string(unknown_) + " in all)");
  }

  int carried = 0;
  std::set<std::string> texts;  // the text fields the document carries

 private:
  const std::string& label_;
  const BB_TFB& current_;
  BB_TFB& out_;
  std::vector<std::string>& problems_;
  int unknown_ = 0;
};

}  // namespace

bool parse_json_text(const std::string& text, const std::string& label, json& root,
                     std::string& problem) {
  root = json();
  BoundedBuilder builder(root);
  const bool parsed =
      json::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, true, false);
  if (!builder.problem.empty()) {
    problem = label + ": " + builder.problem;
    return false;
  }
  if (!parsed) {
    const bool at_end = builder.syntax_at >= text.size();
    problem = label + ": is not JSON" + (at_end ? ", or is cut short" : "") + " (" +
              line_and_column(text, builder.syntax_at) + ": " + builder.syntax.substr(0, 120) + ")";
    return false;
  }
  return true;
}

bool team_document(json root, const std::string& label, JsonDocument& doc, std::string& problem) {
  doc = JsonDocument{};
  doc.root = std::move(root);
  const json& j = doc.root;
  if (!j.is_object()) {
    problem = label + ": is not a team export (not a JSON object)";
    return false;
  }
  if (j.contains("format") && j["format"] != kJsonFormat) {
    problem = label + ": is not a team export (its \"format\" is " + shown_value(j["format"]) +
              ", not '" + kJsonFormat + "')";
    return false;
  }
  bool known = j.contains("format");
  for (const auto& [k, v] : j.items())
    known = known || inner_nodes().count("/" + k) || fields_by_pointer().count("/" + k);
  if (!known) {
    problem =
        label + ": is not a team export (no \"format\": \"" + std::string(kJsonFormat) + "\")";
    return false;
  }
  if (j.contains("key")) {
    if (!key_of(j["key"], doc.key)) {
      problem = label + " key: " + shown_value(j["key"]) + " is not a team key";
      return false;
    }
  }
  return true;
}

namespace {

// A directory document parsed one member, and one team, at a time: each
// top-level member but "teams" and each element of "teams" is built by a
// BoundedBuilder of its own and handed on once it is whole, so that only one
// team's document is held at once.
class DirectoryParser : public nlohmann::json_sax<json> {
 public:
  DirectoryParser(const std::function<bool(const std::string&, json)>& on_member,
                  const std::function<bool(std::size_t, json)>& on_team)
      : on_member_(on_member), on_team_(on_team) {}

  bool null() override {
    return value([&](BoundedBuilder& b) { return b.null(); });
  }
  bool boolean(bool v) override {
    return value([&](BoundedBuilder& b) { return b.boolean(v); });
  }
  bool number_integer(number_integer_t n) override {
    return value([&](BoundedBuilder& b) { return b.number_integer(n); });
  }
  bool number_unsigned(number_unsigned_t n) override {
    return value([&](BoundedBuilder& b) { return b.number_unsigned(n); });
  }
  bool number_float(number_float_t n, const string_t& t) override {
    return value([&](BoundedBuilder& b) { return b.number_float(n, t); });
  }
  bool string(string_t& v) override {
    return value([&](BoundedBuilder& b) { return b.string(v); });
  }
  bool binary(binary_t& v) override {
    return value([&](BoundedBuilder& b) { return b.binary(v); });
  }
  bool start_object(std::size_t n) override {
    if (!builder_ && level_ == 0) {
      level_ = 1;
      return true;
    }
    return value([&](BoundedBuilder& b) { return b.start_object(n); });
  }
  bool end_object() override {
    if (!builder_ && level_ == 1) {
      level_ = 0;
      return true;
    }
    return value([&](BoundedBuilder& b) { return b.end_object(); });
  }
  bool start_array(std::size_t n) override {
    if (!builder_ && level_ == 1 && member_ == "teams") {
      level_ = 2;
      return true;
    }
    return value([&](BoundedBuilder& b) { return b.start_array(n); });
  }
  bool end_array() override {
    if (!builder_ && level_ == 2) {
      level_ = 1;
      return true;
    }
    return value([&](BoundedBuilder& b) { return b.end_array(); });
  }
  bool key(string_t& k) override {
    if (builder_) return step(builder_->key(k));
    if (!members_.insert(k).second) return fail(k + ": the key appears twice");
    member_ = std::move(k);
    return true;
  }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& e) override {
    syntax_at = position;
    const std::string what = e.what();
    const std::size_t dash = what.find(" - ");
    syntax = dash == std::string::npos ? what : what.substr(dash + 3);
    return false;
  }

  std::string problem, syntax;
  std::size_t syntax_at = 0;
  bool teams_seen = false;

 private:
  bool fail(const std::string& p) {
    problem = p;
    return false;
  }
  // A value's event: to the builder of the member or team it is in, a new
  // one when it starts one.
  template <typename Event>
  bool value(const Event& event) {
    if (!builder_) {
      if (level_ == 0) return fail("is not a directory export (not a JSON object)");
      if (level_ == 1 && member_ == "teams") return fail("teams: is not a list");
      built_ = json();
      builder_.emplace(built_);
    }
    return step(event(*builder_));
  }
  bool step(bool ok) {
    if (!ok) {
      const std::string where = level_ == 2 ? "teams[" + std::to_string(index_) + "]" : member_;
      return fail(where + ": " +
                  (builder_->problem.empty() ? "cannot be read" : builder_->problem));
    }
    if (!builder_->whole()) return true;
    builder_.reset();
    if (level_ == 2) {
      teams_seen = true;
      return on_team_(index_++, std::move(built_));
    }
    if (member_ == "teams") teams_seen = true;
    return on_member_(member_, std::move(built_));
  }

  const std::function<bool(const std::string&, json)>& on_member_;
  const std::function<bool(std::size_t, json)>& on_team_;
  std::optional<BoundedBuilder> builder_;
  json built_;
  int level_ = 0;  // 0 outside, 1 in the document, 2 in its "teams"
  std::string member_;
  std::set<std::string> members_;
  std::size_t index_ = 0;
};

}  // namespace

namespace {

// The text of a document as it comes, piece by piece, for the parser: an
// input iterator (the copies share one reading). The line and column of a
// place are counted only when asked for, from the pieces' counts.
struct Pieces {
  const std::function<bool(std::string&)>* more = nullptr;
  std::string piece;
  std::size_t at = 0;
  bool ended = false;
  // Line ends and characters after the last of them in what was read
  // before the last character read (held back, as it may be the place).
  std::size_t lines = 0, column = 0;
  char held = 0;
  bool holding = false;
  std::size_t before = 0;  // the bytes of the pieces before this one

  bool fill() {
    while (!ended && at >= piece.size()) {
      count(piece.size());
      before += piece.size();
      piece.clear();
      at = 0;
      if (!(*more)(piece)) ended = true;
    }
    return !ended;
  }
  // Adds the first n bytes of the piece to the counts.
  void count(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      if (holding) {
        if (held == '\n') {
          ++lines;
          column = 0;
        } else if ((static_cast<unsigned char>(held) & 0xC0) != 0x80) {
          ++column;
        }
      }
      held = piece[i];
      holding = true;
    }
  }
  // "line L, column C" of a position the parser gives (it may have read one
  // character past it), as line_and_column gives it for a whole text.
  std::string place_of(std::size_t position) {
    Pieces now = *this;
    now.count(position > before ? std::min(position - before, at) : 0);
    return "line " + std::to_string(now.lines + 1) + ", column " + std::to_string(now.column + 1);
  }
};

class PieceIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  explicit PieceIterator(Pieces* p = nullptr) : p_(p) {}
  reference operator*() const { return p_->piece[p_->at]; }
  PieceIterator& operator++() {
    ++p_->at;
    return *this;
  }
  PieceIterator operator++(int) {
    PieceIterator before = *this;
    ++p_->at;
    return before;
  }
  bool operator==(const PieceIterator& o) const { return done() == o.done(); }
  bool operator!=(const PieceIterator& o) const { return !(*this == o); }

 private:
  bool done() const { return p_ == nullptr || (p_->at >= p_->piece.size() && !p_->fill()); }
  Pieces* p_;
};

// What the parser says, as the problem of the document.
bool parsed_directory(bool parsed, const DirectoryParser& parser, const std::string& label,
                      bool at_end, const std::string& where, std::string& problem) {
  if (!parser.problem.empty()) {
    problem = label + " " + parser.problem;
    return false;
  }
  if (!parsed && !parser.syntax.empty()) {
    problem = label + ": is not JSON" + (at_end ? ", or is cut short" : "") + " (" + where + ": " +
              parser.syntax.substr(0, 120) + ")";
    return false;
  }
  if (!parsed) return false;  // a callback refused: its problem is told
  if (!parser.teams_seen) {
    problem = label + ": is not a directory export (no \"teams\" list)";
    return false;
  }
  return true;
}

}  // namespace

bool parse_directory_json(const std::string& text, const std::string& label,
                          const std::function<bool(const std::string&, json)>& on_member,
                          const std::function<bool(std::size_t, json)>& on_team,
                          std::string& problem) {
  DirectoryParser parser(on_member, on_team);
  const bool parsed =
      json::sax_parse(text, &parser, nlohmann::detail::input_format_t::json, true, false);
  return parsed_directory(parsed, parser, label, parser.syntax_at >= text.size(),
                          line_and_column(text, parser.syntax_at), problem);
}

bool parse_directory_json(const std::function<bool(std::string&)>& more, const std::string& label,
                          const std::function<bool(const std::string&, json)>& on_member,
                          const std::function<bool(std::size_t, json)>& on_team,
                          std::string& problem) {
  DirectoryParser parser(on_member, on_team);
  Pieces pieces;
  pieces.more = &more;
  const bool parsed = json::sax_parse(PieceIterator(&pieces), PieceIterator(), &parser,
                                      nlohmann::detail::input_format_t::json, true, false);
  const std::string where = pieces.place_of(parser.syntax_at);
  const bool at_end = parser.syntax_at >= pieces.before + pieces.at && !pieces.fill();
  return parsed_directory(parsed, parser, label, at_end, where, problem);
}

bool parse_json(const std::string& text, const std::string& label, JsonDocument& doc,
                std::string& problem) {
  json root;
  return parse_json_text(text, label, root, problem) &&
         team_document(std::move(root), label, doc, problem);
}

bool import_json(const JsonDocument& doc, const std::string& label, const BB_TFB& current,
                 BB_TFB& out, std::vector<std::string>& problems) {
  const std::size_t before = problems.size();
  out = current;
  std::unordered_map<std::string, std::string> tails;
  Walker walker(label, current, out, problems);
  const json* uncovered = nullptr;
  for (const auto& [k, v] : doc.root.items()) {
    if (k == "format" || k == "key") continue;
    if (k == "uncovered") {
      if (!v.is_object() && !v.is_null()) {
        problems.push_back(label + " uncovered: " + shown_value(v) + " is not an object");
        continue;
      }
      uncovered = &v;
      if (v.is_null()) continue;
      for (const auto& [name, hex] : v.items()) {
        std::string bytes;
        if (texts_by_name().count(name) == 0)
          walker.unknown("/uncovered/" + name);
        else if (!hex.is_string() || !from_hex(hex.get<std::string>(), bytes))
          problems.push_back(label + " uncovered." + name + ": " + shown_value(hex) +
                             " is not hex");
        else
          tails[name] = bytes;
      }
      continue;
    }
    walker.walk(v, "/" + k);
  }
  walker.finish();
  if (problems.size() != before) return false;
  for (const RosterProblem& p : roster_problems(current, out))
    problems.push_back(label + " " + std::string(p.field->name) + ": " + p.problem);
  if (problems.size() != before) return false;
  // The bytes after a text's end: those "uncovered" gives, else none, for
  // every text the document carries. A partial document without
  // "uncovered" leaves them as the text's store left them.
  if (uncovered == nullptr) return true;
  for (const Field& f : record_fields()) {
    if (f.kind != Kind::text) continue;
    const auto t = tails.find(std::string(f.name));
    if (t == tails.end() && walker.texts.count(std::string(f.name)) == 0) continue;
    const std::string tail =
        t != tails.end() ? t->second : std::string(tail_of(f, out).size(), '\0');
    const std::string problem = store_tail(f, out, tail);
    if (!problem.empty())
      problems.push_back(label + " uncovered." + std::string(f.name) + ": '" + cut(to_hex(tail)) +
                         "' " + problem);
  }
  return problems.size() == before;
}

bool import_json(const std::string& text, const std::string& label, const BB_TFB& current,
                 BB_TFB& out, std::string& key, std::vector<std::string>& problems) {
  JsonDocument doc;
  std::string problem;
  if (!parse_json(text, label, doc, problem)) {
    problems.push_back(problem);
    return false;
  }
  key = doc.key;
  return import_json(doc, label, current, out, problems);
}

}  // namespace filetool
