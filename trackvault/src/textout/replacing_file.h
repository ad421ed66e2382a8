// A file written through a large buffer that replaces the file at its path
// only when every byte was written: the bytes go to a temporary file beside
// it (with the old file's mode), renamed over the old file at Commit. A
// failed write, or a folder that takes no new file, leaves the old file
// whole. A path that names a symbolic link replaces the file the link leads
// to (through any chain of links; a link to nothing creates the file it
// names), and the link stays. A file the process may not write is not
// replaced. Every file the store writes goes through it; Line ends text
// lines with CR LF, as every text file of the store.
#ifndef TRACKVAULT_TEXTOUT_REPLACING_FILE_H
#define TRACKVAULT_TEXTOUT_REPLACING_FILE_H

#include <cstddef>
#include <string>
#include <string_view>

namespace tv {

class ReplacingFile {
 public:
  ReplacingFile();
  ~ReplacingFile();  // abandons an uncommitted file
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Starts the file that will replace `path`; false if it cannot be created,
  // or `path` leads to an existing file the process may not write or to a
  // loop of links.
  bool Create(const char* path);
  // Room for n bytes (n at most kMaxReserve) at the end of the text; write
  // them, then Advance by the bytes used.
  static constexpr size_t kMaxReserve = 4096;
  char* Reserve(size_t n);
  void Advance(size_t n) { used_ += n; }
  void Write(std::string_view text);
  // Writes text followed by CR LF.
  void Line(std::string_view text);
  // False once a write has failed (later writes are dropped).
  bool ok() const { return !failed_; }
  // Flushes and puts the file in place; false (old file kept) on any error.
  bool Commit();

 private:
  // Drops the new file.
  void Abandon();
  void Flush();
  void WriteAll(const char* data, size_t size);

  int fd_ = -1;
  bool failed_ = false;
  std::string target_;
  std::string temp_;
  char* buffer_ = nullptr;
  size_t used_ = 0;
};

}  // namespace tv

#endif
