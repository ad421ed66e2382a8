// The line reader. The window holds file bytes [validBytes_) from the start of
// the buffer; when the read position passes the middle of a full window the
// second half moves onto the first and the file's next 16384 bytes follow.
#include "tvtext/if_txt_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "tv/platform.h"

namespace {

constexpr const char* kCaption = "IFTxtFile";

// Reads until `bytes` arrived, the file ended or a read failed; returns the
// bytes read (a failed read counts as the end of the file).
int32_t ReadFully(int fd, char* dst, int32_t bytes) {
  int32_t got = 0;
  while (got < bytes) {
    ssize_t n = ::read(fd, dst + got, static_cast<size_t>(bytes - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<int32_t>(n);
  }
  return got;
}

void SetEmpty(char* dest, int32_t size) {
  if (dest && size > 0) dest[0] = '\0';
}

}  // namespace

IFTxtFile::IFTxtFile(uint16_t separator)
    : fd_(-1),
      buffer_(new (std::nothrow) char[kWindowSize]()),
      windowSize_(kWindowSize),
      readPos_(0),
      validBytes_(0),
      separator_(separator),
      lineCount_(-1) {}

IFTxtFile::~IFTxtFile() {
  Close();
  delete[] buffer_;
}

int32_t IFTxtFile::Open(const char* path) {
  if (fd_ >= 0 || !path || !buffer_) return 0;
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  fd_ = fd;
  validBytes_ = ReadFully(fd_, buffer_, windowSize_);
  lineCount_ = -1;
  return 1;
}

int32_t IFTxtFile::GetLineCount() {
  if (fd_ < 0) return 0;
  if (lineCount_ >= 0) return lineCount_;
  // A pass of its own over the file, so that the window and the position of
  // the lines still to read stay as they are whenever the count is asked.
  std::vector<char> block(static_cast<size_t>(windowSize_));
  int64_t count = 0;
  off_t offset = 0;
  for (;;) {
    ssize_t n = ::pread(fd_, block.data(), block.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (separator_ <= 0xFF) {
      count += std::count(block.data(), block.data() + n, static_cast<char>(separator_));
    }
    offset += n;
  }
  lineCount_ = static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
  return lineCount_;
}

bool IFTxtFile::HasSeparator() {
  if (fd_ < 0 || separator_ > 0xFF) return false;
  if (readPos_ == 0 && std::memchr(buffer_, separator_, static_cast<size_t>(validBytes_))) {
    return true;
  }
  if (readPos_ == 0 && validBytes_ < windowSize_) return false;  // the whole file is in the window
  return GetLineCount() > 0;
}

int32_t IFTxtFile::ReadLine(char* dest, int32_t size) {
  if (fd_ < 0) {
    SetEmpty(dest, size);
    return 0;
  }
  if (size >= kHalfWindow) {
    PlatformMessageBox(kCaption, "Too big buffer");
    SetEmpty(dest, size);
    return -1;
  }
  if (validBytes_ < windowSize_ && readPos_ >= validBytes_) return -1;
  const char* start = buffer_ + readPos_;
  const void* hit = separator_ <= 0xFF ? std::memchr(start, separator_,
                                                     static_cast<size_t>(validBytes_ - readPos_))
                                       : nullptr;
  const int32_t i =
      hit ? static_cast<int32_t>(static_cast<const char*>(hit) - buffer_) : validBytes_;
  if (i == windowSize_) {
    PlatformMessageBox(kCaption, "Buffer Over Flow");
    SetEmpty(dest, size);
    return -1;
  }
  // Only the carriage return of a CR LF pair goes with the separator; a last
  // line without separator is whole.
  int32_t end = i;
  if (hit && i > readPos_ && buffer_[i - 1] == '\r') --end;
  const int32_t length = end - readPos_;
  if (!dest || length >= size) {
    SetEmpty(dest, size);
    return -1;
  }
  std::memcpy(dest, start, static_cast<size_t>(length));
  dest[length] = '\0';
  readPos_ = i + 1;
  Refill();
  return length;
}

void IFTxtFile::Refill() {
  if (validBytes_ != windowSize_ || readPos_ <= kHalfWindow) return;
  std::memcpy(buffer_, buffer_ + kHalfWindow, kHalfWindow);
  readPos_ -= kHalfWindow;
  validBytes_ = kHalfWindow + ReadFully(fd_, buffer_ + kHalfWindow, kHalfWindow);
}

void IFTxtFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  readPos_ = 0;
  validBytes_ = 0;
}
