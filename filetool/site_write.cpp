// zyrtool site: the pages written to a new folder beside the target and
// renamed into place whole, so a half-written site never replaces a whole one.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "filetool/site.h"

namespace filetool {

namespace fs = std::filesystem;

namespace {

// Marks a folder as one this command wrote, so a later run may replace it;
// any other folder of files is never replaced.
constexpr const char* kMarker = ".zyrtool-site";

bool write_file(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) return false;
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  f.close();
  return !f.fail();
}

bool replaceable(const fs::path& out, std::string& why) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(out, ec);
  if (!fs::exists(st)) return true;
  if (!fs::is_directory(st)) {
    why = "it is not a folder";
    return false;
  }
  if (fs::exists(out / kMarker, ec) || fs::is_empty(out, ec)) return true;
  why = "it is a folder this command did not write";
  return false;
}

}  // namespace

int run_site(const Context& c, const std::string& out_dir) {
  site::Model m;
  if (!site::read_model(c, m)) return 1;
  const std::map<std::string, std::string> pages = site::make_pages(m);

  std::error_code ec;
  const fs::path out = fs::absolute(fs::path(out_dir), ec).lexically_normal();
  fs::path target = out;
  if (!target.has_filename()) target = target.parent_path();
  std::string why;
  if (!replaceable(target, why)) {
    c.err << "zyrtool: " << out_dir << " is not replaced: " << why << "; nothing written\n";
    return 1;
  }
  const fs::path parent = target.parent_path();
  if (!fs::is_directory(parent, ec)) {
    c.err << "zyrtool: " << parent.string() << " is not a folder; nothing written\n";
    return 1;
  }
  std::string tmpl = (parent / (target.filename().string() + ".tmp-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) {
    c.err << "zyrtool: a folder cannot be made beside " << out_dir << ": " << std::strerror(errno)
          << "; nothing written\n";
    return 1;
  }
  const fs::path tmp = tmpl;
  bool ok = write_file(tmp / kMarker, "");
  for (const auto& [path, bytes] : pages)
    if (ok && !write_file(tmp / path, bytes)) ok = false;
  if (ok)
    fs::permissions(tmp,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    ec);
  if (!ok) {
    c.err << "zyrtool: the site cannot be written beside " << out_dir << "; nothing replaced\n";
    fs::remove_all(tmp, ec);
    return 1;
  }
  // The old site and the new one change places in one step; the old one is
  // then removed.
  if (fs::exists(fs::symlink_status(target, ec))) {
    if (renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
      c.err << "zyrtool: " << out_dir << " cannot be replaced: " << std::strerror(errno)
            << "; nothing replaced\n";
      fs::remove_all(tmp, ec);
      return 1;
    }
    fs::remove_all(tmp, ec);
  } else if (std::rename(tmp.c_str(), target.c_str()) != 0) {
    c.err << "zyrtool: " << out_dir << " cannot be made: " << std::strerror(errno) << "\n";
    fs::remove_all(tmp, ec);
    return 1;
  }
  std::size_t html = 0;
  for (const auto& [path, bytes] : pages) html += path.size() > 5 && path.ends_with(".html");
  c.out << "site: " << html << " pages in " << out_dir << "\n";
  for (const std::string& s : m.not_shown) c.err << "zyrtool: not shown: " << s << "\n";
  return m.not_shown.empty() ? 0 : 1;
}

}  // namespace filetool
