/*
 * Buffers output for a temporary replacement file and puts it in place of the target only on
 * Commit. Create opens the temporary file and sets up a 256 KiB buffer. Write copies text into it
 * in pieces through Reserve and Advance, and Flush hands the buffer to the system. The first write
 * failure is kept, later writes are skipped, and the failure is reported by Commit. Abandon, which
 * the destructor also calls, drops an uncommitted temporary file.
 */
#include "host/files/output_file.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include "tv/platform.h"

namespace tavrel {
namespace {

// 1 << 18 is 262144 bytes.
constexpr size_t kBufferSize = 1 << 18;  // bytes handed to the system per write

}  // namespace

OutputFile::~OutputFile() {
  Abandon();
}

bool OutputFile::Create(const std::string& path, std::string* error) {
  // Abandon first, so reusing the object for a new path drops any uncommitted temporary file from
  // earlier.
  Abandon();
  char target[PATH_MAX], temp[PATH_MAX];
  // Opens a temporary file marked ".tavrel" and returns both the resolved target name and the
  // temporary name, which Commit needs later.
  fd_ = PlatformOpenReplacement(path.c_str(), ".tavrel", target, sizeof target, temp, sizeof temp);
  if (fd_ < 0) {
    *error = WriteFailureReason(errno);
    return false;
  }
  target_ = target;
  temp_ = temp;
  buffer_.resize(kBufferSize);
  used_ = 0;
  failure_ = 0;
  return true;
}

void OutputFile::Write(std::string_view text) {
  while (!text.empty()) {
    // Pieces of at most kMaxReserve bytes, the most Reserve hands out at once; text of 2.5 times
    // that size goes in three pieces.
    const size_t n = text.size() < kMaxReserve ? text.size() : kMaxReserve;
    char* p = Reserve(n);
    std::memcpy(p, text.data(), n);
    Advance(p + n);
    text.remove_prefix(n);
  }
}

void OutputFile::Flush() {
  // After a failure, nothing more is written, but used_ is still reset so the buffer keeps being
  // reused.
  if (failure_ == 0 && fd_ >= 0) failure_ = PlatformWriteAll(fd_, buffer_.data(), used_);
  used_ = 0;
}

bool OutputFile::Commit(std::string* error) {
  // Without a successful Create this returns false and leaves *error unchanged.
  if (fd_ < 0) return false;
  Flush();
  // The failure kept so far is passed along, and the call's result becomes the final failure
  // value.
  failure_ = PlatformCommitReplacement(fd_, temp_.c_str(), target_.c_str(), failure_);
  // Cleared so that the destructor's Abandon cannot touch a committed file; a second Commit
  // returns false.
  fd_ = -1;
  temp_.clear();
  if (failure_ != 0) *error = WriteFailureReason(failure_);
  return failure_ == 0;
}

void OutputFile::Abandon() {
  if (fd_ >= 0) PlatformAbandonReplacement(fd_, temp_.c_str());
  fd_ = -1;
  temp_.clear();
  used_ = 0;
}

bool WriteWholeFile(const std::string& path, std::string_view text, std::string* error) {
  OutputFile file;
  if (!file.Create(path, error)) return false;
  file.Write(text);
  return file.Commit(error);
}

std::string WriteFailureReason(int errorNumber) {
  switch (errorNumber) {
    case ELOOP:
      return "a loop of symbolic links";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EINVAL:
      return "not a regular file";
    case 0:
      return "the system gave no reason";
    default: {
      // The system's own words, as a clause: "No space left on device"
      // becomes "no space left on device".
      std::string text = std::strerror(errorNumber);
      // Only the first letter is lowered; the rest of the system's message stays as it is.
      if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
      return text;
    }
  }
}

}  // namespace tavrel
