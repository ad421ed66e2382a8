// The temporary file a transfer's answer passes through: written block by
// block as it arrives, then read back line by line. Every failure to write
// or read it is reported, so that the transfer can fail.
#ifndef VARIOPORT_FLYTEC_ANSWER_FILE_H
#define VARIOPORT_FLYTEC_ANSWER_FILE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

namespace tv::varioport {

class AnswerFile {
 public:
  AnswerFile() = default;
  ~AnswerFile();
  AnswerFile(const AnswerFile&) = delete;
  AnswerFile& operator=(const AnswerFile&) = delete;

  // Creates or truncates the file at `path`; false when it cannot.
  bool Create(const char* path);
  // Appends the bytes; a failed write is remembered.
  void Append(const uint8_t* data, size_t n);
  // Closes the file: true when it was created and every byte reached it.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

// Lines longer than this are cut there; the rest of such a line is skipped.
inline constexpr size_t kMaxAnswerLine = 4096;

// Hands each line of the file at `path` to `take`, without its line feed
// and a carriage return before it, until `take` returns false or the file
// ends. A last line without a line feed is handed over only when
// `takeUnended` is set (an answer cut inside it holds part of a line).
// False when the file cannot be opened or read.
bool ForEachLine(const char* path, const std::function<bool(std::string_view)>& take,
                 bool takeUnended = true);

}  // namespace tv::varioport

#endif
