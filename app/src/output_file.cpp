#include "output_file.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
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
    const size_t n = text.size() < kMaxReserve ? text.size() : kMaxReserve;
    char* p = Reserve(n);
    std::memcpy(p, text.data(), n);
    Advance(p + n);
    text.remove_prefix(n);
  }
}

void OutputFile::Flush() {
  size_t done = 0;
  while (done < used_ && failure_ == 0 && fd_ >= 0) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure_ = n < 0 ? errno : ENOSPC;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  used_ = 0;
}

bool OutputFile::Commit(std::string* error) {
  if (fd_ < 0) return false;
  Flush();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && failure_ == 0) failure_ = errno;
  if (failure_ == 0 && std::rename(temp_.c_str(), target_.c_str()) != 0) failure_ = errno;
  if (failure_ != 0) {
    *error = std::strerror(failure_);
    ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  return true;
}

void OutputFile::Abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
  }
  temp_.clear();
  used_ = 0;
}

}  // namespace tavrel
