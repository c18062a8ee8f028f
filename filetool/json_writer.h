// A JSON document written as nlohmann's dump(2) lays it out, from a field
// table's pointers in order: what the export's layout is made with, and its
// quoting of a text.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace filetool {

// The tokens of a pointer ("/batters/3/name": batters, 3, name), as views
// into it.
inline void tokens_of(std::string_view pointer, std::vector<std::string_view>& tokens) {
  tokens.clear();
  for (std::size_t at = 1; at <= pointer.size();) {
    const std::size_t slash = std::min(pointer.find('/', at), pointer.size());
    tokens.push_back(pointer.substr(at, slash - at));
    at = slash + 1;
  }
}

inline bool is_index(std::string_view token) {
  return !token.empty() && token.find_first_not_of("0123456789") == std::string_view::npos;
}

// Lays a document out as nlohmann's dump(2) lays it out (two spaces a
// level, "key": value, empty containers as {} and []), in the table's
// order: the fields come grouped by their parents, so only the part of a
// path that changes is closed and opened.
class Writer {
 public:
  Writer() {
    out_ += '{';
    stack_.push_back({"", false, 0});
  }

  void string_value(std::string_view key, std::string_view text) {
    item(key);
    append_quoted(out_, text);
  }
  // Starts an item: its separator, indentation and, in an object, its name.
  void key(std::string_view name) { item(name); }
  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

  // Makes the open containers those of tokens (all but its last). A
  // container's name is kept as a view: tokens must outlive it.
  void at(const std::vector<std::string_view>& tokens) {
    std::size_t keep = 0;
    while (keep + 1 < tokens.size() && keep + 1 < stack_.size() &&
           stack_[keep + 1].token == tokens[keep])
      ++keep;
    while (stack_.size() > keep + 1) close();
    for (std::size_t k = keep; k + 1 < tokens.size(); ++k) open(tokens[k], is_index(tokens[k + 1]));
  }

  void open(std::string_view key, bool array) {
    item(key);
    out_ += array ? '[' : '{';
    stack_.push_back({key, array, 0});
  }
  void close() {
    const Level l = stack_.back();
    stack_.pop_back();
    if (l.count > 0) {
      out_ += '\n';
      out_.append(2 * stack_.size(), ' ');
    }
    out_ += l.array ? ']' : '}';
  }
  void close_to_root() {
    while (stack_.size() > 1) close();
  }

  // As nlohmann escapes (its ensure_ascii off): quote, backslash and the
  // control characters, these as \u00xx unless they have a short form.
  static void append_quoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t at = 0; at < text.size(); ++at) {
      // The run up to the next byte that needs escaping goes in whole.
      std::size_t end = at;
      while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x20 &&
             text[end] != '"' && text[end] != '\\')
        ++end;
      out.append(text, at, end - at);
      if (end == text.size()) break;
      at = end;
      const auto c = static_cast<unsigned char>(text[at]);
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:  // the other control characters
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
      }
    }
    out += '"';
  }

 private:
  struct Level {
    std::string_view token;
    bool array;
    int count;
  };

  void item(std::string_view key) {
    // A comma, the line end and the indentation in one piece.
    static constexpr std::string_view kBreak =
        ",\n                                                                ";
    Level& top = stack_.back();
    const std::size_t indent = std::min(2 * stack_.size(), kBreak.size() - 2);
    out_.append(top.count++ ? kBreak.substr(0, indent + 2) : kBreak.substr(1, indent + 1));
    if (!top.array) {
      append_quoted(out_, key);
      out_.append(": ", 2);
    }
  }

  std::string out_;
  std::vector<Level> stack_;
};

}  // namespace filetool
