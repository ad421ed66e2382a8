// A file the host writes that replaces the file at its path only when every
// byte was written: the bytes go through a large buffer into a new file
// beside the target (with the old file's mode), renamed over it at Commit.
// A path that names a symbolic link replaces the file the link leads to and
// the link stays; a file the process may not write is not replaced.
#ifndef TAVREL_OUTPUT_FILE_H
#define TAVREL_OUTPUT_FILE_H

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrel {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // drops a file that was not committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts the file that will replace `path`; false with the reason (a few
  // words) in *error when it cannot be made.
  bool Create(const std::string& path, std::string* error);
  // Room for n bytes (at most kMaxReserve) at the end of the text: write
  // them, then call Advance with the end of what was written.
  static constexpr size_t kMaxReserve = 4096;
  char* Reserve(size_t n) {
    if (used_ + n > buffer_.size()) Flush();
    return buffer_.data() + used_;
  }
  void Advance(const char* end) { used_ = static_cast<size_t>(end - buffer_.data()); }
  void Write(std::string_view text);
  // Flushes and puts the file in place; false with the reason in *error
  // (and the old file kept) when a write or the rename failed.
  bool Commit(std::string* error);

 private:
  void Flush();
  void Abandon();

  int fd_ = -1;
  int failure_ = 0;  // errno of the first failed write, 0 while none failed
  std::string target_, temp_;
  std::string buffer_;
  size_t used_ = 0;
};

// Writes text as the whole file at path, replacing it as OutputFile does;
// false with the reason (a few words) in *error.
bool WriteWholeFile(const std::string& path, std::string_view text, std::string* error);

// Why a file could not be written, in a few words, from the system's error
// number: "permission denied", "not a regular file", "no space left on
// device".
std::string WriteFailureReason(int errorNumber);

}  // namespace tavrel

#endif
