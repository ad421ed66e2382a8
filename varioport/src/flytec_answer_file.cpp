// Writing the answer file and reading it back by lines.
#include "flytec_answer_file.h"

#include <string>
#include <vector>

namespace tv::varioport {

namespace {
// The number of bytes each fread in ForEachLine asks for. A line may span two chunks because the
// line being built persists between reads.
constexpr size_t kReadChunk = 65536;
}  // namespace

AnswerFile::~AnswerFile() {
  if (file_) std::fclose(file_);
}

// Any file already open is closed first and its result ignored. failed_ is reset, so each transfer
// starts with a clean record. A null path fails.
bool AnswerFile::Create(const char* path) {
  if (file_) std::fclose(file_);
  file_ = path ? std::fopen(path, "wb") : nullptr;
  failed_ = file_ == nullptr;
  return file_ != nullptr;
}

// Once a write has failed, later bytes are dropped, and Close reports the failure.
void AnswerFile::Append(const uint8_t* data, size_t n) {
  if (!file_ || failed_ || n == 0) return;
  if (std::fwrite(data, 1, n, file_) != n) failed_ = true;
}

// file_ is cleared whatever fclose returns, so a second Close returns false.
bool AnswerFile::Close() {
  if (!file_) return false;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return closed && !failed_;
}

bool ForEachLine(const char* path, const std::function<bool(std::string_view)>& take,
                 bool takeUnended) {
  std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (!file) return false;
  std::vector<char> chunk(kReadChunk);
  std::string line;
  bool cut = false;  // the line reached kMaxAnswerLine
  bool more = true;  // `take` wants further lines
  // Hands over the line gathered so far.
  auto finish = [&] {
    std::string_view text(line);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    more = take(text);
    line.clear();
    cut = false;
  };
  // Example: "ab\r\ncd" gives "ab", then "cd" only when takeUnended is set. A line that reaches
  // kMaxAnswerLine sets cut, and its bytes up to the next line feed are skipped.
  while (more) {
    const size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
    for (size_t i = 0; i < got && more; ++i) {
      const char c = chunk[i];
      if (c == '\n') {
        finish();
      } else if (!cut) {
        line.push_back(c);
        cut = line.size() >= kMaxAnswerLine;
      }
    }
    if (got < chunk.size()) break;
  }
  const bool failed = std::ferror(file) != 0;
  if (more && !failed && takeUnended && !line.empty()) finish();  // no line feed after it
  std::fclose(file);
  return !failed;
}

}  // namespace tv::varioport
