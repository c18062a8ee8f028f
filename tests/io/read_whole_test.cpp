#include "io/read_whole.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/scratch_dir.h"

using namespace io;
namespace fs = std::filesystem;

// Each kind of path a data file's name can turn out to be: only a regular
// file within the bound is read; everything else is refused at once (a FIFO
// without a writer, a device, a sparse file of gigabytes) without reading it.
TEST(ReadWhole, OnlyRegularFilesWithinTheBound) {
  ScratchDir d;
  d.write("SMALL.BIN", {1, 2, 3, 4});
  d.write("EMPTY.BIN", {});
  ASSERT_EQ(::mkfifo(d.path("PIPE").c_str(), 0600), 0);
  fs::create_directory(d.path("FOLDER"));
  fs::create_symlink(d.path("SMALL.BIN"), d.path("LINK.BIN"));
  fs::create_symlink("/dev/zero", d.path("ZERO.BIN"));
  {
    FILE* f = std::fopen(d.path("SPARSE.BIN").c_str(), "wb");
    ASSERT_TRUE(f);
    ASSERT_EQ(::ftruncate(fileno(f), 3LL << 30), 0);
    std::fclose(f);
  }
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sock_path = d.path("SOCK");
  ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
  std::copy(sock_path.begin(), sock_path.end(), addr.sun_path);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  struct Row {
    const char* name;
    std::size_t max;
    Links links;
    Error error;
    std::size_t size;
  };
  for (Row r : {
           Row{"SMALL.BIN", 4, Links::follow, Error::none, 4},
           Row{"SMALL.BIN", 3, Links::follow, Error::too_large, 0},
           Row{"EMPTY.BIN", 0, Links::follow, Error::none, 0},
           Row{"NONE.BIN", 100, Links::follow, Error::cannot_open, 0},
           Row{"LINK.BIN", 100, Links::follow, Error::none, 4},
           Row{"LINK.BIN", 100, Links::refuse, Error::cannot_open, 0},
           Row{"ZERO.BIN", 100, Links::follow, Error::not_regular, 0},
           Row{"ZERO.BIN", 100, Links::refuse, Error::cannot_open, 0},
           Row{"PIPE", 100, Links::follow, Error::not_regular, 0},
           Row{"FOLDER", 100, Links::follow, Error::not_regular, 0},
           Row{"SOCK", 100, Links::follow, Error::cannot_open, 0},
           Row{"SPARSE.BIN", 1 << 20, Links::follow, Error::too_large, 0},
       }) {
    std::vector<uint8_t> out{9, 9};
    Status s = read_whole(d.path(r.name), r.max, out, r.links);
    EXPECT_EQ(s.error, r.error) << r.name << " max " << r.max;
    EXPECT_EQ(out.size(), r.size) << r.name;
    if (!s.ok()) {
      EXPECT_EQ(s.file, r.name);
    }
  }
  ::close(sock);
  std::string text;
  ASSERT_TRUE(read_whole(d.path("SMALL.BIN"), 4, text).ok());
  EXPECT_EQ(text, std::string("\1\2\3\4"));
}

// The bound holds while reading, not only by the size the file states: a
// file of /proc says it is empty and still has bytes to give.
TEST(ReadWhole, BoundHoldsWhenTheStatedSizeIsWrong) {
  std::vector<uint8_t> out;
  ASSERT_EQ(fs::file_size("/proc/self/status"), 0u);
  EXPECT_EQ(read_whole("/proc/self/status", 16, out).error, Error::too_large);
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(read_whole("/proc/self/status", 1 << 20, out).ok());
  EXPECT_GT(out.size(), 16u);
}
