/*
 * Gathers output in a 256 KiB heap buffer and passes it to platform calls that fill a temporary
 * file and put it in place at Commit. Calls run Create, then Reserve with Advance or Write and
 * Line, then Commit; destruction or another Create abandons an uncommitted file. The first failed
 * write sets failed_, which skips later writes and makes Commit fail.
 */
#include "textout/replacing_file.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "tv/platform.h"

namespace tv {
namespace {

constexpr size_t kBufferSize = 1 << 18;  // bytes handed to the system per write

}  // namespace

ReplacingFile::ReplacingFile() = default;

ReplacingFile::~ReplacingFile() {
  Abandon();
  delete[] buffer_;
}

bool ReplacingFile::Create(const char* path) {
  Abandon();
  if (!path || !*path) return false;
  // The buffer is kept across Create calls and freed only by the destructor.
  if (!buffer_) buffer_ = new (std::nothrow) char[kBufferSize];
  if (!buffer_) return false;
  failed_ = false;
  used_ = 0;
  char target[PATH_MAX], temp[PATH_MAX];
  fd_ = PlatformOpenReplacement(path, ".tvout", target, sizeof target, temp, sizeof temp);
  if (fd_ < 0) return false;
  target_ = target;
  temp_ = temp;
  return true;
}

char* ReplacingFile::Reserve(size_t n) {
  if (used_ + n > kBufferSize) Flush();
  return buffer_ + used_;
}

void ReplacingFile::Write(std::string_view text) {
  // Flushing first keeps the file's bytes in order when a large text bypasses the buffer.
  if (text.size() >= kBufferSize) {  // a block of points: straight to the file
    Flush();
    WriteAll(text.data(), text.size());
    return;
  }
  while (!text.empty()) {
    const size_t n = text.size() < kMaxReserve ? text.size() : kMaxReserve;
    std::memcpy(Reserve(n), text.data(), n);
    Advance(n);
    text.remove_prefix(n);
  }
}

void ReplacingFile::Line(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void ReplacingFile::Flush() {
  WriteAll(buffer_, used_);
  used_ = 0;
}

void ReplacingFile::WriteAll(const char* data, size_t size) {
  if (!failed_ && fd_ >= 0) failed_ = PlatformWriteAll(fd_, data, size) != 0;
}

bool ReplacingFile::Commit() {
  if (fd_ < 0) return false;
  Flush();
  const int failure =
      PlatformCommitReplacement(fd_, temp_.c_str(), target_.c_str(), failed_ ? EIO : 0);
  // fd_ is cleared on success or failure, so the destructor's Abandon then does nothing.
  fd_ = -1;
  temp_.clear();
  return failure == 0;
}

void ReplacingFile::Abandon() {
  if (fd_ >= 0) PlatformAbandonReplacement(fd_, temp_.c_str());
  fd_ = -1;
  temp_.clear();
  used_ = 0;
}

}  // namespace tv
