/*
 * Saves the current frame as a PNG in a per-user folder and hands back the bare file name. The
 * folder is worked out afresh for each shot from the home directory and the user-dirs.dirs file,
 * then created if missing. A free name is claimed on disk before the frame is written to it, and
 * failures come back as an empty string with the reason in error.
 */
#include "platform/backends/sdl_shot.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/backends/png_frame.h"
#include "platform/platform.h"

namespace platform::sdl {
namespace {

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs: the value with
// $HOME put in, "" when the file does not name one.
std::string pictures_from_user_dirs(const std::string& home_dir) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative or empty XDG_CONFIG_HOME is ignored in favour of .config under the home folder.
  const std::string file =
      (config && *config == '/' ? std::string(config) : home_dir + "/.config") + "/user-dirs.dirs";
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    if (line.compare(0, key.size(), key) != 0) continue;
    const size_t end = line.find('"', key.size());
    if (end == std::string::npos) return "";
    std::string value = line.substr(key.size(), end - key.size());
    // Five is the length of "$HOME": with home /home/u, "$HOME/Pics" becomes /home/u/Pics.
    if (value.compare(0, 5, "$HOME") == 0) value = home_dir + value.substr(5);
    // The first matching line decides; an empty or relative value makes the caller fall back to
    // Pictures.
    return value.empty() || value[0] != '/' ? "" : value;
  }
  return "";
}

}  // namespace

std::string screenshot_folder() {
  const std::string h = platform::home_directory();
  if (h.empty()) return "";
  std::string pictures = pictures_from_user_dirs(h);
  if (pictures.empty()) pictures = h + "/Pictures";
  return pictures + "/zyr";
}

std::string write_screenshot(const std::string& program, std::string& error) {
  const std::string folder = screenshot_folder();
  if (folder.empty()) {
    error = "no home folder";
    return "";
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = folder + ": " + ec.message();
    return "";
  }
  const time_t now = ::time(nullptr);
  tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // A second shot within the same second gets a number; an existing file is
  // never written over.
  for (int n = 1; n < 100; ++n) {
    const std::string name =
        program + "-" + stamp + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".png";
    const std::string path = folder + "/" + name;
    // O_EXCL makes the existence check and the creation one step, so two shots cannot claim the
    // same name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) continue;
    ::close(fd);
    if (!write_frame_png(path, error)) {
      ::unlink(path.c_str());
      return "";
    }
    return name;
  }
  error = "too many screenshots in this second";
  return "";
}

}  // namespace platform::sdl
