// Saving to a file: a temporary file beside the target, every write checked,
// renamed over the target only when all succeeded.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "nativefile/NativeFile.h"

namespace tv::native {
namespace {

// Small records are gathered into a buffer of this size before a write; the
// point blocks of a track go to the file directly.
constexpr size_t kBufferSize = 256 * 1024;

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

class FileSink : public ByteSink {
 public:
  explicit FileSink(int fd) : fd_(fd) { buffer_.reserve(kBufferSize); }
  bool Write(const void* data, size_t size) override {
    if (buffer_.size() + size <= kBufferSize) {
      const char* p = static_cast<const char*>(data);
      buffer_.insert(buffer_.end(), p, p + size);
      return true;
    }
    return Flush() && WriteAll(fd_, data, size);
  }
  bool Flush() {
    const bool ok = buffer_.empty() || WriteAll(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok;
  }

 private:
  int fd_;
  std::vector<char> buffer_;
};

// Creates a new file "path.tmpN" beside the target; -1 if it cannot.
int CreateTemp(const std::string& path, std::string* tempPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *tempPath = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
    const int fd = ::open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

int32_t SaveNativeFile(const TrackStore& store, const char* path) {
  if (!path || !*path) return 0;
  std::string tempPath;
  const int fd = CreateTemp(path, &tempPath);
  if (fd < 0) return 0;
  bool ok = false;
  try {
    FileSink sink(fd);
    ok = WriteNativeFile(store, sink) == 1 && sink.Flush();
  } catch (...) {
    ok = false;  // no memory for the write buffer
  }
  // No fsync: renaming only after every checked write keeps the old file whole.
  ok = ::close(fd) == 0 && ok;
  if (ok && std::rename(tempPath.c_str(), path) == 0) return 1;
  ::unlink(tempPath.c_str());
  return 0;
}

}  // namespace tv::native
