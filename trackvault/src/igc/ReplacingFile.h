// A file written beside its target under a temporary name and renamed over
// the target only when every write succeeded: a failed write leaves an
// existing file as it was.
#ifndef TRACKVAULT_IGC_REPLACINGFILE_H
#define TRACKVAULT_IGC_REPLACINGFILE_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace tv::igc {

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();  // removes the temporary file unless committed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary file in the target's folder. False on failure.
  bool Open(const char* target);
  // Appends bytes; a failure is remembered and fails Commit.
  void Write(std::string_view bytes);
  // Closes the temporary file and renames it over the target. False, with
  // the target untouched, when any step failed.
  bool Commit();

 private:
  void Discard();

  std::string target_;
  std::string temp_;
  std::FILE* stream_ = nullptr;
  bool ok_ = false;
};

}  // namespace tv::igc

#endif
