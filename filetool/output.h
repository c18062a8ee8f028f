// Files the user names for output (-o PATH), taken as the shell's > takes
// them: "-" is standard output, a regular file is replaced whole and
// atomically, a symlink is followed to the file it names, and a FIFO, a
// device or a socket is written as a stream. (The game's own files are
// never written so: they go through io/ and its no-symlink rule.)
#pragma once
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace filetool {

// Writes text to path; false, with "zyrtool: cannot write PATH: why" on err,
// when it could not be written whole.
bool write_output(const std::string& path, const std::string& text, std::ostream& out,
                  std::ostream& err);

// The same, the text made piece by piece: next points piece at the next
// piece (kept by next until it is called again) and returns false when
// there is none. A file is replaced only once every piece is in it; a
// stream gets each piece as it is made.
using Pieces = std::function<bool(std::string_view& piece)>;
bool write_output(const std::string& path, const Pieces& next, std::ostream& out,
                  std::ostream& err);

// Standard output as a stream that remembers why a write failed (a full
// disk, a closed descriptor), so the command can end with the reason.
class StandardOutput : public std::ostream {
 public:
  StandardOutput();
  ~StandardOutput() override;
  // Flushes; the errno of the first failed write, 0 when all went out.
  int finish();

 private:
  class Buffer;
  Buffer* buffer_;
};

// Flushes out and, when it did not take everything, tells err ("zyrtool:
// cannot write to standard output: No space left on device") and returns false.
bool standard_output_ok(StandardOutput& out, std::ostream& err);

}  // namespace filetool
