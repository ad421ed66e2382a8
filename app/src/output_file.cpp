/*
 * Writes a file through a memory buffer into a replacement file that PlatformOpenReplacement opens
 * for the target; Commit hands it to PlatformCommitReplacement and Abandon discards it. The first
 * failed write is kept in failure_, so later flushes skip writing and Commit reports that error.
 */
#include "output_file.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include "tv/platform.h"

namespace tavrel {
namespace {

constexpr size_t kBufferSize = 1 << 18;  // bytes handed to the system per write

}  // namespace

OutputFile::~OutputFile() {
  Abandon();
}

bool OutputFile::Create(const std::string& path, std::string* error) {
  // Discards any replacement an earlier Create left open.
  Abandon();
  char target[PATH_MAX], temp[PATH_MAX];
  fd_ = PlatformOpenReplacement(path.c_str(), ".tavrel", target, sizeof target, temp, sizeof temp);
  if (fd_ < 0) {
    switch (errno) {
      case ELOOP:
        *error = "a loop of symbolic links";
        break;
      case EACCES:
        *error = "permission denied";
        break;
      case EINVAL:
        *error = "not a regular file";
        break;
      default:
        *error = std::strerror(errno);
    }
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
    // Long texts go through in pieces of at most kMaxReserve bytes, each copied into the room
    // Reserve returns.
    const size_t n = text.size() < kMaxReserve ? text.size() : kMaxReserve;
    char* p = Reserve(n);
    std::memcpy(p, text.data(), n);
    Advance(p + n);
    text.remove_prefix(n);
  }
}

void OutputFile::Flush() {
  if (failure_ == 0 && fd_ >= 0) failure_ = PlatformWriteAll(fd_, buffer_.data(), used_);
  // The buffer is emptied even after a failure; the kept error stops later writes.
  used_ = 0;
}

bool OutputFile::Commit(std::string* error) {
  if (fd_ < 0) return false;
  Flush();
  failure_ = PlatformCommitReplacement(fd_, temp_.c_str(), target_.c_str(), failure_);
  // With fd_ at -1, the destructor's Abandon leaves the committed file alone.
  fd_ = -1;
  temp_.clear();
  if (failure_ != 0) *error = std::strerror(failure_);
  return failure_ == 0;
}

void OutputFile::Abandon() {
  if (fd_ >= 0) PlatformAbandonReplacement(fd_, temp_.c_str());
  fd_ = -1;
  temp_.clear();
  used_ = 0;
}

}  // namespace tavrel
