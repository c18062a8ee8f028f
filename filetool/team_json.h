// A team record as JSON: every field by name, numbers as numbers, texts as
// UTF-8, and the bytes after a text's end (which no field names) as hex under
// "uncovered", so that an unchanged export imports back byte for byte.
#pragma once
#include <string>
#include <vector>

#include "formats/team_record.h"

namespace filetool {

inline constexpr const char* kJsonFormat = "zyrtool team 1";

std::string export_json(const BB_TFB& tfb, const std::string& key);

// The key an export names; false with problem when the text is not an
// export or names no key.
bool json_key(const std::string& text, const std::string& label, std::string& key,
              std::string& problem);

// Reads an export (label names it in messages) over current: out is the
// record it describes and key the key it names. Every problem is added to
// problems with its place and value; false when there is any.
bool import_json(const std::string& text, const std::string& label, const BB_TFB& current,
                 BB_TFB& out, std::string& key, std::vector<std::string>& problems);

}  // namespace filetool
