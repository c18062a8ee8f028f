/*
 * Moves one team between memory and a two-record extract file. Reading ends in parse_extract, so
 * bytes from disk and bytes already in memory meet the same size test. Writing goes through a
 * ReplaceFile, whose commit must succeed before the writes are reported. The two name helpers open
 * no file.
 */
#include "formats/extract_file.h"

#include <cstdio>
#include <cstring>

#include "formats/field.h"
#include "io/replace.h"

namespace formats {

using io::File;
using io::ReplaceFile;
using io::report_write;
using io::system_failure;

Error extract_file_name(std::string_view key, std::string& name) {
  name.clear();
  // mended: a name built from data never leaves the working directory.
  for (char c : key) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return Error::invalid_data;
  }
  if (key.find("..") != std::string_view::npos) return Error::invalid_data;
  // With no space in the key, find gives npos and substr keeps the whole key: "ATL94" becomes
  // "ATL94.RLD".
  std::string_view stem = key.substr(0, key.find(' '));
  if (stem.empty() || stem[0] == '.') return Error::invalid_data;  // no hidden files either
  name = std::string(stem) + ".RLD";
  return Error::none;
}

bool extract_matches_slot(std::string_view file_name, std::string_view slot_key) {
  if (file_name.size() < 3 || slot_key.size() < 3) return false;
  return equal_nocase(file_name.substr(0, 3), slot_key.substr(0, 3));
}

Status write_extract(const std::string& path, const STANDINGS& sd, const BB_TFB& tfb) {
  ReplaceFile f(path);
  if (!f) return f.status();
  if (std::fwrite(&sd, sizeof sd, 1, f.get()) != 1 ||
      std::fwrite(&tfb, sizeof tfb, 1, f.get()) != 1) {
    const std::size_t slash = path.rfind('/');
    return system_failure(Error::write_failed,
                          slash == std::string::npos ? path : path.substr(slash + 1));
  }
  if (Status s = f.commit(); !s.ok()) return s;
  // Reported after the commit, so a failed commit reports no write.
  report_write(path, 0, sizeof sd);
  report_write(path, sizeof sd, sizeof tfb);
  return {};
}

Error parse_extract(const uint8_t* data, std::size_t size, STANDINGS& sd, BB_TFB& tfb) {
  // Tested before either copy, so a short input cannot change sd and leave tfb as it was.
  if (size < kExtractSize) return Error::short_read;
  std::memcpy(&sd, data, sizeof sd);
  std::memcpy(&tfb, data + sizeof sd, sizeof tfb);
  return Error::none;
}

Error read_extract(const std::string& path, STANDINGS& sd, BB_TFB& tfb) {
  File f(path, "rb");
  if (!f) return Error::cannot_open;
  uint8_t bytes[kExtractSize];
  // A read error is not told apart from a short file: both give a small count, which parse_extract
  // turns into short_read.
  std::size_t got = std::fread(bytes, 1, sizeof bytes, f.get());
  return parse_extract(bytes, got, sd, tfb);
}

}  // namespace formats
