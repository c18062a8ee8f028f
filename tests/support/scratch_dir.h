// A fresh directory per test for the file tests, and byte helpers.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "io/file_io.h"

// Lives within one running test, whose suite and test name, with the process id, name the folder.
// The observer holds this object's address and the destructor deletes the folder, so don't copy or
// move it.
struct ScratchDir {
  std::filesystem::path dir;
  std::vector<std::string> writes;  // "NAME offset length", from the observer

  ScratchDir() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::path(testing::TempDir()) /
          (std::string("formats_") + info->test_suite_name() + "_" + info->name() + "_" +
           std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    io::set_write_observer([this](const std::string& name, long offset, long length) {
      writes.push_back(name + " " + std::to_string(offset) + " " + std::to_string(length));
    });
  }
  ~ScratchDir() {
    // Unhooked first, since the callback appends to writes, which is about to be destroyed.
    io::set_write_observer(nullptr);
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// Appends the bytes of a record to a byte vector.
template <typename Record>
void append_bytes(std::vector<uint8_t>& out, const Record& r) {
  // Copies the object as it lies in memory, padding and host byte order included.
  const auto* p = reinterpret_cast<const uint8_t*>(&r);
  out.insert(out.end(), p, p + sizeof r);
}
