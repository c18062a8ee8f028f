#include "filetool/team_json.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "filetool/code_page.h"
#include "filetool/hex.h"
#include "filetool/record_fields.h"

namespace filetool {

using ordered_json = nlohmann::ordered_json;
using json = nlohmann::json;

namespace {

const std::unordered_map<std::string, const Field*>& fields_by_pointer() {
  static const auto map = [] {
    std::unordered_map<std::string, const Field*> m;
    for (const Field& f : record_fields()) m[f.pointer] = &f;
    return m;
  }();
  return map;
}

const std::unordered_map<std::string, const Field*>& texts_by_name() {
  static const auto map = [] {
    std::unordered_map<std::string, const Field*> m;
    for (const Field& f : record_fields())
      if (f.kind == Kind::text) m[f.name] = &f;
    return m;
  }();
  return map;
}

std::string shown(const json& v) {
  if (v.is_string()) return "'" + v.get<std::string>() + "'";
  return v.dump();
}

// Checks and stores one value; "" or the problem.
std::string store(const Field& f, const json& v, const BB_TFB& current, BB_TFB& out) {
  if (f.kind == Kind::text || f.kind == Kind::letter) {
    if (!v.is_string()) return "is not a text";
    std::string bytes, problem;
    if (!from_utf8(v.get<std::string>(), bytes, problem)) return problem;
    return store_text(f, current, out, bytes);
  }
  if (v.is_number_float()) return "is not a whole number";
  if (v.is_number_unsigned() && v.get<unsigned long long>() > 32767)
    return store_number(f, current, out, 32768);
  if (!v.is_number_integer()) return "is not a number";
  const long long n = v.get<long long>();
  if (n < -32768 || n > 32767) return store_number(f, current, out, n < 0 ? -32769 : 32768);
  return store_number(f, current, out, static_cast<long>(n));
}

}  // namespace

namespace {

std::vector<std::string> tokens_of(const std::string& pointer) {
  std::vector<std::string> tokens;
  for (std::size_t at = 1; at <= pointer.size();) {
    const std::size_t slash = std::min(pointer.find('/', at), pointer.size());
    tokens.push_back(pointer.substr(at, slash - at));
    at = slash + 1;
  }
  return tokens;
}

bool is_index(const std::string& token) {
  return !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
}

// Builds the document in the table's order. The fields come grouped by
// their parents, so the nodes along the last field's path are kept and only
// the part of the path that changes is walked (the table's pointers never
// name a node out of order).
class Builder {
 public:
  explicit Builder(ordered_json& root) : nodes_{&root} {}

  void set(const std::string& pointer, ordered_json value) {
    const std::vector<std::string> tokens = tokens_of(pointer);
    std::size_t keep = 0;
    while (keep + 1 < tokens.size() && keep < path_.size() && path_[keep] == tokens[keep]) ++keep;
    path_.resize(keep);
    nodes_.resize(keep + 1);
    for (std::size_t k = keep; k + 1 < tokens.size(); ++k) {
      ordered_json& parent = *nodes_.back();
      ordered_json child = is_index(tokens[k + 1]) ? ordered_json::array() : ordered_json::object();
      ordered_json* added;
      if (parent.is_array()) {
        parent.push_back(std::move(child));
        added = &parent.back();
      } else {
        added = &(parent[tokens[k]] = std::move(child));
      }
      path_.push_back(tokens[k]);
      nodes_.push_back(added);
    }
    ordered_json& parent = *nodes_.back();
    if (parent.is_array())
      parent.push_back(std::move(value));
    else
      parent[tokens.back()] = std::move(value);
  }

 private:
  std::vector<std::string> path_;
  std::vector<ordered_json*> nodes_;
};

}  // namespace

std::string export_json(const BB_TFB& tfb, const std::string& key) {
  ordered_json j;
  j["format"] = kJsonFormat;
  j["key"] = to_utf8(key);
  ordered_json uncovered = ordered_json::object();
  Builder b(j);
  for (const Field& f : record_fields()) {
    if (f.kind == Kind::text || f.kind == Kind::letter) {
      b.set(f.pointer, to_utf8(text_of(f, tfb)));
      const std::string tail = f.kind == Kind::text ? tail_of(f, tfb) : "";
      if (tail.find_first_not_of('\0') != std::string::npos) uncovered[f.name] = to_hex(tail);
    } else {
      b.set(f.pointer, number_of(f, tfb));
    }
  }
  j["uncovered"] = uncovered;
  return j.dump(2) + "\n";
}

namespace {

// The parsed export, or a problem when the text is not one.
bool parse_export(const std::string& text, const std::string& label, json& j,
                  std::string& problem) {
  j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    problem = label + ": is not JSON, or is cut short";
    return false;
  }
  if (!j.is_object() || !j.contains("format") || j["format"] != kJsonFormat) {
    problem =
        label + ": is not a team export (no \"format\": \"" + std::string(kJsonFormat) + "\")";
    return false;
  }
  return true;
}

bool key_of(const json& v, std::string& key) {
  std::string problem;
  return v.is_string() && from_utf8(v.get<std::string>(), key, problem) && !key.empty();
}

}  // namespace

bool json_key(const std::string& text, const std::string& label, std::string& key,
              std::string& problem) {
  json j;
  if (!parse_export(text, label, j, problem)) return false;
  if (!j.contains("key") || !key_of(j["key"], key)) {
    problem =
        label + " key: " + (j.contains("key") ? shown(j["key"]) + " is not a team key" : "missing");
    return false;
  }
  return true;
}

bool import_json(const std::string& text, const std::string& label, const BB_TFB& current,
                 BB_TFB& out, std::string& key, std::vector<std::string>& problems) {
  const std::size_t before = problems.size();
  json j;
  std::string problem;
  if (!parse_export(text, label, j, problem)) {
    problems.push_back(problem);
    return false;
  }
  out = current;
  const json flat = j.flatten();
  std::set<std::string> seen;
  std::unordered_map<std::string, std::string> tails;
  bool key_seen = false;
  for (const auto& [pointer, v] : flat.items()) {
    const auto field = fields_by_pointer().find(pointer);
    if (field != fields_by_pointer().end()) {
      seen.insert(pointer);
      const std::string problem = store(*field->second, v, current, out);
      if (!problem.empty())
        problems.push_back(label + " " + field->second->name + ": " + shown(v) + " " + problem);
    } else if (pointer == "/format" || (pointer == "/uncovered" && v.is_null())) {
    } else if (pointer == "/key") {
      key_seen = true;
      if (!key_of(v, key)) problems.push_back(label + " key: " + shown(v) + " is not a team key");
    } else if (pointer.rfind("/uncovered/", 0) == 0 &&
               texts_by_name().count(pointer.substr(11)) != 0) {
      std::string bytes;
      if (!v.is_string() || !from_hex(v.get<std::string>(), bytes))
        problems.push_back(label + " uncovered." + pointer.substr(11) + ": " + shown(v) +
                           " is not hex");
      else
        tails[pointer.substr(11)] = bytes;
    } else {
      problems.push_back(label + " " + pointer + ": unknown key");
    }
  }
  if (!key_seen) problems.push_back(label + " key: missing");
  for (const Field& f : record_fields())
    if (seen.count(f.pointer) == 0) problems.push_back(label + " " + f.name + ": missing");
  if (problems.size() != before) return false;
  for (const Field& f : record_fields()) {
    if (f.kind != Kind::text) continue;
    const auto t = tails.find(f.name);
    const std::string tail =
        t != tails.end() ? t->second : std::string(tail_of(f, out).size(), '\0');
    const std::string problem = store_tail(f, out, tail);
    if (!problem.empty())
      problems.push_back(label + " uncovered." + f.name + ": '" + to_hex(tail) + "' " + problem);
  }
  return problems.size() == before;
}

}  // namespace filetool
