// A photo in the photo folder that is no photo file (a FIFO without a
// writer, a folder, a socket, a link to an endless device, a huge sparse
// file) never hangs the editor nor fills its memory: the page that shows it
// ends at once in the fatal box of an unreadable photo, which hands over to
// the game as every fatal box does.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/support/memory_limit.h"
#include "tests/teamedit/run.h"

namespace {

namespace fs = std::filesystem;

TEST(PhotoFile, ASpecialFileInPlaceOfAPhotoIsRefusedAtOnce) {
  const struct {
    const char* name;
    std::function<void(const std::string& path)> make;
  } rows[] = {
      {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"folder", [](const std::string& p) { fs::create_directory(p); }},
      {"zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
      {"socket",
       [](const std::string& p) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         ASSERT_LT(p.size(), sizeof addr.sun_path);
         p.copy(addr.sun_path, p.size());
         ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
         ::close(fd);
       }},
      {"sparse",
       [](const std::string& p) {
         scenario::write_file(p, "");
         fs::resize_file(p, 3ULL << 30);
       }},
  };
  for (const auto& row : rows) {
    // Batter 0 of the fixture's ATL94 has photo 100, which the library lacks.
    const std::string dir = te::FixtureDir(std::string("photo-") + row.name);
    const std::string photo = dir + "/PHOTOS/PP000100.GIF";
    fs::remove(photo);
    // A socket's path must be short: it is made in the folder, by name.
    const auto home = fs::current_path();
    fs::current_path(dir + "/PHOTOS");
    row.make("PP000100.GIF");
    fs::current_path(home);
    const int status = memory_limit::run_capped(256u << 20, [&] {
      std::vector<std::string> script = te::LoadTeam(0, 0);
      script.push_back("key Enter");  // the fatal box
      const scenario::Result r = te::Run(dir, script);
      const bool told = scenario::has_line(r, "Can't access PP000100.GIF");
      const bool ended = r.status == 0 && scenario::has_line(r, "exec program=\"ZYRGM.EXE\"");
      if (!told || !ended) std::fprintf(stderr, "status %d\n%s", r.status, r.trace.c_str());
      return told && ended ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << row.name;
  }
}

}  // namespace
