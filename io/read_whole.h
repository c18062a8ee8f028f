// The one whole-file reader of the programs: a bounded read of a regular
// file, for the pictures and fonts, the team index, the journal and the
// history entries, and the files zyrtool imports and checks.
//
// Invariants:
//   - It never changes the file, and never blocks: the path is opened with
//     O_NONBLOCK and checked with fstat before a byte is read, so a FIFO, a
//     device, a socket or a folder named in place of a file is refused at
//     once (a FIFO without a writer would otherwise wait for ever).
//   - It reads at most max_bytes + 1 bytes, whatever the file's size says, so
//     a huge or growing file costs no more memory than the bound.
//   - With Links::refuse a symbolic link in the last part of the path is
//     refused (O_NOFOLLOW): for files of our own that a link must not
//     redirect.
//   - out holds the file's bytes only when the result is ok; on a failure it
//     is empty.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/status.h"

namespace io {

// Whether read_whole follows a symbolic link in the last part of the path.
enum class Links { follow, refuse };

// Opens the regular file at path for reading, never waiting on what stands
// in its place (O_NONBLOCK, then fstat into st): the descriptor, or -1 with
// errno set, errno 0 when the path is there but no regular file.
int open_regular(const std::string& path, struct stat& st, Links links = Links::follow);

// Reads the whole of the regular file at path into out: ok, or
//   cannot_open  the path cannot be opened (err says why: missing, no
//                permission; ELOOP for a link when links is refuse);
//   not_regular  a folder, a device, a FIFO or a socket;
//   too_large    more than max_bytes;
//   short_read   a read failed (err says why).
// The status names the path's base name.
Status read_whole(const std::string& path, std::size_t max_bytes, std::vector<uint8_t>& out,
                  Links links = Links::follow);
Status read_whole(const std::string& path, std::size_t max_bytes, std::string& out,
                  Links links = Links::follow);

}  // namespace io
