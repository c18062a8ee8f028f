// A team record as JSON: every field by name, numbers as numbers, texts as
// UTF-8, and the bytes after a text's end (which no field names) as hex under
// "uncovered", so that an unchanged export imports back byte for byte.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "filetool/record_table.h"
#include "formats/team_record.h"

namespace filetool {

std::string export_json(const BB_TFB& tfb, const std::string& key);

// A parsed export: the document and the key it carries ("" when none).
struct JsonDocument {
  nlohmann::json root;
  std::string key;
};

// Parses text once, bounded: a nesting deeper than any export's, a key
// given twice and a syntax error (with its line and column) are refused,
// as is a document that is not a team export. label names it in problem.
bool parse_json(const std::string& text, const std::string& label, JsonDocument& doc,
                std::string& problem);

// The two steps of parse_json: the text parsed, bounded, into root; and a
// parsed value taken as a team export (an element of a directory
// document's "teams" is one).
bool parse_json_text(const std::string& text, const std::string& label, nlohmann::json& root,
                     std::string& problem);
bool team_document(nlohmann::json root, const std::string& label, JsonDocument& doc,
                   std::string& problem);

// A directory document's text parsed, bounded as parse_json is, one part at
// a time: each top-level member but "teams" whole to on_member, and each
// element of "teams" to on_team as soon as it is whole, so that one team's
// document is held at a time. A callback's false ends the parse (false; the
// callback tells its own problem). False with problem for a syntax error
// (line and column), a bound passed, or a document with no "teams" list.
bool parse_directory_json(
    const std::string& text, const std::string& label,
    const std::function<bool(const std::string& member, nlohmann::json value)>& on_member,
    const std::function<bool(std::size_t index, nlohmann::json team)>& on_team,
    std::string& problem);

// The same, the text given piece by piece: more puts the next piece into its
// string and returns false when there is none (having told any reason of
// its own), so that the text is never held whole.
bool parse_directory_json(
    const std::function<bool(std::string&)>& more, const std::string& label,
    const std::function<bool(const std::string& member, nlohmann::json value)>& on_member,
    const std::function<bool(std::size_t index, nlohmann::json team)>& on_team,
    std::string& problem);

// Reads a parsed export over current into out. A partial document (only
// some fields; slots as an array's first elements or as an object's keys)
// changes only what it carries. Every problem is added to problems with its
// place and its value (cut short); false when there is any.
bool import_json(const JsonDocument& doc, const std::string& label, const BB_TFB& current,
                 BB_TFB& out, std::vector<std::string>& problems);

// Both in one: text parsed and read over current; key is the key it carries.
bool import_json(const std::string& text, const std::string& label, const BB_TFB& current,
                 BB_TFB& out, std::string& key, std::vector<std::string>& problems);

}  // namespace filetool
